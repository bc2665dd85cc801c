#pragma once
// Reading and writing whole files by their (Windows-style) names.
//
// Every file written for a learner goes through WriteFileAtomic: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary file is renamed
// over the old one, so a crash or a full disk leaves the previous file intact.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A file that could not be read or written; names the file (and the line, when known).
class FileError : public std::runtime_error {
public:
    FileError(std::string file, int line, const std::string& message);
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }

private:
    std::string m_file;
    int m_line;
};

// The whole file, or nothing when it is missing or unreadable.
std::optional<std::string> ReadFileBytes(const std::string& path);

// The lines of a text file without their line ends (CR LF or LF). A file that ends with a
// line end has no empty line after it. Throws FileError when the file is missing or
// unreadable.
std::vector<std::string> ReadTextLines(const std::string& path);

// Splits text into lines as ReadTextLines does.
std::vector<std::string> SplitLines(const std::string& text);

// Writes the whole file atomically; throws FileError naming the file when it fails, in
// which case the previous file is untouched.
void WriteFileAtomic(const std::string& path, const std::string& bytes);

// A file of fixed-size records without a header.
struct RecordFile {
    bool exists = false;
    std::vector<std::string> records;
    // The file's length was not a multiple of the record size: the records are those that
    // were whole, and the file as it was has been copied to damagedCopy.
    bool damaged = false;
    std::string damagedCopy;
};

// Reads every whole record of the file. A damaged file is copied whole beside itself with
// ".damaged" appended to its name before anything can overwrite it. Throws FileError when
// the file exists but cannot be read.
RecordFile ReadRecordFile(const std::string& path, size_t recordSize);

// Joins lines with CR LF after each, as Windows text files are written.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
