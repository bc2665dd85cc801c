/*
 * Builds a course on disk inside a temporary folder and reads pieces of it back. Text goes from
 * write through writeBytes, which creates the folders on the way and replaces an older file;
 * pictures follow the same path rules. writeInstallation lays down an empty course for the test to
 * fill, so it comes before the course's own lines, and writeInterface adds the texts and pictures
 * of one language folder. A file that cannot be opened for writing, or a picture that cannot be
 * saved, ends the whole test program through qFatal.
 */
#include "support/fixture_course.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <cctype>

#include "controls/holder.h"
#include "media/wav_file.h"

namespace {
// A backslash is an ordinary character in a Linux file name, so without this "cd\p.txt" would
// become one oddly named file instead of p.txt in cd.
QString localName(const std::string& relative) {
    QString name = QString::fromStdString(relative);
    name.replace('\\', '/');
    return name;
}
} // namespace

FixtureCourse::FixtureCourse() {
    m_dir.setAutoRemove(true);
}

std::string FixtureCourse::dir() const {
    return m_dir.path().toStdString() + "/";
}

// No lines give a file of zero bytes, not a lone CR LF. The bytes are not converted, so a caller
// spells Windows-1250 letters as escapes.
void FixtureCourse::write(const std::string& relative, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    writeBytes(relative, bytes);
}

void FixtureCourse::writeBytes(const std::string& relative, const std::string& bytes) {
    const QString path = m_dir.filePath(localName(relative));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void FixtureCourse::remove(const std::string& relative) {
    QFile::remove(m_dir.filePath(localName(relative)));
}

// A missing file reads as empty, just like a file without bytes; exists tells the two apart.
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
    // The opening sound: a tenth of a second of silence.
    writeBytes("wav_r/r_open.wav", MakeWavFile(std::vector<int16_t>(2205, 0), 22050));
    QDir().mkpath(m_dir.filePath("Lang_r/0"));
    // An empty course: every course file the program must find, without a unit in it.
    const char first = letter.empty()
                           ? 'h'
                           : static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0])));
    // The letter picks the suffix of the file names, in either case: "K" gives "n", hence grn.txt
    // and rozumienie_n.txt, while "h" or an empty letter gives "a".
    const std::string l = first == 'k' ? "n" : first == 'f' ? "f" : "a";
    // Writing no lines empties a file that is already there, so a later call would wipe course
    // data a test has written.
    for (const std::string& file :
         {"Lang_r/0/gr" + l + ".txt", std::string("Lang_r/0/nazwy_r.txt"),
          "rozumienie_" + l + ".txt", "zd" + l + "_rozum.txt", std::string("kurs_cwicz.zlm"),
          std::string("rozum_pig.txt"), "St_" + l + ".txt", std::string("dialogi.txt")})
        write(file, {});
}

// Red tells the index, green the frame and blue the language folder: index 2, frame 1, folder 0
// gives (46, 200, 30). Red stays within 255 up to index 71 and blue up to folder 2. Green is never
// 0, so no frame matches the magenta.
QColor ButtonFrameColour(int index, int frame, int langFolder) {
    return QColor(40 + index * 3, frame == 0 ? 60 : 200, 30 + langFolder * 100);
}

QColor LanguagePictureColour(int langFolder) {
    return langFolder == 0 ? QColor(20, 60, 120) : QColor(120, 60, 20);
}

void FixtureCourse::writePicture(const std::string& relative, int width, int height,
                                 const QColor& colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = m_dir.filePath(localName(relative));
    QDir().mkpath(QFileInfo(path).path());
    if (!picture.save(path)) qFatal("cannot write %s", qPrintable(path));
}

// The second field of each text line is left empty, as in "7==Tekst 7=".
void FixtureCourse::writeInterface(int langFolder, bool buttons) {
    const std::string lang = "Lang_r/" + std::to_string(langFolder) + "/";
    std::vector<std::string> texts;
    for (int n = 1; n <= 133; ++n)
        texts.push_back(std::to_string(n) + "==Tekst " + std::to_string(n) + "=");
    write(lang + "infa_r.txt", texts);
    const QColor background = LanguagePictureColour(langFolder);
    writePicture(lang + "gfx_r/Main_rozum.bmp", 800, 600, background);
    for (const char* caption : {"m_subjects", "m_video", "m_sentences", "m_records",
                                "m_conversations", "m_results", "m_powtorki"})
        writePicture(lang + "gfx_r/" + caption + ".bmp", 190, 30, background.lighter());
    writePicture(lang + "gfx_r/info.bmp", 440, 120, background);
    writePicture(lang + "gfx_r/koniec.bmp", 300, 100, background);
    if (!buttons) return;
    const auto& pictures = ButtonPictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int index = static_cast<int>(i);
        // Pictures shared by the languages go to the common but_r folder and take folder 0's
        // colours, so writing the interface of a second language leaves them looking the same.
        const int folder = pictures[i].fromLanguage ? langFolder : 0;
        QImage strip(66, 33, QImage::Format_RGB32);
        strip.fill(ButtonFrameColour(index, 0, folder));
        QPainter painter(&strip);
        painter.fillRect(33, 0, 33, 33, ButtonFrameColour(index, 1, folder));
        // The painter must let go of the image before its pixels are set directly and it is saved.
        painter.end();
        strip.setPixel(0, 32, qRgb(255, 0, 255)); // the transparent colour
        const std::string where =
            pictures[i].fromLanguage ? lang + "but_r/" : std::string("but_r/");
        const QString path =
            m_dir.filePath(QString::fromStdString(where + pictures[i].name + ".bmp"));
        QDir().mkpath(QFileInfo(path).path());
        if (!strip.save(path)) qFatal("cannot write %s", qPrintable(path));
    }
}
