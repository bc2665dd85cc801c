#include "support/fixture_course.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString localName(const std::string& relative) {
    QString name = QString::fromStdString(relative);
    name.replace('\\', '/');
    return name;
}
} // namespace

FixtureCourse::FixtureCourse() { m_dir.setAutoRemove(true); }

std::string FixtureCourse::dir() const { return m_dir.path().toStdString() + "/"; }

void FixtureCourse::write(const std::string& relative, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    writeBytes(relative, bytes);
}

void FixtureCourse::writeBytes(const std::string& relative, const std::string& bytes) {
    const QString path = m_dir.filePath(localName(relative));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void FixtureCourse::remove(const std::string& relative) { QFile::remove(m_dir.filePath(localName(relative))); }

std::string FixtureCourse::read(const std::string& relative) const {
    QFile file(m_dir.filePath(localName(relative)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

bool FixtureCourse::exists(const std::string& relative) const {
    return QFileInfo::exists(m_dir.filePath(localName(relative)));
}

void FixtureCourse::writeInstallation(const std::string& caption, const std::string& edition,
                                      const std::string& letter) {
    write("vr55.ini", {"[vandorel]"});
    write("vand_r.txt", {caption, edition});
    write("cd/p.txt", {letter});
    QDir().mkpath(m_dir.filePath("Lang_r/0"));
}
