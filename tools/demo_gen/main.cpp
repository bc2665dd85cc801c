// vandorel-demo-gen: writes one edition of the demo course as a complete installation.
//
//   vandorel-demo-gen --demo DIR --edition en|de|fr --out DIR [--state FILE] [--stamp FILE]
//
// Faults in the sources are printed as "file:line: message" and end the run with status 1.

#include "demo_gen/generator.h"
#include "demo_gen/media_tools.h"
#include "demo_gen/source_text.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

namespace {

// Walks the folder and its subfolders and adds up the file sizes; a folder that does not exist has
// no entries and gives 0.
qint64 folderBytes(const QString& dir) {
    qint64 total = 0;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

int usage() {
    std::fprintf(stderr, "usage: vandorel-demo-gen --demo DIR --edition en|de|fr --out DIR "
                         "[--state FILE] [--stamp FILE]\n");
    return 2;
}

} // namespace

// Returns 0 after a completed run, 1 when the generator throws and 2 for wrong arguments. The
// environment variables have to be set before QGuiApplication is constructed, because it loads its
// platform plugin there.
int main(int argc, char** argv) {
    // Pictures are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt asks for a runtime folder even without a screen; give it a private one.
        const QString runtime = QDir::tempPath() + "/vandorel-demo-gen-runtime";
        QDir().mkpath(runtime);
        // Qt expects the runtime folder to be accessible to its owner alone and warns about wider
        // permissions.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    demo::GeneratorOptions options;
    QString stamp;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option given as the last argument has no value, so it matches no branch below and
        // ends in usage().
        const bool hasValue = i + 1 < args.size();
        if (a == "--demo" && hasValue)
            options.demoDir = args[++i];
        else if (a == "--edition" && hasValue)
            options.edition = args[++i];
        else if (a == "--out" && hasValue)
            options.outDir = args[++i];
        else if (a == "--state" && hasValue)
            options.stateFile = args[++i];
        else if (a == "--stamp" && hasValue)
            stamp = args[++i];
        else
            return usage();
    }
    if (options.demoDir.isEmpty() || options.edition.isEmpty() || options.outDir.isEmpty())
        return usage();
    options.demoDir = QDir(options.demoDir).absolutePath();
    options.outDir = QDir(options.outDir).absolutePath();
    // The default state file lies beside the output folder, not in it: /x/en with edition "en"
    // gives /x/en/../.en.state, which is /x/.en.state. It therefore does not count in the size
    // reported below.
    if (options.stateFile.isEmpty())
        options.stateFile = options.outDir + "/../." + options.edition + ".state";

    QElapsedTimer timer;
    timer.start();
    try {
        const demo::GeneratorReport report = demo::Generator(options).Run();
        QString kinds;
        // The separator goes before each entry except the first, so counts of 3 and 5 come out as
        // "3 k1, 5 k2".
        for (auto it = report.byKind.begin(); it != report.byKind.end(); ++it)
            kinds += QStringLiteral("%1%2 %3")
                         .arg(kinds.isEmpty() ? "" : ", ")
                         .arg(it.value())
                         .arg(it.key());
        std::printf(
            "demo course %s: %d files made, %d kept, %d removed in %.1f s; %.1f MB in %s\n  (%s)\n",
            qPrintable(options.edition), report.made, report.kept, report.removed,
            timer.elapsed() / 1000.0, folderBytes(options.outDir) / 1e6,
            qPrintable(QFileInfo(options.outDir).absoluteFilePath()), qPrintable(kinds));
    } catch (const demo::SourceError& e) {
        // Printed without the program name, so that the output keeps the "file:line: message"
        // form.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vandorel-demo-gen: %s\n", e.what());
        return 1;
    }
    // Reached only when the run threw nothing, so a failed run leaves an earlier stamp untouched.
    // QSaveFile writes to a temporary file and puts it in place on commit.
    if (!stamp.isEmpty()) {
        QSaveFile file(stamp);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(options.edition.toUtf8() + "\n");
            file.commit();
        }
    }
    return 0;
}
