#include "platform/files.h"

#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <unistd.h>

FileError::FileError(std::string file, int line, const std::string& message)
    : std::runtime_error(message), m_file(std::move(file)), m_line(line) {}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    QFile file(ResolvePath(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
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
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text, start, stop - start);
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
    ok = ok && file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    ok = ok && file.flush() && ::fsync(file.handle()) == 0;
    if (!ok) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        throw FileError(path, 0, "cannot write the file: " + reason);
    }
    const bool committed = file.commit();
    InvalidateFolderOf(local);
    if (!committed) throw FileError(path, 0, "cannot write the file: " + file.errorString().toStdString());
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
    if (!PathExists(path)) return file;
    const auto bytes = ReadFileBytes(path);
    if (!bytes) throw FileError(path, 0, "cannot read the file");
    file.exists = true;
    const size_t whole = bytes->size() / recordSize;
    file.records.reserve(whole);
    for (size_t i = 0; i < whole; ++i) file.records.push_back(bytes->substr(i * recordSize, recordSize));
    if (bytes->size() % recordSize != 0) {
        file.damaged = true;
        file.damagedCopy = path + ".damaged";
        WriteFileAtomic(file.damagedCopy, *bytes);
    }
    return file;
}
