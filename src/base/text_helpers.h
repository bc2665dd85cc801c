#pragma once
// The few string operations with which every course file is parsed. Text is Windows-1250
// bytes, positions count from 1, and -1 means "not found". Fields of a record are
// terminated (not merely separated) by their separator: "a#b#c#" has three fields.

#include <stdexcept>
#include <string>

// A text that should have been a decimal number; carries the offending text.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string text);
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Position of the first occurrence of pattern at or after start (byte for byte), or -1.
int PosFrom(int start, const std::string& text, const std::string& pattern);

// The n-th "#"-terminated field of a record (n from 1), or empty.
std::string FieldOf(const std::string& record, int n);

// The text trimmed and read as a decimal integer; empty gives 0. Throws ConversionError.
int IntOfText(const std::string& text);

// The text up to, not including, the first space; the whole text when it has none.
std::string FirstWord(const std::string& text);

// The text without . , ; : ! ? (and, in the German edition, the apostrophe).
std::string StripPunctuation(const std::string& text);

// "a", "n" or "f" for the edition of vand_r.txt (1, 2 or 3).
std::string EditionLetter();

// Returns after ms milliseconds, delivering pending events meanwhile.
void WaitMs(int ms);

// Spaces and control characters removed from both ends.
std::string Trim(const std::string& text);
// Case folding of the letters A to Z only; every other byte stays.
std::string LowerAZ(const std::string& text);
std::string UpperAZ(const std::string& text);
