/*
 * Tests the three classroom windows, for login, password change and log-out, by typing and
 * clicking in them while a scripted server answers on the local host. The fixture writes a course
 * with their background pictures, points the client at the server and builds the windows. Tests
 * either show a window plainly and drive it step by step, or queue actions with whenShown and
 * block in ShowModal. They check the request lines, the messages caught by the watcher, the flags
 * the windows leave and that no password is kept.
 */
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/windows.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "results/results_store.h"
#include "support/fixture_course.h"
#include "support/modal_watcher.h"
#include "support/scripted_peer.h"
#include "users/classroom.h"
#include "users/classroom_client.h"
#include "users/classroom_records.h"
#include "users/network_login_sequence.h"
#include "users/network_windows.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// How the learner sees a message of the program: "\r" breaks a line.
QString asShown(const char* text) {
    return QString::fromUtf8(text).replace('\r', '\n');
}

// Clicks near the top left corner, at (5, 5), so the control has to be larger than that and
// visible to the user there.
void click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
}

class NetworkWindows : public ::testing::Test {
protected:
    // The pictures and the global paths come before the windows, and the holder with its button
    // pictures comes before the forms that follow it. The classroom state is emptied so that no
    // user name or permission is carried over from another test.
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        course.writeInstallation();
        course.writeInterface(0);
        // The three sizes are those the windows are expected to take: 380 wide, and 200, 250 and
        // 140 high.
        course.writePicture("Lang_r/0/gfx_r/net_logowanie.bmp", 380, 200, Qt::darkCyan);
        course.writePicture("Lang_r/0/gfx_r/net_zmiana.bmp", 380, 250, Qt::darkCyan);
        course.writePicture("Lang_r/0/gfx_r/net_koniec.bmp", 380, 140, Qt::darkCyan);
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        G.EditionLetter = "a";
        G.Edition = 1;
        G.LangDir = "Lang_r\\0\\";
        G.WindowCaption = "Kurs";
        Classroom = {};
        ClassroomClient.Host = "127.0.0.1";
        ClassroomClient.Port = peer.port();
        // A server that says nothing fails a command soon.
        ClassroomClient.ReadTimeoutMs = 1000;
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        form20 = std::make_unique<TForm20>();
        login = std::make_unique<TNetLoginForm>();
        change = std::make_unique<TZmienPassForm>();
        logout = std::make_unique<TNetKoniecForm>();
    }
    // Windows are destroyed in the reverse order of their making, then the client is disconnected
    // and gets its usual port and 30 second timeout back. The shared state is cleared last, when
    // no window is left to use it.
    void TearDown() override {
        logout.reset();
        change.reset();
        login.reset();
        form20.reset();
        holder.reset();
        ClassroomClient.Disconnect();
        ClassroomClient.Host.clear();
        ClassroomClient.Port = kClassroomPort;
        ClassroomClient.ReadTimeoutMs = 30000;
        Classroom = {};
        ResultsStore = {};
        ResetGlobals();
    }
    // Runs the actions once the window shows (while it is modal).
    static void whenShown(QWidget* window, std::function<void()> actions) {
        // The timer fires inside the modal loop that ShowModal runs, which is how the actions get
        // a chance to act. It is stopped before they start, since they may open a second modal
        // window and would otherwise be run again from its loop.
        auto* poll = new QTimer();
        QObject::connect(poll, &QTimer::timeout, [=] {
            if (!window->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            actions();
        });
        poll->start(5);
    }
    // Types the text key by key; a letter without a key of its own comes as its text.
    static void type(QLineEdit* edit, const QString& text) {
        // The text is added to what the field already holds; nothing is cleared first.
        edit->setFocus();
        for (const QChar ch : text)
            if (ch.unicode() < 0x80) {
                // Characters below 0x80 go through a normal key click. The others, such as Ł, are
                // sent as an unknown key that carries the character as its text, because QTest has
                // no key to look up for them.
                QTest::keyClick(edit, ch.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), {});
            }
    }

    // Every file under the course folder that holds these bytes.
    QStringList filesHolding(const QByteArray& bytes) const {
        // Hidden files and subfolders are searched as well. A file that cannot be opened is passed
        // over and does not count as holding the bytes.
        QStringList found;
        QDirIterator it(QString::fromStdString(course.dir()), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
                found << file.fileName();
        }
        return found;
    }

    FixtureCourse course;
    ScriptedPeer peer;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TNetLoginForm> login;
    std::unique_ptr<TZmienPassForm> change;
    std::unique_ptr<TNetKoniecForm> logout;
};

// ---- The login window -------------------------------------------------------------------------

TEST_F(NetworkWindows, TheOkButtonShowsOnlyWhenBothFieldsHoldMoreThanBlanks) {
    struct Case {
        QString user, password;
        bool shown;
    };
    // The rows cover a missing field, a field of blanks alone, a single character, and letters
    // outside ASCII. Blanks around a real name do not hide the button.
    const Case cases[] = {{"", "", false},
                          {"anna", "", false},
                          {"", "s3kret", false},
                          {"   ", "s3kret", false},
                          {"anna", "   ", false},
                          {" anna ", "s", true},
                          {QString::fromUtf8("Łucja"), QString::fromUtf8("żółw"), true}};
    for (const Case& c : cases) {
        login->show();
        EXPECT_EQ(login->edit_user->text(), "") << "the window empties its fields at showing";
        EXPECT_EQ(login->edit_password->text(), "");
        EXPECT_FALSE(login->btn_ok->isVisible());
        type(login->edit_user, c.user);
        type(login->edit_password, c.password);
        EXPECT_EQ(login->btn_ok->isVisible(), c.shown)
            << c.user.toStdString() << " / " << c.password.toStdString();
        // One star stands for each character typed, blanks included: three blanks show as three
        // stars although they do not count as a password.
        EXPECT_EQ(login->edit_password->displayText(), QString(c.password.size(), '*'));
        login->Close();
    }
    EXPECT_EQ(peer.connections(), 0);
}

TEST_F(NetworkWindows, EnterLogsInOnlyWhileTheOkButtonShows) {
    // A single refusal is queued. If the first Enter sent anything, it would use up this reply and
    // the connection count would no longer be 0.
    peer.thenLine("0#0#0#0#0#0#");
    ModalWatcher watcher;
    login->show();
    type(login->edit_user, "anna");
    type(login->edit_password, "   ");
    QTest::keyClick(login->edit_password, Qt::Key_Return);
    EXPECT_EQ(peer.connections(), 0);
    EXPECT_TRUE(watcher.texts.isEmpty());

    // The field now holds three blanks followed by "s3kret", yet the request must carry "s3kret"
    // alone.
    type(login->edit_password, "s3kret");
    QTest::keyClick(login->edit_password, Qt::Key_Return);
    ASSERT_EQ(peer.connections(), 1);
    EXPECT_EQ(peer.requestLines()[0], "LOG:anna#s3kret#lwa2_55#") << "the password is trimmed";
    EXPECT_EQ(watcher.texts, QStringList{asShown(kLoginRefused)});
    login->Close();
}

// Each way the login can stop: the learner is told, in the message window or a plain box,
// and stays in the window with the texts typed.
TEST_F(NetworkWindows, AStoppedLoginIsToldAndTheWindowStaysOpenWithItsTexts) {
    struct Case {
        const char* name;
        std::vector<PeerReply> replies;
        QString told;
    };
    // The replies are listed in the order of the requests. The first two cases end at the LOG
    // answer, the last two go on to the results: with a second field of 0 a table is uploaded,
    // with 1 it is downloaded.
    const Case cases[] = {
        {"refused", {{1, "0#0#0#0#0#0#\r\n", true}}, asShown(kLoginRefused)},
        {"no access", {{1, "2#0#0#0#0#0#\r\n", true}}, asShown(kNoAccess)},
        // A bad number is found once the results are in: here, a fresh table uploaded.
        {"bad answer",
         {{1, "1#0#x#0#1#1#\r\n", true}, {0, "", true}},
         QString::fromUtf8("Błąd podczas próby połączenia z serwerem. (id: ")},
        {"results not downloaded",
         {{1, "1#1#0#0#1#1#\r\n", true}, {1, "", false}},
         asShown(kResultsDownloadFailure)},
    };
    for (const Case& c : cases) {
        // Each case has its own server, so replies left over from one case cannot answer the next.
        // The client's port has to follow it, and the client disconnects before the server is
        // destroyed at the end of the round.
        ScriptedPeer server;
        ClassroomClient.Port = server.port();
        for (const PeerReply& reply : c.replies)
            server.then(reply);
        ModalWatcher watcher;
        login->show();
        type(login->edit_user, "anna");
        type(login->edit_password, "s3kret");
        click(login->btn_ok);
        ASSERT_EQ(watcher.texts.size(), 1) << c.name;
        // The start of the text is compared, because the bad-number message goes on after "(id: "
        // with the details of the error.
        EXPECT_TRUE(watcher.texts[0].startsWith(c.told))
            << c.name << ": " << watcher.texts[0].toStdString();
        // The learner can correct the entry and press OK again, so the window, both texts and the
        // button must all be left as they were.
        EXPECT_TRUE(login->isVisible()) << c.name;
        EXPECT_FALSE(login->LoggedIn) << c.name;
        EXPECT_EQ(login->edit_user->text(), "anna") << c.name;
        EXPECT_EQ(login->edit_password->text(), "s3kret") << c.name;
        EXPECT_TRUE(login->btn_ok->isVisible()) << c.name;
        login->Close();
        ClassroomClient.Disconnect();
    }
}

TEST_F(NetworkWindows, ASuccessfulLoginEndsWithOkAndLeavesThePasswordNowhere) {
    // The server's table has two records. The lesson refers to record 1 and to open exercise 2001,
    // which has no record yet, so the login adds one as number 3.
    TCW_Info first;
    first.Key = "tek_1";
    first.Type = 1;
    first.Score = 80;
    TCW_Info second;
    second.Key = "tek_2";
    second.Type = 2;
    TLessonRecord lesson;
    lesson.LessonCode = "L1";
    lesson.LessonName = "Lekcja";
    lesson.ExerciseCount = 2;
    lesson.ExerciseRefs[0] = 1;
    lesson.ExerciseRefs[1] = 2001;
    lesson.ExerciseNames[1] = "Otwarte";
    TAssignmentRecord assignment;
    assignment.LessonNumber = 1;
    assignment.AvailableAtOnce = true;
    assignment.AvailableUntil = 1e6;

    // Four replies for LOG, GCW, GUI and GIL. The user record is all zero bytes, and the last
    // reply holds one lesson and one assignment, each behind its count.
    peer.thenLine("1#1#0#0#1#1#");
    peer.then({1, EncodeCW_Info(first) + EncodeCW_Info(second), true});
    peer.then({1, std::string(kUserRecordSize, '\0'), true});
    peer.then({1,
               EncodeCount(1) + EncodeLessonRecord(lesson) + EncodeCount(1) +
                   EncodeAssignmentRecord(assignment),
               true});
    ModalWatcher watcher;
    whenShown(login.get(), [this] {
        type(login->edit_user, "  anna  ");
        type(login->edit_password, "s3kret!");
        // Key_Enter is the key on the number pad; other tests press Key_Return, and both must log
        // in.
        QTest::keyClick(login->edit_password, Qt::Key_Enter);
    });
    const int result = login->ShowModal();

    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(login->LoggedIn);
    EXPECT_FALSE(login->EndProgram);
    EXPECT_FALSE(login->LocalChosen);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join('|').toStdString();
    const std::string fields = "anna#s3kret!#lwa2_55#";
    EXPECT_EQ(peer.requestLines(), (std::vector<std::string>{"LOG:" + fields, "GCW:" + fields,
                                                             "GUI:" + fields, "GIL:" + fields}));
    EXPECT_EQ(Classroom.UserName, "anna");
    EXPECT_EQ(G.RunMode, kNetworkMode);
    EXPECT_EQ(G.LearnerDir, course.dir() + "0_tmp\\");
    ASSERT_EQ(Classroom.ServerLessons.size(), 1u);
    EXPECT_EQ(Classroom.ServerLessons[0].ExerciseRefs[1], 3) << "the open exercise's record";
    // Two downloaded records and the one added for the open exercise make three.
    EXPECT_EQ(course.read("0_tmp/lwa2_55").size(), 3 * kCW_InfoSize);
    EXPECT_EQ(login->edit_password->text(), "") << "the closed window keeps no password";
    // The search is for "s3kret", the beginning of the password typed, so a copy cut short before
    // the "!" would be found as well. It runs over the whole course folder, with the saved results
    // in it.
    EXPECT_TRUE(filesHolding("s3kret").isEmpty()) << filesHolding("s3kret").join(' ').toStdString();
}

TEST_F(NetworkWindows, LocalWorkIsOfferedOnlyWhenTheAddressFileAllowsIt) {
    for (const bool allowed : {false, true}) {
        Classroom.LocalAllowed = allowed;
        // Starts as the wrong answer, so the check below fails if the actions did not run.
        bool offered = !allowed;
        whenShown(login.get(), [&] {
            offered = login->img_lokalna->isVisible();
            // Either click closes the window, which ShowModal needs in order to return. Both ways
            // give mrCancel, so a caller has to look at LocalChosen and EndProgram to tell local
            // work from leaving the program.
            if (offered) {
                click(login->img_lokalna);
            } else {
                click(login->btn_anuluj);
            }
        });
        const int result = login->ShowModal();
        EXPECT_EQ(offered, allowed);
        EXPECT_EQ(result, mrCancel);
        EXPECT_FALSE(login->LoggedIn);
        EXPECT_EQ(login->LocalChosen, allowed);
        EXPECT_EQ(login->EndProgram, !allowed) << "the cancel button ends the program";
    }
    EXPECT_EQ(peer.connections(), 0);
}

TEST_F(NetworkWindows, HelpIsToldInTheMessageWindowAndTheLoginGoesOn) {
    ModalWatcher watcher;
    bool stillOpen = false;
    whenShown(login.get(), [&] {
        type(login->edit_user, "anna");
        click(login->img_pomoc);
        // Read once the click has returned, when the help message has already come and gone.
        stillOpen = login->isVisible();
        click(login->btn_anuluj);
    });
    login->ShowModal();
    EXPECT_EQ(watcher.texts,
              QStringList{QString::fromUtf8("Jeśli zapomniałeś swojej nazwy użytkownika lub hasło, "
                                            "to zwróć się do administratora lub nauczyciela.")});
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(login->EndProgram);
}

// ---- The password change ----------------------------------------------------------------------

TEST_F(NetworkWindows, ThePasswordChangeChecksEachFieldInOrderBeforeAskingTheServer) {
    struct Case {
        QString user, password, new1, new2;
        const char* told;
    };
    // The rows go field by field: the first leaves all four empty and must be told about the user
    // name alone. Blank fields count as empty, but the two new passwords are compared exactly, so
    // "Nowe" and "nowe " with a blank at its end both differ from "nowe".
    const Case cases[] = {
        {"", "", "", "", "Nie podano nazwy użytkownika!"},
        {"  ", "stare", "nowe", "nowe", "Nie podano nazwy użytkownika!"},
        {"anna", " ", "", "", "Nie podano hasła!"},
        {"anna", "stare", "  ", "nowe", "Nie podano nowego hasła!"},
        {"anna", "stare", "nowe", "", "Nie podano nie powtorzono nowego hasła!"},
        {"anna", "stare", "nowe", "Nowe", "Źle powtórzono nowe hasło!"},
        {"anna", "stare", "nowe", "nowe ", "Źle powtórzono nowe hasło!"},
    };
    for (const Case& c : cases) {
        // A new watcher for each row, so its texts hold one message, the one for this row.
        ModalWatcher watcher;
        change->show();
        type(change->edit_user, c.user);
        type(change->edit_password, c.password);
        type(change->edit_new_password1, c.new1);
        type(change->edit_new_password2, c.new2);
        click(change->button1);
        EXPECT_EQ(watcher.texts, QStringList{QString::fromUtf8(c.told)})
            << c.user.toStdString() << "/" << c.password.toStdString() << "/"
            << c.new1.toStdString() << "/" << c.new2.toStdString();
        EXPECT_TRUE(change->isVisible());
        change->Close();
    }
    EXPECT_EQ(peer.connections(), 0);
}

// Opened from the login window; the texts go out exactly as typed, "#" and blanks included,
// and the learner of the session is left as it was.
TEST_F(NetworkWindows, ThePasswordChangeSendsTheTextsAsTypedAndTellsTheAnswer) {
    struct Case {
        std::string answer;
        QString told;
    };
    const Case cases[] = {{"TRUE", QString::fromUtf8("Hasło zostało zmienione!")},
                          {"FALSE", asShown(kPasswordRefused)}};
    for (const Case& c : cases) {
        // The server is new for each answer, so its request lines hold the one command of this
        // round.
        ScriptedPeer server;
        ClassroomClient.Port = server.port();
        server.thenLine(c.answer);
        // Another learner is set as the one of the session. The change is asked for "anna", and
        // these two values must come out untouched.
        Classroom.UserName = "ola";
        Classroom.UserPassword = "pierwsze";
        ModalWatcher watcher;
        bool changeClosed = false;
        QString passwordsLeft = "?";
        // The change window opens from the login window, so one modal loop runs inside another.
        // The inner actions are queued before the click that opens it, and that click returns once
        // the change window has closed.
        whenShown(login.get(), [&] {
            whenShown(change.get(), [&] {
                type(change->edit_user, " anna ");
                type(change->edit_password, "st#are ");
                type(change->edit_new_password1, "no#we");
                type(change->edit_new_password2, "no#we");
                click(change->button1);
                changeClosed = !change->isVisible();
                if (!changeClosed) change->Close();
            });
            click(login->img_zmienhaslo);
            // The fields are read after the change window has closed but while the login window is
            // still open. The three texts are joined, so one of them left filled is enough to fail
            // the check.
            passwordsLeft = change->edit_password->text() + change->edit_new_password1->text() +
                            change->edit_new_password2->text();
            click(login->btn_anuluj);
        });
        login->ShowModal();
        // " anna ", "st#are " and "no#we" are each followed by "#", with nothing trimmed or
        // escaped. The login differs here: it trims the name and password.
        EXPECT_EQ(server.requestLines(), std::vector<std::string>{"CHP: anna #st#are #no#we#"});
        EXPECT_EQ(watcher.texts, QStringList{c.told});
        EXPECT_TRUE(changeClosed) << c.answer;
        EXPECT_EQ(passwordsLeft, "") << "the closed window keeps no password";
        EXPECT_EQ(Classroom.UserName, "ola");
        EXPECT_EQ(Classroom.UserPassword, "pierwsze");
    }
}

// ---- The log-out window -----------------------------------------------------------------------

TEST_F(NetworkWindows, TheLogOutWindowTellsTheChoiceByItsTag) {
    Classroom.UserName = "\xA3ukasz"; // Łukasz in Windows-1250
    enum class Press { Ok, Close, Escape };
    struct Case {
        int selected;
        Press press;
        int tag;
    };
    // With OK the tag is the selected index plus 1: index 0 gives 1 and index 1 gives 2. The close
    // button and Escape give 0 even with the second item selected.
    const Case cases[] = {
        {1, Press::Ok, 2}, {0, Press::Ok, 1}, {1, Press::Close, 0}, {1, Press::Escape, 0}};
    for (const Case& c : cases) {
        QStringList items;
        // The same window is shown four times. It has to open with index 0 again, although the
        // round before may have left another item selected.
        int selectedAtShowing = -1;
        whenShown(logout.get(), [&] {
            for (int i = 0; i < logout->ComboBox1->count(); ++i)
                items << logout->ComboBox1->itemText(i);
            selectedAtShowing = logout->ComboBox1->currentIndex();
            logout->ComboBox1->setCurrentIndex(c.selected);
            if (c.press == Press::Ok) click(logout->B_OK);
            if (c.press == Press::Close) click(logout->B_Zamknij);
            if (c.press == Press::Escape) QTest::keyClick(logout->ComboBox1, Qt::Key_Escape);
        });
        logout->ShowModal();
        EXPECT_EQ(items, (QStringList{"Zamknij program", QString::fromUtf8("Wyloguj: Łukasz")}));
        EXPECT_EQ(selectedAtShowing, 0);
        EXPECT_EQ(logout->Tag, c.tag) << "selected " << c.selected;
        EXPECT_FALSE(logout->isVisible());
    }
    EXPECT_EQ(peer.connections(), 0) << "a log-out sends nothing";
}

// ---- All three --------------------------------------------------------------------------------

TEST_F(NetworkWindows, EachWindowLoadsItsBackgroundFromTheFirstLanguageFolderAtEveryShowing) {
    G.LangDir = "Lang_r\\1\\"; // the pictures are only in folder 0
    struct Case {
        TForm* window;
        TImage* background;
        std::string file;
        QSize size;
    };
    const Case cases[] = {
        {login.get(), login->Image1, "net_logowanie.bmp", {380, 200}},
        {change.get(), change->Image1, "net_zmiana.bmp", {380, 250}},
        {logout.get(), logout->Image1, "net_koniec.bmp", {380, 140}},
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const Case& c : cases) {
        // The picture file is rewritten in a second colour between two showings of the same
        // window. A window that kept its first picture would still be red in the second round.
        for (const QColor colour : {QColor(Qt::darkRed), QColor(Qt::darkGreen)}) {
            course.writePicture("Lang_r/0/gfx_r/" + c.file, c.size.width(), c.size.height(),
                                colour);
            c.window->show();
            // The point (200, 120) lies inside all three pictures, the lowest of which is 140
            // high.
            EXPECT_EQ(c.background->Picture().pixelColor(200, 120), colour) << c.file;
            EXPECT_EQ(c.window->size(), c.size) << c.file;
            // QRect::center rounds to whole pixels, so the two centres may be a pixel apart in
            // each direction; a sum of 2 is allowed.
            EXPECT_LE((c.window->geometry().center() - screen.center()).manhattanLength(), 2)
                << c.file << " is centred";
            c.window->Close();
            EXPECT_TRUE(c.background->Picture().isNull()) << c.file << " released at closing";
        }
    }
}

#ifdef VANDOREL_DEMO_COURSE
// The demo course draws the fields of the windows: the edits must lie on their white inside.
TEST_F(NetworkWindows, ScreenshotsOfTheThreeWindowsOnTheDemoCourse) {
    const std::string demo = std::string(VANDOREL_DEMO_COURSE) + "/";
    if (!QFile::exists(QString::fromStdString(demo + "Lang_r/0/gfx_r/net_logowanie.bmp")))
        GTEST_SKIP() << "no demo course at " << demo;
    // SetUp loaded everything from the fixture's course. After the folder changes, the path cache
    // is cleared and the texts and button pictures are loaded again, in that order, so nothing
    // from the old folder is used.
    G.ProgramDir = demo;
    G.LangDir = "Lang_r\\0\\";
    ClearPathCache();
    LoadInterfaceTexts();
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    const QString shots = QStringLiteral(VANDOREL_SCREENSHOTS);
    QDir().mkpath(shots);
    const auto shoot = [&](QWidget* window, const char* name) {
        // Pending events are handled first, so that the window is laid out and painted before it
        // is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(shots + "/" + name)) << name;
    };
    // Tells whether each pixel under the edit is pure white in the background picture. The edit's
    // geometry is used directly as picture coordinates, which holds while the picture starts at
    // the window's top left corner.
    const auto onDrawnField = [](const TImage* background, const QLineEdit* edit) {
        const QImage picture = background->Picture();
        const QRect r = edit->geometry();
        // bottom() and right() of a QRect are the last pixels inside it, so the loops include
        // them: top 10 and height 20 run from 10 to 29.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (picture.pixelColor(x, y) != Qt::white) return false;
        return true;
    };

    // Set before the login window is shown, so that the control for local work is in the picture
    // too.
    Classroom.LocalAllowed = true;
    login->show();
    type(login->edit_user, "anna.nowak");
    type(login->edit_password, "s3kret");
    for (const QLineEdit* edit : {login->edit_user, login->edit_password})
        EXPECT_TRUE(onDrawnField(login->Image1, edit)) << edit->objectName().toStdString();
    shoot(login.get(), "net_login.png");
    login->Close();

    change->show();
    type(change->edit_user, "anna.nowak");
    type(change->edit_password, "s3kret");
    type(change->edit_new_password1, "nowe");
    type(change->edit_new_password2, "nowe");
    // All four edits are checked with text in them, before the window is grabbed and closed;
    // closing releases the background picture.
    for (const QLineEdit* edit : {change->edit_user, change->edit_password,
                                  change->edit_new_password1, change->edit_new_password2})
        EXPECT_TRUE(onDrawnField(change->Image1, edit));
    shoot(change.get(), "net_password.png");
    change->Close();

    // The log-out window puts this name into its list, so it is set before the window is shown.
    Classroom.UserName = "anna.nowak";
    logout->show();
    shoot(logout.get(), "net_logout.png");
    logout->Close();
}
#endif

} // namespace
