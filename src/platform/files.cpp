/*
 * Whole files are read and written under course-style paths, each resolved to a local name first.
 * A write goes to a temporary file that must reach the disk before it replaces the target, and the
 * folder is synced last. Errors carry the path as the caller gave it, not the resolved one. Code
 * that adds or removes files also drops the cached folder listing, so that later lookups see the
 * new names.
 */
#include "platform/files.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts only the syncs that succeeded.
long long g_folderSyncs = 0;

// Makes a rename in the folder durable. A failure is not reported: the file itself has been
// written and renamed, and the learner's work is in it.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) == 0) ++g_folderSyncs;
    ::close(fd);
}

} // namespace

FileError::FileError(std::string file, int line, const std::string& message)
    : std::runtime_error(message), m_file(std::move(file)), m_line(line) {}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    QFile file(ResolvePath(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    // readAll returns whatever it got before an error, so without this check a file read in part
    // would pass for a whole one. An empty file gives an empty string, not nullopt.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return data.toStdString();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t stop = end;
        // The test against start keeps an empty line from looking at the byte before it.
        // "a\r\n\nb" gives "a", "" and "b". One CR is dropped at most.
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text, start, stop - start);
        // After a last line without a line end, start becomes size + 1 and the loop stops.
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) throw FileError(path, 0, "cannot read the file");
    return SplitLines(*bytes);
}

void WriteFileAtomic(const std::string& path, const std::string& bytes) {
    const QString local = ResolvePath(path);
    QSaveFile file(local);
    bool ok = file.open(QIODevice::WriteOnly);
    ok = ok && file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                   static_cast<qint64>(bytes.size());
    // flush hands Qt's buffer to the system and fsync puts it on the disk. Both must come before
    // the rename in commit, or a power cut could leave the new name on data never written.
    ok = ok && file.flush() && ::fsync(file.handle()) == 0;
    if (!ok) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        throw FileError(path, 0, "cannot write the file: " + reason);
    }
    const bool committed = file.commit();
    // The listing is dropped before the result is checked, so this happens even when the commit
    // fails.
    InvalidateFolderOf(local);
    if (!committed)
        throw FileError(path, 0, "cannot write the file: " + file.errorString().toStdString());
    syncFolder(QFileInfo(local).path());
}

long long FolderSyncs() {
    return g_folderSyncs;
}

std::vector<QString> RemoveWriteLeftovers(const std::vector<std::string>& files) {
    std::vector<QString> removed;
    for (const std::string& path : files) {
        // The writer names its temporary file after the file as it resolves on disk.
        const QFileInfo target(ResolvePath(path));
        // The name is escaped so that its dots match only dots. Exactly six letters are required,
        // which leaves a ".damaged" copy alone, as that ending has seven.
        const QRegularExpression temporary("^" + QRegularExpression::escape(target.fileName()) +
                                           "\\.[A-Za-z]{6}$");
        const QDir folder(target.path());
        const QStringList names =
            folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QString& name : names) {
            if (!temporary.match(name).hasMatch()) continue;
            const QString leftover = folder.filePath(name);
            // A leftover that cannot be removed is skipped without an error and is missing from
            // the result.
            if (QFile::remove(leftover)) removed.push_back(leftover);
        }
        if (!removed.empty()) InvalidateFolderOf(target.filePath());
    }
    return removed;
}

void MakeFolderOrThrow(const std::string& path) {
    if (MakeFolder(path)) return;
    // Find the system's reason: make each missing level in turn until one fails.
    const QString local = ResolvePath(path);
    // The walk goes up to the nearest existing folder and puts outer levels first, since mkdir
    // makes one level at a time. If only /a exists, /a/b/c gives /a/b, then /a/b/c.
    QStringList levels;
    for (QString level = local; level.size() > 1 && !QFileInfo(level).isDir();
         level = QFileInfo(level).path())
        levels.prepend(level);
    std::string reason = "the folder could not be made";
    for (const QString& level : levels) {
        // A file in the way of a parent shows in the reason for the level under it.
        if (level != local && QFileInfo::exists(level)) continue;
        if (::mkdir(QFile::encodeName(level).constData(), 0777) != 0) {
            reason = std::strerror(errno);
            break;
        }
    }
    InvalidateFolderOf(local);
    throw FileError(path, 0, "cannot create the folder: " + reason);
}

std::string KeepDamagedCopy(const std::string& path, const std::string& bytes) {
    std::string copy = path + ".damaged";
    // The first free name is taken, and the existence test resolves names, so a copy that differs
    // only in letter case counts as taken.
    for (int n = 2; PathExists(copy); ++n)
        copy = path + ".damaged." + std::to_string(n);
    WriteFileAtomic(copy, bytes);
    return copy;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

RecordFile ReadRecordFile(const std::string& path, size_t recordSize) {
    RecordFile file;
    // A missing file is no error: the result has exists false and no records. An empty file has
    // exists true and no records.
    if (!PathExists(path)) return file;
    const auto bytes = ReadFileBytes(path);
    if (!bytes) throw FileError(path, 0, "cannot read the file");
    file.exists = true;
    // The division drops a partial record at the end: 300 bytes in records of 136 give 2 records,
    // and the 28 bytes left over mark the file as damaged. recordSize must not be 0.
    const size_t whole = bytes->size() / recordSize;
    file.records.reserve(whole);
    for (size_t i = 0; i < whole; ++i)
        file.records.push_back(bytes->substr(i * recordSize, recordSize));
    if (bytes->size() % recordSize != 0) {
        file.damaged = true;
        // The copy is made from the bytes already read, and the original stays in place. If the
        // copy cannot be written, the exception leaves the caller without the records.
        file.damagedCopy = KeepDamagedCopy(path, *bytes);
    }
    return file;
}
