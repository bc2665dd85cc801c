/*
 * Parses the files that hold the exercises themselves: text exercises, sentences, picture items
 * and open exercises. Each parser walks the lines once, cuts them into fields, checks the limits
 * and returns a new vector, or throws a fault that names the line. PuzzleWords, TextNumberOf and
 * OversizePackages hold the rules behind those limits. OpenExerciseTitle works later, on a task
 * already parsed, and makes a short name from it.
 */
#include "course/content.h"

#include "base/globals.h"
#include "base/text_helpers.h"
#include "course/course_parsing.h"
#include "platform/paths.h"

#include <algorithm>
#include <map>
#include <tuple>

const char* const kNoTranslation = "Brak tlumaczenia!!!";

// ---- Text exercises --------------------------------------------------------------------------

std::string TextExercisesFileName() {
    return G.ProgramDir + "St_" + G.EditionLetter + ".txt";
}

std::optional<int> TextNumberOf(const TCwiczenie& exercise) {
    // A blank or unreadable number is not a fault here. ParseTextExercises keeps such an exercise,
    // but leaves it out of the count per text.
    if (Trim(exercise.TextField).empty()) return std::nullopt;
    try {
        return IntOfText(exercise.TextField);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::vector<TCwiczenie> ParseTextExercises(const std::vector<std::string>& lines,
                                           const std::string& file) {
    std::vector<TCwiczenie> exercises;
    std::map<int, size_t> perText; // exercises counted so far for each text number
    auto lineAt = [&](size_t i) { return i < lines.size() ? Trim(lines[i]) : std::string(); };
    size_t i = 0;
    while (i < lines.size()) {
        const std::string& first = lines[i];
        if ((!first.empty() && first[0] == '/') || Trim(first).empty()) {
            ++i;
            continue;
        }
        const int headerLine = static_cast<int>(i + 1);
        TCwiczenie exercise;
        exercise.Line = headerLine;
        exercise.Header = lineAt(i);
        exercise.Body = lineAt(i + 1);
        exercise.Parameters = lineAt(i + 2);

        // The header's fields are "#" terminated and counted from 0.
        const auto header = TerminatedFields(exercise.Header, '#');
        // FieldAt counts from 1 and the header from 0, so header field 1 is the second piece: in
        // "x#12#pic#" it is "12".
        auto headerField = [&](size_t n) -> const std::string& { return FieldAt(header, n + 1); };
        exercise.TextField = headerField(1);
        exercise.Picture = headerField(2);
        exercise.Instruction2 = headerField(3);
        exercise.Instruction0 = headerField(4);
        exercise.Instruction1 = headerField(5);
        // The flag depends on the number of "#" alone. A header with five of them sets it even
        // though fields 7 to 9 may be blank, so the flag can be true while the marks are still -1.
        exercise.HasFilmMarks =
            std::count(exercise.Header.begin(), exercise.Header.end(), '#') >= 5;
        if (exercise.HasFilmMarks)
            for (size_t m = 0; m < 3; ++m)
                exercise.FilmMarks[m] = OptionalIntegerField(
                    headerField(7 + m), -1, file, headerLine,
                    "pole " + std::to_string(7 + m) + " nagłówka (znacznik filmu)");

        exercise.Code = FieldAt(TerminatedFields(exercise.Body, '#'), 1);

        const auto parameters = TerminatedFields(exercise.Parameters, '=');
        // "5==7=" gives P1 = 5, P2 = -1 and P3 = 7. The parameters are the third line of the
        // record, hence headerLine + 2 in the faults.
        for (size_t p = 0; p < kParameterCount; ++p)
            exercise.P[p] =
                OptionalIntegerField(FieldAt(parameters, p + 1), -1, file, headerLine + 2,
                                     "parametr P" + std::to_string(p + 1));

        if (const auto text = TextNumberOf(exercise)) {
            // A new text number starts at zero in the map, so the eighth exercise of a text passes
            // and the ninth is refused.
            if (++perText[*text] > kTextExercisesPerText)
                throw CourseFileError(file, headerLine,
                                      "Za dużo ćwiczeń do tekstu " + std::to_string(*text) +
                                          " (najwyżej " + std::to_string(kTextExercisesPerText) +
                                          ").");
        }
        AddWithinCapacity(exercises, std::move(exercise), kTextExerciseCapacity, file, headerLine,
                          "Za dużo ćwiczeń do tekstów");
        // Records follow each other without a separator line, though blank lines and comments
        // between them are skipped at the top of the loop. A blank line inside a record is not
        // skipped: it is taken as the body or the parameters.
        i += 3;
    }
    return exercises;
}

// ---- Sentences -------------------------------------------------------------------------------

std::string SentencesFileName() {
    return G.ProgramDir + "zd" + G.EditionLetter + "_rozum.txt";
}

std::vector<std::string> PuzzleWords(const std::string& text) {
    std::vector<std::string> words;
    size_t from = 0;
    // Each pass takes the text up to the next blank and steps over that one blank. "Ala  ma ",
    // with two blanks in the middle, gives "Ala", an empty word and "ma"; from then equals the
    // size and the loop ends. An empty text gives no words.
    while (from < text.size()) {
        const size_t blank = text.find(' ', from);
        if (blank == std::string::npos) {
            words.push_back(text.substr(from));
            break;
        }
        words.push_back(text.substr(from, blank - from));
        from = blank + 1;
    }
    return words;
}

std::vector<TZdanie> ParseSentences(const std::vector<std::string>& lines,
                                    const std::string& file) {
    std::vector<TZdanie> sentences;
    sentences.reserve(std::min(lines.size(), kSentenceCapacity));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int at = static_cast<int>(i + 1);
        TZdanie sentence;
        // A line starting "2AB05" has level 2, code "AB" and group 5. These are fixed columns of
        // the untrimmed line, so a leading blank would shift them all.
        sentence.Level = DigitsAt(line, 1, 1, file, at, "poziom");
        sentence.Code = line.substr(1, 2);
        sentence.Group = DigitsAt(line, 4, 2, file, at, "grupa");
        // Characters 6 to 16 are not interpreted; the "=" terminated fields follow them.
        const auto fields =
            TerminatedFields(line.size() > 16 ? line.substr(16) : std::string(), '=');
        // A line of 16 characters or fewer has no field part. The length is tested first because
        // substr(16) throws on a line shorter than that.
        sentence.Variant1 = FieldAt(fields, 1);
        // The Puzzle has room for so many words and no more.
        const size_t words = PuzzleWords(sentence.Variant1).size();
        // Empty words from doubled blanks count too. A sentence of 199 words passes and one of 200
        // is refused.
        if (words > kSentenceWordLimit)
            throw CourseFileError(file, at,
                                  "Za dużo słów w zdaniu: " + std::to_string(words) +
                                      " (najwyżej " + std::to_string(kSentenceWordLimit) + ").");
        sentence.Variant2 = FieldAt(fields, 2);
        sentence.Variant3 = FieldAt(fields, 3);
        sentence.Variant4 = FieldAt(fields, 4);
        // Found from the last variant down, so a gap does not lower the count: with Variant2 blank
        // and Variant3 filled it is 3. Code that goes through the variants has to expect a blank
        // one among them.
        sentence.VariantCount = 1;
        if (!Trim(sentence.Variant4).empty())
            sentence.VariantCount = 4;
        else if (!Trim(sentence.Variant3).empty())
            sentence.VariantCount = 3;
        else if (!Trim(sentence.Variant2).empty())
            sentence.VariantCount = 2;
        sentence.Recording = Trim(FieldAt(fields, 5));
        sentence.Translation = FieldAt(fields, 7);
        // Only a truly empty field gets the message; one that holds blanks is kept as it is. Field
        // 6 is not read.
        if (sentence.Translation.empty()) sentence.Translation = kNoTranslation;
        AddWithinCapacity(sentences, std::move(sentence), kSentenceCapacity, file, at,
                          "Za dużo zdań");
    }
    return sentences;
}

std::vector<CourseFileError> OversizePackages(const std::vector<TZdanie>& sentences,
                                              const std::string& file) {
    // Keyed by the same three values that PackagesOf compares, so both divide the sentences alike.
    // PackagesOf itself refuses a package only beyond kPackageSentenceCapacity (500), while the
    // limit here is 20.
    std::map<std::tuple<int, std::string, int>, size_t> counts;
    std::vector<CourseFileError> faults;
    for (size_t k = 0; k < sentences.size(); ++k) {
        // The count equals 21 just once for a package, so 25 sentences of one kind give a single
        // fault, at the twenty-first. Going through the sentences in file order puts the faults in
        // line order.
        const TZdanie& sentence = sentences[k];
        // Only the first sentence too many is named: the package is refused from there.
        if (++counts[{sentence.Level, sentence.Code, sentence.Group}] != kPackageSentenceLimit + 1)
            continue;
        faults.emplace_back(file, static_cast<int>(k + 1),
                            "Za dużo zdań w paczce " + QuoteText(sentence.Code) + " poziomu " +
                                std::to_string(sentence.Level) + ", grupy " +
                                std::to_string(sentence.Group) + " (najwyżej " +
                                std::to_string(kPackageSentenceLimit) + ").");
    }
    return faults;
}

// ---- Picture-comprehension items -------------------------------------------------------------

std::string PictureItemsFileName() {
    return G.ProgramDir + "rozum_pig.txt";
}

std::vector<TRozumienieZdanie> ParsePictureItems(const std::vector<std::string>& lines,
                                                 const std::string& file) {
    std::vector<TRozumienieZdanie> items;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Two slashes are needed here, where text and open exercises take one: a line starting
        // with a single "/" is an item.
        if (line.compare(0, 2, "//") == 0) continue;
        const auto fields = TerminatedFields(line, '=');
        auto field = [&](size_t n) { return Trim(FieldAt(fields, n)); };
        // The braces fill the members of TRozumienieZdanie in the order they are declared, so that
        // order must stay the order of the fields in the file.
        AddWithinCapacity(
            items,
            TRozumienieZdanie{field(1), field(2), field(3), field(4), field(5), field(6), field(7)},
            kPictureItemCapacity, file, static_cast<int>(i + 1),
            "Za dużo przykładów rozumienia ze zdjęć");
    }
    return items;
}

// ---- Open exercises --------------------------------------------------------------------------

std::string OpenExercisesFileName() {
    return G.ProgramDir + "otwarte.txt";
}

std::vector<TOtwarte> ParseOpenExercises(const std::vector<std::string>& lines,
                                         const std::string& file) {
    std::vector<TOtwarte> exercises;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && line[0] == '/') continue;
        const int at = static_cast<int>(i + 1);
        const auto fields = TerminatedFields(line, '=');
        TOtwarte exercise;
        // The identifier is read from the file, whereas the exercise's number is its place in the
        // vector. Inserting an exercise renumbers those after it but leaves their identifiers
        // alone; comment lines take no number.
        exercise.Identifier = IntegerField(FieldAt(fields, 1), file, at, "pole 1 (identyfikator)");
        exercise.Group = IntegerField(FieldAt(fields, 2), file, at, "pole 2 (grupa)");
        exercise.Level = IntegerField(FieldAt(fields, 3), file, at, "pole 3 (poziom)");
        exercise.Picture = Trim(FieldAt(fields, 4));
        exercise.Task = Trim(FieldAt(fields, 5));
        AddWithinCapacity(exercises, std::move(exercise), kOpenExerciseCapacity, file, at,
                          "Za dużo ćwiczeń otwartych");
    }
    return exercises;
}

std::string OpenExerciseTitle(const std::string& task) {
    // The markup becomes a blank; runs of blanks become one.
    std::string words;
    for (size_t i = 0; i < task.size(); ++i) {
        char c = task[i];
        if (c == '<') {
            // Searched from the "<" onwards. Without a closing ">" the "<" stays as ordinary text;
            // otherwise i jumps to the ">" and the whole tag counts as one blank, so "one<BR>two"
            // becomes "one two".
            const size_t close = task.find('>', i);
            if (close != std::string::npos) {
                i = close;
                c = ' ';
            }
        }
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        // Also drops blanks at the start, so words never begins with one.
        if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
        words += c;
    }
    while (!words.empty() && words.back() == ' ')
        words.pop_back();
    if (words.size() <= kOpenExerciseTitleLength) return words;

    // Room for the ellipsis (one character in Windows-1250), then back to the last whole word.
    const size_t room = kOpenExerciseTitleLength - 1;
    // room is 39, and a blank at index 39 or before leaves at most 39 characters, 40 with the
    // ellipsis. With words of 20 and 25 letters (46 characters in all) the blank at index 20 is
    // found, and the title is the first word and the ellipsis.
    size_t cut = words.rfind(' ', room);
    if (cut == std::string::npos || cut == 0) cut = room; // one long word: cut inside it
    std::string title = words.substr(0, cut);
    // Takes off punctuation left at the cut, so "word," ends as "word" and the ellipsis.
    while (!title.empty() && std::string(" ,;:-").find(title.back()) != std::string::npos)
        title.pop_back();
    return title + "\x85";
}
