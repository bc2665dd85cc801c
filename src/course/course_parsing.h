#pragma once
// What the course loaders share: the error that names a course file and line, the reading
// of terminated fields and of the integers the files hold, and the capacity check that
// keeps every table within its size.
//
// Messages are UTF-8 (they go to the learner as they are); text quoted from a course file
// is decoded from Windows-1250 first.

#include "platform/files.h"

#include <cstddef>
#include <string>
#include <vector>

// A fault in a course file: the file, the line (from 1; 0 when the whole file is meant)
// and what is wrong. Where the learner is used to a fixed message for the fault, that
// message is carried as well (empty otherwise).
class CourseFileError : public FileError {
public:
    CourseFileError(std::string file, int line, const std::string& message,
                    std::string documented = {});
    const std::string& documented() const { return m_documented; }

private:
    std::string m_documented;
};

// Course bytes as UTF-8, for quoting course text in a message: Windows-1250, or the code page
// given (1252 for the French edition's foreign-language texts).
std::string QuoteText(const std::string& bytes, int codePage = 1250);

// The fields of a line, each terminated by the separator: "a=b=c" has the two fields "a"
// and "b"; the unterminated rest is not a field.
std::vector<std::string> TerminatedFields(const std::string& line, char separator);

// Field n (from 1) of the list, or empty when the line has fewer fields.
const std::string& FieldAt(const std::vector<std::string>& fields, size_t n);

// A field that must hold a decimal integer: trimmed, it may not be empty and must read as a
// number. what names the field in the message ("pole 2 (poziom)").
int IntegerField(const std::string& text, const std::string& file, int line,
                 const std::string& what);

// A field that holds an integer or nothing: blank gives the value given for blank.
int OptionalIntegerField(const std::string& text, int blank, const std::string& file, int line,
                         const std::string& what);

// The digits at positions [pos, pos + count) (from 1) as a number; every one of them must be
// a decimal digit, else a CourseFileError naming the line.
int DigitsAt(const std::string& text, size_t pos, size_t count, const std::string& file, int line,
             const std::string& what);

// Appends a record to a table of fixed capacity, or refuses with a message that names the
// capacity; the table never grows beyond it.
template <typename Record>
void AddWithinCapacity(std::vector<Record>& table, Record record, size_t capacity,
                       const std::string& file, int line, const char* tooMany) {
    if (table.size() >= capacity)
        throw CourseFileError(
            file, line, std::string(tooMany) + " (najwyżej " + std::to_string(capacity) + ").");
    table.push_back(std::move(record));
}

// The whole file's lines; a missing or unreadable file is a FileError naming it.
std::vector<std::string> CourseFileLines(const std::string& path);
