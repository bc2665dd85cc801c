#pragma once
// A course folder made in a temporary directory from literal lines, so that each test shows
// the data it needs. Text is written as Windows-1250 bytes.

#include <QColor>
#include <QTemporaryDir>
#include <string>
#include <vector>

// The colour of a frame of a fixture button picture.
QColor ButtonFrameColour(int index, int frame, int langFolder = 0);
// The colour of a fixture language picture's background.
QColor LanguagePictureColour(int langFolder);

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
    // interface folder Lang_r/0; and an empty course of the edition of the letter: the
    // groups and names of Lang_r/0, rozumienie_*.txt, zd*_rozum.txt, kurs_cwicz.zlm,
    // rozum_pig.txt, St_*.txt and dialogi.txt, all without lines.
    void writeInstallation(const std::string& caption = "Kurs testowy",
                           const std::string& edition = "1", const std::string& letter = "h");

    // The interface of a language folder: infa_r.txt with texts "Tekst 1" to "Tekst 133",
    // the main menu's background and captions, the message and exit window backgrounds, and
    // (with buttons) the 58 button pictures, each a 66x33 strip of two plain frames whose
    // colours tell index and frame apart (ButtonFrameColour) and whose bottom-left pixel is
    // the transparent magenta.
    void writeInterface(int langFolder = 0, bool buttons = true);
    // A picture file (BMP or JPEG by the name's extension) of one colour.
    void writePicture(const std::string& relative, int width, int height, const QColor& colour);

private:
    QTemporaryDir m_dir;
};
