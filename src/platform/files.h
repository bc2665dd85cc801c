#pragma once
// Reading and writing whole files by their (Windows-style) names.
//
// Every file written for a learner goes through WriteFileAtomic: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary file is renamed
// over the old one, so a crash or a full disk leaves the previous file intact. The folder is
// synced after the rename, so that the rename itself survives a power cut.

#include <QString>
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

// How many folders have been synced after a rename since the start (for tests).
long long FolderSyncs();

// Removes what writes cut short (the program killed between the temporary file's naming
// and its rename) left beside each of these files: the writer's temporary files, named as
// the file followed by "." and six letters. Nothing else is touched. Returns the local paths
// removed.
std::vector<QString> RemoveWriteLeftovers(const std::vector<std::string>& files);

// Creates the folder (and missing parents); throws FileError naming the folder, with the
// system's reason, when it cannot be made.
void MakeFolderOrThrow(const std::string& path);

// Keeps bytes of a damaged file beside it, as path + ".damaged", or ".damaged.2",
// ".damaged.3" and so on when earlier copies exist: an earlier copy is never overwritten.
// Returns the copy's path; throws FileError when it cannot be written.
std::string KeepDamagedCopy(const std::string& path, const std::string& bytes);

// A file of fixed-size records without a header.
struct RecordFile {
    bool exists = false;
    std::vector<std::string> records;
    // The file's length was not a multiple of the record size: the records are those that
    // were whole, and the file as it was has been copied to damagedCopy.
    bool damaged = false;
    std::string damagedCopy;
};

// Reads every whole record of the file. A damaged file is copied whole beside itself
// (KeepDamagedCopy) before anything can overwrite it. Throws FileError when the file exists
// but cannot be read.
RecordFile ReadRecordFile(const std::string& path, size_t recordSize);

// Joins lines with CR LF after each, as Windows text files are written.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
