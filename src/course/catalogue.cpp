/*
 * Turns the lines of the catalogue files into tables of groups, texts, picture exercises and
 * names, and gathers sentences into packages. The parsers work only on the lines they are given
 * and return a new vector, so a fault thrown halfway leaves no half-filled table behind. A
 * record's place in its vector is its number elsewhere in the program, which makes the order of
 * the lines part of the data. Faults carry line numbers counted from 1, comments and blank lines
 * included.
 */
#include "course/catalogue.h"

#include "base/globals.h"
#include "base/text_helpers.h"
#include "course/content.h"
#include "course/course_parsing.h"
#include "platform/paths.h"

const char* const kTooManyItemsMessage = "Za duzo przykładów w cwiczeniu!!!";

// ---- Groups --------------------------------------------------------------------------------

std::string GroupsFileName() {
    return G.ProgramDir + G.LangDir + "gr" + G.EditionLetter + ".txt";
}

std::vector<TGrupa> ParseGroups(const std::vector<std::string>& lines, const std::string& file) {
    std::vector<TGrupa> groups;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Blank lines are not skipped: dropping one would shift the number of each group after it.
        // A line "a=b=Title=Code=" gives the title "Title" and the code "Code".
        const auto fields = TerminatedFields(lines[i], '=');
        AddWithinCapacity(groups, TGrupa{FieldAt(fields, 3), FieldAt(fields, 4)}, kGroupCapacity,
                          file, static_cast<int>(i + 1), "Za dużo grup");
    }
    return groups;
}

// ---- Texts ---------------------------------------------------------------------------------

std::string TextsFileName() {
    return G.ProgramDir + "rozumienie_" + G.EditionLetter + ".txt";
}

std::vector<TTekst> ParseTexts(const std::vector<std::string>& lines, const std::string& file) {
    std::vector<TTekst> texts;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && line[0] == '/') continue;
        const int at = static_cast<int>(i + 1);
        const auto fields = TerminatedFields(line, '=');
        TTekst text;
        text.Number = IntegerField(FieldAt(fields, 1), file, at, "pole 1 (numer tekstu)");
        text.Level = IntegerField(FieldAt(fields, 2), file, at, "pole 2 (poziom)");
        text.Group = IntegerField(FieldAt(fields, 3), file, at, "pole 3 (grupa)");
        text.TextName = FieldAt(fields, 4);
        text.Line = at;
        AddWithinCapacity(texts, std::move(text), kTextCapacity, file, at, "Za dużo tekstów");
    }
    return texts;
}

// ---- Picture-comprehension exercises ---------------------------------------------------------

std::string PictureCatalogueFileName() {
    return G.ProgramDir + "kurs_cwicz.zlm";
}

namespace {

// The keys of a key list, each terminated by "="; the list ends where the rest is blank.
std::vector<std::string> ItemKeys(const std::string& list, const std::string& file, int line) {
    std::vector<std::string> keys;
    size_t from = 0;
    // from never passes list.size(), since it is at most one past a found "=", so substr cannot
    // throw here. "a1=b2= " gives "a1" and "b2", and the blank tail ends the loop. The keys
    // themselves are not trimmed, so blanks after an "=" become part of the next key.
    while (!Trim(list.substr(from)).empty()) {
        const size_t end = list.find('=', from);
        if (end == std::string::npos)
            throw CourseFileError(file, line,
                                  "Ostatni klucz przykładu nie kończy się znakiem „=”: " +
                                      QuoteText(list.substr(from)) + ".");
        // Tested before the key is added: the twentieth key is accepted and a twenty-first is
        // refused.
        if (keys.size() >= kPictureExerciseItemCapacity)
            throw CourseFileError(file, line,
                                  "Za dużo przykładów w ćwiczeniu (najwyżej " +
                                      std::to_string(kPictureExerciseItemCapacity) + ").",
                                  kTooManyItemsMessage);
        keys.emplace_back(list, from, end - from);
        from = end + 1;
    }
    return keys;
}

} // namespace

std::vector<TKursCwicz> ParsePictureCatalogue(const std::vector<std::string>& lines,
                                              const std::string& file) {
    std::vector<TKursCwicz> exercises;
    // A line past the end of the file reads as empty.
    auto lineAt = [&](size_t i) { return i < lines.size() ? Trim(lines[i]) : std::string(); };
    size_t i = 0;
    while (i < lines.size()) {
        const std::string& line = lines[i];
        // The star is looked for in the untrimmed line, so a star after leading blanks starts a
        // record. The test is made only where a record may start; inside a record a blank or
        // starred line is taken as a field.
        if ((!line.empty() && line[0] == '*') || Trim(line).empty()) {
            ++i;
            continue;
        }
        const int at = static_cast<int>(i + 1);
        TKursCwicz exercise;
        exercise.Code = lineAt(i);
        exercise.Text2 = lineAt(i + 1);
        exercise.Text3 = lineAt(i + 2);
        exercise.KeyList = lineAt(i + 3);
        // Character positions are counted in the trimmed code. "AB12xx0305" gives the name
        // "PAB12", level 3 and group 5.
        exercise.Name = "P" + exercise.Code.substr(0, 4);
        exercise.Level = DigitsAt(exercise.Code, 7, 2, file, at, "poziom w kodzie ćwiczenia");
        exercise.Group = DigitsAt(exercise.Code, 9, 2, file, at, "grupa w kodzie ćwiczenia");
        // The key list is the fourth line of the record, hence at + 3 in its faults.
        exercise.Keys = ItemKeys(exercise.KeyList, file, at + 3);
        AddWithinCapacity(exercises, std::move(exercise), kPictureExerciseCapacity, file, at,
                          "Za dużo ćwiczeń rozumienia ze zdjęć");
        // The fifth line is passed over without a look, so a record written without its separator
        // would lose the first line of the next one. At the end of the file the jump may go past
        // the last line, which simply ends the loop.
        i += 5; // the four fields and the separator line
    }
    return exercises;
}

// ---- Display names ---------------------------------------------------------------------------

std::string NamesFileName() {
    return G.ProgramDir + G.LangDir + "nazwy_r.txt";
}

std::vector<TNazwa> ParseNames(const std::vector<std::string>& lines, const std::string& file) {
    std::vector<TNazwa> names;
    names.reserve(std::min(lines.size(), kNameCapacity));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const size_t eq = line.find('=');
        // Only the first "=" divides the line, so a value may contain more of them: "a=b=c" gives
        // the key "a" and the value "b=c".
        TNazwa name = eq == std::string::npos ? TNazwa{std::string(), line}
                                              : TNazwa{line.substr(0, eq), line.substr(eq + 1)};
        AddWithinCapacity(names, std::move(name), kNameCapacity, file, static_cast<int>(i + 1),
                          "Za dużo nazw");
    }
    return names;
}

// ---- Sentence packages -----------------------------------------------------------------------

std::vector<TPaczka> PackagesOf(const std::vector<TZdanie>& sentences, const std::string& file) {
    std::vector<TPaczka> packages;
    for (size_t k = 0; k < sentences.size(); ++k) {
        const TZdanie& sentence = sentences[k];
        const int number = static_cast<int>(k + 1);
        // Points into packages, which may move its elements when it grows, so the pointer is
        // looked up afresh for each sentence and not kept between them.
        TPaczka* found = nullptr;
        for (TPaczka& package : packages)
            if (package.Level == sentence.Level && package.Code == sentence.Code &&
                package.Group == sentence.Group) {
                found = &package;
                break;
            }
        if (!found) {
            // New packages go at the end, so their numbers follow first appearance. Sentences of
            // the kinds X, Y, X give package 1 with sentences 1 and 3, and package 2 with sentence
            // 2.
            AddWithinCapacity(packages,
                              TPaczka{sentence.Group, sentence.Level, sentence.Code, 0, {}},
                              kPackageCapacity, file, number, "Za dużo paczek zdań");
            found = &packages.back();
        }
        if (found->SentenceNumbers.size() >= kPackageSentenceCapacity)
            throw CourseFileError(file, number,
                                  "Za dużo zdań w paczce " + QuoteText(sentence.Code) +
                                      " (najwyżej " + std::to_string(kPackageSentenceCapacity) +
                                      ").");
        found->SentenceNumbers.push_back(number);
        found->Count = static_cast<int>(found->SentenceNumbers.size());
    }
    return packages;
}
