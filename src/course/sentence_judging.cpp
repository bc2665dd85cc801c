/*
 * Accepts or rejects a typed sentence by bringing it and an accepted form to one canonical
 * spelling and comparing the two. Judge passes both through Normalise, which runs SpaceAround once
 * per separator, then applies the case and punctuation settings held in G. If they still differ,
 * MakeAlternatives derives variants of the prepared model from the equivalence table, and these
 * are normalised again before comparing. Text positions used with PosFrom count from 1, while
 * std::string indexes count from 0, hence the conversions by one.
 */
#include "course/sentence_judging.h"

#include "base/globals.h"
#include "base/text_helpers.h"
#include "course/course_parsing.h"
#include "platform/paths.h"

#include <algorithm>

// Nothing is inserted between the two parts, so the folder must already end with its separator.
std::string EquivalencesFileName(const std::string& folder) {
    return folder + "ss_r.t";
}

std::vector<TOdpowiednik> ParseEquivalences(const std::vector<std::string>& lines) {
    std::vector<TOdpowiednik> table;
    for (const std::string& line : lines) {
        // Tested before a line is read, so lines without "=" don't use up capacity.
        if (table.size() >= kEquivalenceCapacity) break;
        const size_t first = line.find('=');
        if (first == std::string::npos) continue;
        const size_t second = line.find('=', first + 1);
        table.push_back({line.substr(0, first), second == std::string::npos
                                                    ? line.substr(first + 1)
                                                    : line.substr(first + 1, second - first - 1)});
    }
    return table;
}

namespace {

// The cast matters where char is signed: accented Windows-1250 letters would be negative there and
// count as blanks.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Trim without copying the text: only the ends move.
void TrimInPlace(std::string& text) {
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    if (first > 0) text.erase(0, first);
}

// The text from position from (from 1) up to, not including, position to, trimmed, appended.
void AppendTrimmed(std::string& out, const std::string& text, size_t from, size_t to) {
    size_t begin = from - 1;
    size_t end = std::min(to - 1, text.size());
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    out.append(text, begin, end - begin);
}

std::string Replaced(const std::string& text, int at, size_t length, const std::string& by) {
    std::string out = text;
    out.replace(static_cast<size_t>(at - 1), length, by);
    return out;
}

} // namespace

// Copies the text piece by piece, trimming each piece and ending it with the separator and one
// space. With ',' the text "a ,b" gives "a", then "a, ", then "a, b". A blank separator is not
// copied itself; only the added space remains.
std::string SpaceAround(const std::string& text, char separator) {
    const int length = static_cast<int>(text.size());
    std::string pattern(1, separator);
    int at = PosFrom(1, text, pattern);
    // After the first space, runs are found by looking for two spaces.
    if (separator == ' ') pattern = "  ";
    std::string result;
    int from = 1;
    while (at >= 1 && at <= length) {
        AppendTrimmed(result, text, static_cast<size_t>(from), static_cast<size_t>(at));
        if (!IsBlank(text[static_cast<size_t>(at - 1)]))
            result.push_back(text[static_cast<size_t>(at - 1)]);
        // Removes the space added in the previous round when nothing stood between two separators,
        // so "a   b" still ends up with one space.
        TrimInPlace(result);
        result.push_back(' ');
        from = at + 1;
        at = PosFrom(from, text, pattern);
    }
    AppendTrimmed(result, text, static_cast<size_t>(from), text.size() + 1);
    TrimInPlace(result);
    return result;
}

std::string Normalise(const std::string& text) {
    std::string normal = Trim(text);
    if (normal.empty()) return normal;
    for (char separator : std::string(" ,;.!:-?"))
        normal = SpaceAround(normal, separator);
    // Must follow the spacing loop, which has already joined the mark to its word: "Hi , Tom ?"
    // becomes "Hi, Tom?" and then "Hi, Tom".
    if (!normal.empty() && (normal.back() == '?' || normal.back() == '.')) normal.pop_back();
    return normal;
}

std::vector<std::string> MakeAlternatives(const std::string& model,
                                          const std::vector<TOdpowiednik>& table) {
    std::vector<std::string> alternatives;
    std::string m = Trim(model);
    if (table.empty() || m.empty()) return alternatives;
    if (m[0] != '\'') m.insert(m.begin(), ' ');

    auto add = [&](std::string alternative) {
        if (alternatives.size() < kAlternativeCapacity)
            alternatives.push_back(std::move(alternative));
        else
            alternatives.back() = std::move(alternative);
    };
    for (const TOdpowiednik& first : table) {
        const int a = PosFrom(1, m, first.Form);
        if (a < 0) continue;
        add(Replaced(m, a, first.Form.size(), first.Equivalent));
        const int after = a + static_cast<int>(first.Form.size());
        // Runs over the whole table, including the pair of the outer loop, so a text that occurs
        // again further on can be replaced there as well.
        for (const TOdpowiednik& second : table) {
            const int b = PosFrom(after + 1, m, second.Form);
            if (b < 0) continue;
            const std::string secondReplaced =
                Replaced(m, b, second.Form.size(), second.Equivalent);
            add(secondReplaced);
            // b lies after the first occurrence, so replacing it first keeps a in place.
            add(Replaced(secondReplaced, a, first.Form.size(), first.Equivalent));
        }
    }
    return alternatives;
}

bool Judge(const std::string& typed, const std::vector<std::string>& forms,
           const std::vector<TOdpowiednik>& equivalences) {
    for (const std::string& form : forms) {
        // A blank variant field is no accepted form: it would take an empty answer as right.
        if (Trim(form).empty()) continue;
        std::string model = Normalise(form);
        std::string answer = Normalise(typed);
        if (!G.Settings.MatchCase) {
            model = LowerAZ(model);
            answer = LowerAZ(answer);
        }
        if (!G.Settings.ComparePunctuation) {
            model = StripPunctuation(model);
            answer = StripPunctuation(answer);
        }
        // Dropping the final mark can leave a blank at the end: "Wait.." is spaced to "Wait. ."
        // and cut to "Wait. ". Hence the trimming here.
        if (Trim(answer) == Trim(model)) return true;
        for (const std::string& alternative : MakeAlternatives(model, equivalences))
            if (answer == Normalise(alternative)) return true;
    }
    return false;
}
