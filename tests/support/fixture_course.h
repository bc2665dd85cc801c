#pragma once
// A course folder made in a temporary directory from literal lines, so that each test shows
// the data it needs. Text is written as Windows-1250 bytes.

#include <QTemporaryDir>
#include <string>
#include <vector>

class FixtureCourse {
public:
    FixtureCourse();
    // The folder, ending with "/".
    std::string dir() const;
    // Writes the lines (each followed by CR LF) to a file under the folder; "/" or "\"
    // separate folders, which are created.
    void write(const std::string& relative, const std::vector<std::string>& lines);
    // Writes the bytes exactly.
    void writeBytes(const std::string& relative, const std::string& bytes);
    void remove(const std::string& relative);
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    // The installation files of an English course: vr55.ini, vand_r.txt, cd/p.txt and the
    // interface folder Lang_r/0.
    void writeInstallation(const std::string& caption = "Kurs testowy", const std::string& edition = "1",
                           const std::string& letter = "h");

private:
    QTemporaryDir m_dir;
};
