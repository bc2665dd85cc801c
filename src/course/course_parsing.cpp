/*
 * Helpers that cut course lines into fields and turn fields into integers, reporting faults with
 * file and line. A loader typically splits a line with TerminatedFields, picks a field with
 * FieldAt and passes it to IntegerField; DigitsAt serves fixed character positions instead.
 */
#include "course/course_parsing.h"

#include "base/text_helpers.h"
#include "platform/codepage.h"

CourseFileError::CourseFileError(std::string file, int line, const std::string& message,
                                 std::string documented)
    : FileError(std::move(file), line, message), m_documented(std::move(documented)) {}

std::string QuoteText(const std::string& bytes, int codePage) {
    // Long lines are cut so a message stays readable.
    constexpr size_t kLongest = 60;
    const bool cut = bytes.size() > kLongest;
    // Cutting before decoding cannot split a character, since both code pages use one byte per
    // character.
    const std::string shown = cut ? bytes.substr(0, kLongest) : bytes;
    std::string quoted = (codePage == 1252 ? FromCp1252(shown) : FromCp1250(shown)).toStdString();
    if (cut) quoted += "…";
    return "„" + quoted + "”";
}

std::vector<std::string> TerminatedFields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t from = 0;
    // Adjacent separators yield an empty field, so later fields keep their numbers: "a==b=" gives
    // "a", "" and "b".
    for (size_t end = line.find(separator); end != std::string::npos;
         end = line.find(separator, from)) {
        fields.emplace_back(line, from, end - from);
        from = end + 1;
    }
    return fields;
}

const std::string& FieldAt(const std::vector<std::string>& fields, size_t n) {
    // Static because a reference to it is returned. In the other case the reference points into
    // the caller's list, which must outlive its use.
    static const std::string empty;
    return n >= 1 && n <= fields.size() ? fields[n - 1] : empty;
}

int IntegerField(const std::string& text, const std::string& file, int line,
                 const std::string& what) {
    if (Trim(text).empty())
        throw CourseFileError(file, line, "Puste " + what + ": oczekiwano liczby całkowitej.");
    try {
        // A conversion failure knows only the text, so it is rethrown with the file, line and
        // field name.
        return IntOfText(text);
    } catch (const ConversionError& e) {
        throw CourseFileError(file, line,
                              "To nie jest liczba całkowita (" + what +
                                  "): " + QuoteText(e.text()) + ".");
    }
}

int OptionalIntegerField(const std::string& text, int blank, const std::string& file, int line,
                         const std::string& what) {
    // Only a blank field gets the substitute; other unreadable text still throws.
    if (Trim(text).empty()) return blank;
    return IntegerField(text, file, line, what);
}

int DigitsAt(const std::string& text, size_t pos, size_t count, const std::string& file, int line,
             const std::string& what) {
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        // The bounds come first, so positions outside the text are reported as the end of the
        // line, never read.
        const bool digit = i >= 1 && i <= text.size() && text[i - 1] >= '0' && text[i - 1] <= '9';
        if (!digit) {
            const std::string found =
                i >= 1 && i <= text.size() ? QuoteText(text.substr(i - 1, 1)) : "koniec wiersza";
            throw CourseFileError(file, line,
                                  "Znak " + std::to_string(i) + " (" + what +
                                      ") musi być cyfrą, a jest: " + found + ".");
        }
        // With "A07", pos 2 and count 2, value goes from 0 to 0 and then to 7.
        value = value * 10 + (text[i - 1] - '0');
    }
    return value;
}

std::vector<std::string> CourseFileLines(const std::string& path) {
    return ReadTextLines(path);
}
