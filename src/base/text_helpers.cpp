/*
 * Cuts, cleans and converts the byte strings of course data, and adds a timed wait. The string
 * functions return new strings and keep no state; G.Edition alone steers the punctuation list and
 * the edition letter. Numbers pass through Trim first, and a text that is no number leaves as
 * ConversionError.
 */
#include "base/text_helpers.h"

#include "base/globals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <charconv>

// The base class is built first and copies the text into its message, so moving it into m_text
// afterwards loses nothing.
ConversionError::ConversionError(std::string text)
    : std::runtime_error("'" + text + "' is not a valid integer value"), m_text(std::move(text)) {}

int PosFrom(int start, const std::string& text, const std::string& pattern) {
    if (pattern.empty() || text.empty() || start <= 0 || start > static_cast<int>(text.size()))
        return -1;
    // find counts from 0, positions here from 1: "bc" in "abcabc" with start 3 is searched from
    // index 2, found at 4 and returned as 5.
    const size_t found = text.find(pattern, static_cast<size_t>(start - 1));
    return found == std::string::npos ? -1 : static_cast<int>(found) + 1;
}

std::string FieldOf(const std::string& record, int n) {
    size_t from = 0;
    // Skip n-1 fields; when the separators run out the remaining text stays as it is.
    for (int i = 1; i < n; ++i) {
        const size_t hash = record.find('#', from);
        if (hash == std::string::npos) break;
        from = hash + 1;
    }
    // The closing # must be there: field 3 of "a#b#c#" is "c", but field 2 of "a#b" is empty.
    const size_t end = record.find('#', from);
    return end == std::string::npos ? std::string() : record.substr(from, end - from);
}

std::string Trim(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    // Compared unsigned, since letters above 127 could otherwise count as negative and be cut off
    // as blanks.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

int IntOfText(const std::string& text) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return 0;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    if (*begin == '+') ++begin; // from_chars takes "-" but not "+"
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text must be used up: "12a" stops early, "+" has no digits and "+-5" has two
    // signs, so each throws, as does a number too large for int.
    if (error != std::errc() || stop != end || begin == end ||
        (begin != trimmed.data() && *begin == '-'))
        throw ConversionError(trimmed);
    return value;
}

std::string FirstWord(const std::string& text) {
    const size_t space = text.find(' ');
    return space == std::string::npos ? text : text.substr(0, space);
}

std::string StripPunctuation(const std::string& text) {
    std::string marks = ".,;:!?";
    if (G.Edition == 2) marks += '\'';
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (marks.find(c) == std::string::npos) out.push_back(c);
    return out;
}

std::string EditionLetter() {
    switch (G.Edition) {
    case 2:
        return "n";
    case 3:
        return "f";
    default:
        return "a";
    }
}

void WaitMs(int ms) {
    // Without an application object there is no event loop to run, so the call returns at once.
    if (ms <= 0 || !QCoreApplication::instance()) return;
    // A local loop quit by a timer: other handlers run meanwhile, so callers re-check their
    // state after the wait.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::string LowerAZ(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string UpperAZ(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
