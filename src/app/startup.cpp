#include "app/startup.h"

#include "app/fonts.h"
#include "app/globals.h"
#include "app/installation.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>

QString CourseFolder(const QStringList& arguments) {
    const int at = arguments.indexOf(QStringLiteral("--course"));
    if (at >= 0 && at + 1 < arguments.size()) return QDir(arguments[at + 1]).absolutePath();
    const QString fromEnvironment = qEnvironmentVariable("VANDOREL_COURSE");
    if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).absolutePath();
    return QCoreApplication::applicationDirPath();
}

void ShowPlainMessage(const QString& text) {
    std::fprintf(stderr, "vandorel: %s\n", text.toUtf8().constData());
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok);
    box.exec();
}

namespace {

// Creates the program's windows in their fixed order. The main menu comes first; its
// creation finds the folders and reads the installation files. The windows live for the
// whole run and are only shown and hidden.
void CreateWindows(const QString& courseDir) {
    FindFolders(QDir(courseDir).absolutePath().toStdString() + "/", [](const QString& warning) {
        std::fprintf(stderr, "vandorel: %s\n", warning.toUtf8().constData());
        QMessageBox::warning(nullptr, QString::fromUtf8(kApplicationTitle), warning, QMessageBox::Ok);
    });
}

// Loads the interface and the course into memory, in their fixed order.
void LoadCourse() {}

} // namespace

int RunProgram(QApplication& app, const QString& courseDir) {
    app.setApplicationName(QString::fromUtf8(kApplicationTitle));
    app.setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    InstallFontSubstitutions();
    ClearPathCache();

    try {
        CreateWindows(courseDir);

        SetConventions();
        G.LangNumber = 0;
        G.LangDir = LangDirOf(0);

        LoadCourse();

        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize();
        if (!ScreenIsLargeEnough(size.width(), size.height()))
            throw StartupFailure(QString::fromUtf8(StartupMessages::ScreenTooSmall));

        // The classroom server's address file decides the mode.
        G.RunMode = PathExists(G.ProgramDir + "dd.t") ? kNetworkMode : kLocalMode;
    } catch (const StartupFailure& failure) {
        ShowPlainMessage(failure.message());
        return 1;
    }

    // No window of the program exists yet to run the event loop with: start-up ends here.
    std::printf("vandorel: %s, edition %d (%s), %s mode\n", FromCp1250(G.WindowCaption).toUtf8().constData(), G.Edition,
                G.EditionCode.c_str(), G.RunMode == kLocalMode ? "local" : "network");
    return 0;
}
