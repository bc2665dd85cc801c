/*
 * Runs the whole program in-process against a course folder written for the test, then checks the
 * exit code, the message texts and the globals it leaves behind. A run blocks until the program
 * ends, so timers started beforehand watch the Windows pointers and press keys or click from
 * inside its event loop. A ModalWatcher collects the texts of the message boxes meanwhile, and has
 * to exist before the run starts. Two plain tests cover the choice of course folder and the font
 * substitution without starting the program.
 */
#include "app/main_menu.h"
#include "app/startup.h"
#include "base/globals.h"
#include "base/windows.h"
#include "controls/image.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/modal_watcher.h"
#include "support/printers.h"
#include "users/classroom.h"
#include "users/local_login.h"
#include "users/network_windows.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        previousDir = QDir::currentPath();
    }
    void TearDown() override {
        // Puts the current directory back so the next test does not start in this one's course;
        // G.LangDir is a relative path, so the program depends on where it stands.
        QDir::setCurrent(previousDir);
        ResetGlobals();
    }
    int run() { return RunProgram(*qApp, QString::fromStdString(course.dir())); }
    // Runs the program and ends it once its main menu shows; false if it never showed.
    bool runUntilMainMenu() {
        bool shown = false;
        auto* poll = new QTimer();
        // Fires every 10 ms inside run(). Capturing shown by reference works because run() returns
        // before this function does.
        QObject::connect(poll, &QTimer::timeout, [&shown, poll] {
            // The learner of the fixture logs in.
            if (Windows.Form9 && Windows.Form9->isVisible())
                QTest::keyClick(Windows.Form9, Qt::Key_Return);
            // The tick that pressed Return also gets here; while the menu is not visible the timer
            // keeps running and the next tick tries again.
            if (!Windows.MainForm || !Windows.MainForm->isVisible()) return;
            shown = true;
            poll->stop();
            poll->deleteLater();
            // Lets the blocked run() below return, with the 0 expected of a normal end.
            EndApplication();
        });
        poll->start(10);
        const int code = run();
        EXPECT_EQ(code, 0);
        return shown;
    }
    FixtureCourse course;
    QString previousDir;
};

TEST_F(Startup, WithoutVr55IniTheLearnerIsToldAndTheProgramEnds) {
    course.writeInstallation();
    course.remove("vr55.ini");
    ModalWatcher watcher;
    // Only a non-zero code is asked for here, while the tests of a missing interface file and a
    // bad learners file insist on 1.
    EXPECT_NE(run(), 0);
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].startsWith(
        QString::fromUtf8("Brak plików systemowych, proszę powtórzyć instalację programu!")));
    EXPECT_TRUE(watcher.texts[0].contains("vr55.ini"));
}

TEST_F(Startup, ACompleteCourseStartsInLocalModeWithoutAMessage) {
    course.writeInstallation("Kurs", "1", "h");
    course.writeInterface(0);
    course.write("usr.t", {"1=Ala"});
    ModalWatcher watcher;
    EXPECT_TRUE(runUntilMainMenu());
    // The number before "=" in usr.t names the learner's folder: "1=Ala" gives "1\". The global
    // keeps a backslash at its end, while the check on disk below uses a forward slash.
    EXPECT_EQ(G.LearnerDir, course.dir() + "1\\");
    EXPECT_TRUE(course.exists("1/lwa2_55"));
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("|").toStdString();
    EXPECT_EQ(G.RunMode, kLocalMode);
    EXPECT_EQ(G.LangDir, "Lang_r\\0\\");
    EXPECT_EQ(qApp->applicationName(), QString::fromUtf8("Vandorel 5.5 - Rozumienie ze słuchu"));
}

// A course with a server address starts with the network login; local work, when the class
// allows it, leads to the local login, and the login's cancel button ends the program.
TEST_F(Startup, AServerAddressFileOpensTheNetworkLogin) {
    course.writeInstallation();
    course.writeInterface(0);
    course.write("usr.t", {"1=Ala"});
    // The first line ends up in Classroom.ServerHost; the second decides whether local work is
    // offered, "1" showing the img_lokalna button and "0", used further down, hiding it.
    course.write("DD.T", {"127.0.0.1", "1"});
    ModalWatcher watcher;
    int networkLogins = 0;
    QTimer chooseLocal;
    QObject::connect(&chooseLocal, &QTimer::timeout, [&] {
        TNetLoginForm* login = Windows.NetLoginForm;
        if (!login || !login->isVisible()) return;
        ++networkLogins;
        ASSERT_TRUE(login->img_lokalna->isVisible());
        login->img_lokalnaClick();
    });
    chooseLocal.start(10);
    // Two timers share this run: chooseLocal leaves the network login for the local one, then the
    // helper's timer presses Return there and waits for the menu.
    EXPECT_TRUE(runUntilMainMenu());
    EXPECT_EQ(networkLogins, 1);
    EXPECT_EQ(G.RunMode, kLocalMode);
    EXPECT_EQ(G.LearnerDir, course.dir() + "1\\");
    EXPECT_EQ(Classroom.ServerHost, "127.0.0.1");
    // Must stop before the second run, where the button is hidden and the timer's ASSERT_TRUE
    // would fail.
    chooseLocal.stop();

    // Without local work the window offers none, and cancelling ends the program.
    course.write("dd.t", {"127.0.0.1", "0"});
    // The first run left G.LearnerDir at learner 1's folder; the second has to start without it
    // for the empty check at the end to mean anything.
    ResetGlobals();
    bool localLoginShown = false;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        // Looked at before the early return, since the local login would appear when the network
        // window is no longer visible.
        if (Windows.Form9 && Windows.Form9->isVisible()) localLoginShown = true;
        TNetLoginForm* login = Windows.NetLoginForm;
        if (!login || !login->isVisible()) return;
        EXPECT_FALSE(login->img_lokalna->isVisible());
        login->btn_anulujClick();
    });
    cancel.start(10);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(localLoginShown);
    EXPECT_TRUE(G.LearnerDir.empty());
    // Drops the server address so that later tests in this process do not start with it.
    Classroom = {};
}

TEST_F(Startup, AMissingInterfaceFileEndsTheProgramNamingIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Lang_r/0/infa_r.txt", "infa_r.txt"},
        {"Lang_r/0/gfx_r/Main_rozum.bmp", "Main_rozum.bmp"},
        {"Lang_r/0/gfx_r/m_powtorki.bmp", "m_powtorki.bmp"},
        {"but_r/analizator.bmp", "analizator.bmp"},
    };
    // The whole course is written anew on each pass, which puts back the file removed by the
    // previous one, so exactly one is missing at a time. The watcher is new each time too, so its
    // count of 1 is per case.
    for (const auto& [file, name] : cases) {
        course.writeInstallation();
        course.writeInterface(0);
        course.remove(file);
        ModalWatcher watcher;
        EXPECT_EQ(run(), 1) << file;
        ASSERT_EQ(watcher.texts.size(), 1) << file;
        EXPECT_TRUE(
            watcher.texts[0].startsWith(QString::fromUtf8("Brak plików systemowych programu!")))
            << file;
        EXPECT_TRUE(watcher.texts[0].contains(name)) << watcher.texts[0].toStdString();
        EXPECT_EQ(Windows.MainForm, nullptr);
    }
}

TEST(CourseFolder, CommandLineThenEnvironmentThenProgramFolder) {
    // The variable is set while the first call also passes --course, which proves that the
    // argument wins; it is then removed to reach the last fallback.
    qputenv("VANDOREL_COURSE", "/tmp/from-env");
    EXPECT_EQ(CourseFolder({"vandorel", "--course", "/tmp/from-args"}), "/tmp/from-args");
    EXPECT_EQ(CourseFolder({"vandorel"}), "/tmp/from-env");
    qunsetenv("VANDOREL_COURSE");
    EXPECT_EQ(CourseFolder({"vandorel"}), QCoreApplication::applicationDirPath());
}

TEST(Fonts, TheWindowsFontNamesMapToLiberation) {
    const std::pair<const char*, const char*> cases[] = {{"Arial", "Liberation Sans"},
                                                         {"Arial CE", "Liberation Sans"},
                                                         {"MS Sans Serif", "Liberation Sans"},
                                                         {"Times New Roman", "Liberation Serif"}};
    // QFontInfo reports the font actually matched, whereas QFont::family() would only give back
    // the name asked for.
    for (const auto& [name, family] : cases)
        EXPECT_EQ(QFontInfo(QFont(name)).family(), family) << name;
}

TEST_F(Startup, EndingTheLoginEndsTheProgram) {
    course.writeInstallation();
    course.writeInterface(0);
    // Escape at the login is a normal end, so the code is 0 and no learner has been chosen.
    QTimer::singleShot(50, [] {
        if (Windows.Form9) QTest::keyClick(Windows.Form9, Qt::Key_Escape);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(G.LearnerDir.empty());
}

TEST_F(Startup, ABadLearnersFileEndsTheProgramNamingTheLine) {
    course.writeInstallation();
    course.writeInterface(0);
    // The second line has a word where the learner's number belongs. Lines are counted from 1 in
    // the message, hence "wiersz 2".
    course.write("usr.t", {"1=Ala", "dwa=Ola"});
    ModalWatcher watcher;
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains("usr.t, wiersz 2")) << watcher.texts[0].toStdString();
}

// A regular file stands where the learner's folder should be (a read-only folder would not
// stop a test run as root).
TEST_F(Startup, AFolderThatCannotBeMadeIsNamedAndTheLoginStaysOpen) {
    course.writeInstallation();
    course.writeInterface(0);
    course.write("usr.t", {"1=Ala"});
    course.writeBytes("1", "not a folder");
    ModalWatcher watcher;
    bool loginStayed = false;
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, [&loginStayed, poll] {
        if (!Windows.Form9 || !Windows.Form9->isVisible()) return;
        // Stopped before Return is pressed, because the message that follows runs its own event
        // loop, in which the timer would fire again.
        poll->stop();
        poll->deleteLater();
        QTest::keyClick(Windows.Form9, Qt::Key_Return);
        // keyClick returns after the key has been handled, message included, so this sees whether
        // the login survived the failure. Escape then ends the run with 0.
        loginStayed = Windows.Form9->isVisible();
        QTest::keyClick(Windows.Form9, Qt::Key_Escape);
    });
    poll->start(10);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(loginStayed);
    ASSERT_EQ(watcher.texts.size(), 1);
    // The failure must not be reported as missing system files; the message names the folder that
    // could not be made.
    EXPECT_FALSE(watcher.texts[0].contains(QString::fromUtf8("Brak plików systemowych")))
        << watcher.texts[0].toStdString();
    EXPECT_TRUE(
        watcher.texts[0].contains(QDir(QString::fromStdString(course.dir() + "1")).absolutePath()))
        << watcher.texts[0].toStdString();
    EXPECT_TRUE(G.LearnerDir.empty());
    EXPECT_EQ(course.read("1"), "not a folder");
}

TEST_F(Startup, MoreThan250LearnersStartWithTheFirst250AndSaySoOnce) {
    course.writeInstallation();
    course.writeInterface(0);
    std::vector<std::string> lines;
    // Three over the limit: 253 - 250 = 3, the number the message must give as skipped, and
    // learner 250 becomes the last one listed.
    for (int n = 1; n <= 253; ++n)
        lines.push_back(std::to_string(n) + "=u" + std::to_string(n));
    course.write("usr.t", lines);
    ModalWatcher watcher;
    EXPECT_TRUE(runUntilMainMenu());
    EXPECT_EQ(G.LearnerDir, course.dir() + "250\\") << "the last learner listed is preselected";
    ASSERT_EQ(watcher.texts.size(), 1) << watcher.texts.join("|").toStdString();
    EXPECT_TRUE(watcher.texts[0].contains(QString::fromUtf8("pominięto 3")))
        << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[0].contains("usr.t"));
    // Adds 2 bytes per line for its line end. Lines like "7=u7" take 4 + 2, two-digit ones 6 + 2
    // and three-digit ones 8 + 2, so 9 * 6 + 90 * 8 + 154 * 10 = 2314 bytes, showing that the
    // skipped learners were not cut from the file.
    EXPECT_EQ(course.read("usr.t").size(), [&] {
        size_t size = 0;
        for (const auto& line : lines)
            size += line.size() + 2;
        return size;
    }()) << "the file keeps every learner";
}
