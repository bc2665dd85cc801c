// The program's --help and --version, run as a process with no display: both are answered
// before any window system is reached.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out;
    QString err;
};

// Runs the built program with no X or Wayland display and no platform plugin chosen, so that a
// QApplication made before the answer would end the program instead.
ProgramRun runWithoutDisplay(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANDOREL_PROGRAM), arguments);
    ProgramRun run;
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.status = program.exitStatus();
    run.code = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

TEST(CommandLine, VersionPrintsTheProjectVersion) {
    const ProgramRun run = runWithoutDisplay({QStringLiteral("--version")});
    ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("vandorel " VANDOREL_EXPECTED_VERSION "\n"));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(CommandLine, HelpPrintsTheOptionsTheProgramTakes) {
    const ProgramRun run = runWithoutDisplay({QStringLiteral("--help")});
    ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage: vandorel [--course DIR]")))
        << run.out.toStdString();
    for (const char* option : {"--course DIR", "--help", "--version", "VANDOREL_COURSE"})
        EXPECT_TRUE(run.out.contains(QLatin1String(option))) << option << " is missing from:\n"
                                                             << run.out.toStdString();
}

TEST(CommandLine, AnswersAfterTheCourseOptionToo) {
    const ProgramRun run = runWithoutDisplay(
        {QStringLiteral("--course"), QStringLiteral("/nowhere"), QStringLiteral("--version")});
    ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, QStringLiteral("vandorel " VANDOREL_EXPECTED_VERSION "\n"));
}

} // namespace
