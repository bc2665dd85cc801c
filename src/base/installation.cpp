/*
 * Checks the course installation at start-up and fills the globals from it. FindFolders works in a
 * fixed order: it settles the folders, takes the edition code from p.txt, then the caption and
 * edition number from vand_r.txt, and sets the number conventions last. ChooseDataDir relies on
 * the ProgramDir set there, so it has to run afterwards. A missing or malformed file ends in a
 * StartupFailure whose text MessageNamingFile puts together.
 */
#include "base/installation.h"

#include "base/globals.h"
#include "base/text_helpers.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <clocale>
#include <unistd.h>

namespace StartupMessages {
const char* const NoSystemFilesReinstall =
    "Brak plików systemowych, proszę powtórzyć instalację programu!";
const char* const NoSystemFiles = "Brak plików systemowych.";
const char* const NoProgramSystemFiles = "Brak plików systemowych programu!";
const char* const CannotFindDirectory = "Cannot find directory";
const char* const ScreenTooSmall = "Program należy uruchamiać minimalnej w rozdzielczości 800x600.";
} // namespace StartupMessages

// The base class gets the message as UTF-8 for what(), while m_message keeps the QString for
// display.
StartupFailure::StartupFailure(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

QString MessageNamingFile(const char* documented, const std::string& file, int line,
                          const QString& detail) {
    QString text =
        QString::fromUtf8(documented) + "\n\n" + QStringLiteral("Plik: ") + ResolvePath(file);
    // Line numbers count from 1, so the default 0 means the whole file is meant and no line is
    // named.
    if (line > 0) text += QStringLiteral(", wiersz %1").arg(line);
    if (!detail.isEmpty()) text += "\n" + detail;
    return text;
}

void SetConventions() {
    // Qt takes the machine's locale at start; numbers written by the C library must keep ".".
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

// Text that is not a number lets IntOfText's ConversionError through; FindFolders turns it into a
// StartupFailure. The range 1 to 3 is checked there too, not here.
int EditionOfText(const std::string& line) {
    const int edition = IntOfText(line);
    return edition == 0 ? 1 : edition;
}

bool SetEditionCodeFromLetterLine(const std::string& line) {
    // Only the first letter counts, in either case: " Kurs" gives "k", hence letter "n" and code
    // "lwb2_55". An empty line gives an empty letter and so false, with both globals left as they
    // were.
    const std::string letter = LowerAZ(Trim(line)).substr(0, 1);
    if (letter == "h") {
        G.EditionLetter = "a";
        G.EditionCode = "lwa2_55";
    } else if (letter == "k") {
        G.EditionLetter = "n";
        G.EditionCode = "lwb2_55";
    } else if (letter == "f") {
        G.EditionLetter = "f";
        G.EditionCode = "lwc2_55";
    } else {
        return false;
    }
    return true;
}

bool ScreenIsLargeEnough(int width, int height) {
    return width >= 800 && height >= 600;
}

namespace {

// Turns a FileError into a StartupFailure and looks at the path again, so that the message can
// tell a missing file from one that exists but cannot be read.
std::vector<std::string> linesOrFail(const std::string& path, const char* documented) {
    try {
        return ReadTextLines(path);
    } catch (const FileError&) {
        throw StartupFailure(MessageNamingFile(documented, path, 0,
                                               PathExists(path)
                                                   ? QStringLiteral("Nie można odczytać pliku.")
                                                   : QStringLiteral("Nie ma takiego pliku.")));
    }
}

} // namespace

bool CourseFolderWritable() {
    // Asks about the folder itself, not the files in it. ProgramDir must be set before the call.
    return ::access(QFile::encodeName(ResolvePath(G.ProgramDir)).constData(), W_OK) == 0;
}

void ChooseDataDir() {
    ChooseDataDir(CourseFolderWritable());
}

// Takes the answer as a parameter, so either branch can be chosen whatever the real folder's
// permissions are.
void ChooseDataDir(bool courseFolderWritable) {
    if (courseFolderWritable) {
        G.DataDir = G.ProgramDir;
        return;
    }
    const QString courseName = QDir(ResolvePath(G.ProgramDir)).dirName();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/vandorel/") + courseName;
    // mkpath also succeeds when the folder is already there, so later starts use the same one.
    if (!QDir().mkpath(folder))
        throw StartupFailure(QStringLiteral("Nie można utworzyć folderu %1 na pliki uczniów "
                                            "(folder kursu jest tylko do odczytu).")
                                 .arg(folder));
    G.DataDir = folder.toStdString() + "/";
}

void FindFolders(const std::string& programDir, const std::function<void(const QString&)>& warn) {
    G.ProgramDir = programDir;
    // Later paths are made by plain joining, so the closing "/" must be there: "/opt/kurs" becomes
    // "/opt/kurs/".
    if (G.ProgramDir.empty() || G.ProgramDir.back() != '/') G.ProgramDir += '/';
    if (!QDir::setCurrent(ResolvePath(G.ProgramDir)))
        warn(QString::fromUtf8(StartupMessages::CannotFindDirectory));

    // First look: in the current directory, which should now be the program's.
    if (!PathExists("vr55.ini"))
        throw StartupFailure(
            MessageNamingFile(StartupMessages::NoSystemFilesReinstall, "vr55.ini"));

    G.MediaDir = G.ProgramDir + "cd\\";
    const std::string letterFile = G.MediaDir + "p.txt";
    const auto letterLines = linesOrFail(letterFile, StartupMessages::NoProgramSystemFiles);
    // An empty p.txt is passed on as an empty line, which no edition letter matches, so it fails
    // with the same message as a wrong letter.
    if (!SetEditionCodeFromLetterLine(letterLines.empty() ? std::string() : letterLines[0]))
        throw StartupFailure(MessageNamingFile(
            StartupMessages::NoProgramSystemFiles, letterFile, 1,
            QStringLiteral("Pierwszy wiersz musi zaczynać się literą wydania: h, k albo f.")));

    // Second look: by the full name under ProgramDir.
    if (!PathExists(G.ProgramDir + "vr55.ini"))
        throw StartupFailure(
            MessageNamingFile(StartupMessages::NoSystemFiles, G.ProgramDir + "vr55.ini"));

    const std::string titleFile = G.ProgramDir + "vand_r.txt";
    const auto titleLines = linesOrFail(titleFile, StartupMessages::NoProgramSystemFiles);
    G.WindowCaption = titleLines.empty() ? std::string() : titleLines[0];
    // Kept in a local until the range check has passed, so G.Edition never receives a number
    // outside 1 to 3 from this file. A file with only a caption line gives edition 1.
    int edition = 1;
    try {
        edition = EditionOfText(titleLines.size() > 1 ? titleLines[1] : std::string());
    } catch (const ConversionError& e) {
        throw StartupFailure(
            MessageNamingFile(StartupMessages::NoProgramSystemFiles, titleFile, 2,
                              QStringLiteral("To nie jest liczba: ") + FromCp1250(e.text())));
    }
    if (edition < 1 || edition > 3)
        throw StartupFailure(
            MessageNamingFile(StartupMessages::NoProgramSystemFiles, titleFile, 2,
                              QStringLiteral("Wydanie musi być liczbą 1, 2 albo 3.")));
    G.Edition = edition;

    SetConventions();
}
