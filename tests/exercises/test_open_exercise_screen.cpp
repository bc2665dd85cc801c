// The open-exercise screen on exercises of its own: the places of the picture and the task, the
// task's words painted, an exercise the class server left in the learner's folder, the files
// that are missing, the draft written as the learner types and brought back, sending to a
// scripted class server (the exact request, a refusal, a connection that fails), local work
// that sends nothing, closing; and both exercises of the English demo course with screenshots.

#include "base/globals.h"
#include "base/windows.h"
#include "controls/holder.h"
#include "controls/paint_box.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "exercises/open_exercise_screen.h"
#include "lessons/dispatcher.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/fixture_learner.h"
#include "support/modal_watcher.h"
#include "support/scripted_peer.h"
#include "users/classroom.h"
#include "users/classroom_client.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// One flat colour fills the fixture picture, so a single pixel of a screenshot tells whether the
// picture was painted there.
const QColor kPictureColour(30, 140, 60);

// Port 0 lets the system pick a free port. Its number is read while the server still listens,
// since serverPort() gives 0 after close(). With the listener gone, a connection to that port
// fails.
quint16 ClosedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The picture is a bare file name; the fixture puts the file itself in Otwarte_r. The identifier
// is what draft names and requests carry, not the place in the list.
TOtwarte Exercise(int identifier, const std::string& picture, const std::string& task) {
    TOtwarte exercise;
    exercise.Identifier = identifier;
    exercise.Picture = picture;
    exercise.Task = task;
    return exercise;
}

// Pixels of the rectangle (in the image) darker than any part of the drawn background.
int DarkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    // bottom() and right() of a QRect are its last pixels, so both loops include them: a box with
    // top 32 and height 16 covers rows 32 to 47. The rectangle must lie inside the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 110) ++dark;
    return dark;
}

// Opens the real screen against a temporary course and a scripted server. The program's state is
// global, so SetUp builds it from scratch and TearDown puts it back; a test that changes another
// global must see that it is reset there too.
class OpenScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ResetLesson();
        ClearPathCache();
        Classroom = {};
        UseFixtureLearner(course);
        G.WindowCaption = "Kurs";
        G.Edition = 1;
        course.writePicture("Otwarte_r/park.bmp", 200, 150, kPictureColour);
        // Cleared again now that the picture exists, so its path is looked up afresh.
        ClearPathCache();
        // OpenLocal counts places from 1: 1 opens exercise 101 with a picture and a task, 2 opens
        // 102 with a task alone. An exercise a test appends becomes number 3.
        Course._otwarte = {Exercise(101, "park.bmp", "Look at the picture. <BR> Write about it."),
                           Exercise(102, "", "Write an e-mail to a friend.")};
        // This name begins the second line of each request the sending tests expect, as in
        // "Park#Big<BR>".
        Lesson.CurrentStoredName = "Park";

        // The holder gets its button pictures before the screen is built, and TearDown destroys
        // the two in the reverse order.
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        screen = std::make_unique<TOtwarteForm>();
        // Short limits keep a failed connection from holding up the run; TearDown restores 10000
        // and 30000, as the client outlives the test.
        ClassroomClient.ConnectTimeoutMs = 3000;
        ClassroomClient.ReadTimeoutMs = 3000;
    }

    // A test may end with the screen still open, so it is hidden and destroyed first, while the
    // globals it was opened with still stand. The path cache goes last, because the fixture's
    // folder disappears with its member after this.
    void TearDown() override {
        if (screen->isVisible()) screen->hide();
        screen.reset();
        holder.reset();
        ClassroomClient.Disconnect();
        ClassroomClient.Host.clear();
        ClassroomClient.Port = kClassroomPort;
        ClassroomClient.ConnectTimeoutMs = 10000;
        ClassroomClient.ReadTimeoutMs = 30000;
        Classroom = {};
        Course._otwarte.clear();
        ResetLesson();
        ResetGlobals();
        ClearPathCache();
    }

    // For tests that need the screen open and ready. Keys need an active window, and the events
    // still waiting are handled before any pixels are compared. Tests that expect the screen to
    // stay closed call screen->OpenLocal themselves. A failed ASSERT leaves this helper, not the
    // test that called it.
    void OpenLocal(int n) {
        screen->OpenLocal(n);
        ASSERT_TRUE(screen->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QApplication::processEvents();
    }

    // A learner of the class server, working in the shared folder.
    void UseClassServer() {
        // Call this before opening an exercise: the run mode, the folder and the user's name
        // together decide where the draft goes and what it is called.
        G.RunMode = kNetworkMode;
        G.LearnerDir = G.ProgramDir + "0_tmp\\";
        // The folder must exist before the first key, or the draft cannot be written.
        MakeFolder(G.LearnerDir);
        Classroom.UserName = "user";
        Classroom.UserPassword = "pass";
        ClassroomClient.Host = "127.0.0.1";
        ClassroomClient.Port = peer.port();
    }

    // Each character as a key of its own, Polish and French letters too.
    void Type(const char* utf8) {
        // The letter travels as the event's text with no key code, so letters outside ASCII need
        // no key of their own. The loop takes UTF-16 units, which is one per letter for the texts
        // used here.
        for (const QChar c : QString::fromUtf8(utf8))
            for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
                QTest::sendKeyEvent(action, screen->Memo1, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
    }
    // Return starts a new line in the memo; the draft keeps it as "\n" and a request turns it into
    // "<BR>".
    void NewLine() { QTest::keyClick(screen->Memo1, Qt::Key_Return); }

    bool LearnerFileExists(const std::string& name) const {
        return QFile::exists(ResolvePath(G.LearnerDir + name));
    }
    // The bytes come back unchanged, without any line-end conversion. A file that cannot be opened
    // gives "<missing>", which a failed comparison shows plainly and which differs from an empty
    // draft.
    std::string LearnerFile(const std::string& name) const {
        QFile file(ResolvePath(G.LearnerDir + name));
        if (!file.open(QIODevice::ReadOnly)) return "<missing>";
        return file.readAll().toStdString();
    }

    // The course is declared first and so destroyed last, after all that may use its files. The
    // two windows are pointers because they can be made only once SetUp has prepared the globals.
    FixtureCourse course;
    ScriptedPeer peer;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TOtwarteForm> screen;
};

// ---- Layout and painting ----------------------------------------------------------------------

TEST_F(OpenScreen, APictureStandsBesideTheTaskAndATaskAloneTakesTheWideBox) {
    EXPECT_EQ(Windows.OtwarteForm, screen.get());
    OpenLocal(1);
    EXPECT_EQ(screen->size(), QSize(800, 600));
    EXPECT_TRUE(screen->img_picture->isVisible());
    EXPECT_EQ(screen->img_picture->geometry(), QRect(20, 32, 293, 225));
    EXPECT_EQ(screen->img_picture->Picture().size(), QSize(200, 150));
    EXPECT_TRUE(screen->pb->isVisible());
    // The two boxes together span what the task gets alone: 328 + 309 = 637, and the wide box
    // below starts at 20 and is 617 wide, which also ends at 637.
    EXPECT_EQ(screen->pb->geometry(), QRect(328, 32, 309, 225));
    EXPECT_FALSE(screen->btn_up->isVisible());
    EXPECT_FALSE(screen->btn_dn->isVisible());
    EXPECT_EQ(screen->Memo1->geometry(), QRect(20, 272, 665, 281));
    EXPECT_EQ(screen->btn_ok->geometry(), QRect(720, 352, 61, 33));

    // The picture is centred in its box.
    const QImage shot = screen->grab().toImage();
    EXPECT_EQ(shot.pixelColor(20 + 293 / 2, 32 + 225 / 2), kPictureColour);
    // The margins are (293 - 200) / 2 = 46 and (225 - 150) / 2 = 37 in whole numbers, so this is
    // the picture's top left corner, and a point two pixels further left is background.
    EXPECT_EQ(shot.pixelColor(20 + 46, 32 + 37), kPictureColour);
    EXPECT_NE(shot.pixelColor(20 + 44, 32 + 37), kPictureColour);
    EXPECT_NE(shot.pixelColor(22, 34), kPictureColour);

    // Opened again without closing: the layout of the first exercise must not linger.
    OpenLocal(2);
    EXPECT_FALSE(screen->img_picture->isVisible());
    EXPECT_TRUE(screen->pb->isVisible());
    EXPECT_EQ(screen->pb->geometry(), QRect(20, 32, 617, 225));
}

TEST_F(OpenScreen, AnExerciseWithAPictureAndNoTaskShowsThePictureAlone) {
    // A task of blanks alone counts as no task, so the picture's box widens to the 665 of the
    // memo.
    Course._otwarte.push_back(Exercise(103, "park.bmp", "  "));
    OpenLocal(3);
    EXPECT_TRUE(screen->img_picture->isVisible());
    EXPECT_EQ(screen->img_picture->geometry(), QRect(20, 32, 665, 225));
    EXPECT_FALSE(screen->pb->isVisible());
    EXPECT_FALSE(screen->btn_dn->isVisible());
}

TEST_F(OpenScreen, TheTaskIsPaintedWordByWordWithItsLineBreaks) {
    OpenLocal(1);
    const QImage shot = screen->grab().toImage();
    const QRect box = screen->pb->geometry();
    // A line of the task is 16 pixels high, so line(1) starts 16 below the top of the box. The
    // box's geometry serves directly as image coordinates, one image pixel to one widget pixel.
    const auto line = [&](int n) { return QRect(box.left(), box.top() + 16 * n, box.width(), 16); };
    // "Look at the picture." on line 1, "Write about it." on line 2 from its left edge,
    // nothing below.
    EXPECT_GT(DarkPixels(shot, line(0)), 40);
    EXPECT_GT(DarkPixels(shot, line(1)), 40);
    EXPECT_GT(DarkPixels(shot, QRect(box.left(), box.top() + 16, 10, 16)), 0);
    EXPECT_EQ(DarkPixels(shot, QRect(box.left(), box.top() + 32, box.width(), box.height() - 32)),
              0);
    // Four words before the break and three after it; "<BR>" itself is no word. Places are
    // relative to the paint box, so the first word after the break stands at 0, 16.
    ASSERT_EQ(screen->TaskLayout().Words.size(), 7u);
    EXPECT_EQ(screen->TaskLayout().Words[4].Text, "Write");
    EXPECT_EQ(screen->TaskLayout().Words[4].X, 0);
    EXPECT_EQ(screen->TaskLayout().Words[4].Y, 16);
}

TEST_F(OpenScreen, ATaskTallerThanItsBoxShowsTheDownArrow) {
    // 21 lines of 16 pixels need 336, and the box is 225 high. The up arrow stays hidden because
    // the text opens at its top.
    std::string task = "Line";
    for (int k = 0; k < 20; ++k)
        task += " <BR> Line";
    Course._otwarte.push_back(Exercise(104, "", task));
    OpenLocal(3);
    EXPECT_TRUE(screen->btn_dn->isVisible());
    EXPECT_FALSE(screen->btn_up->isVisible());
    OpenLocal(2);
    EXPECT_FALSE(screen->btn_dn->isVisible());
}

// ---- An exercise the class server left --------------------------------------------------------

TEST_F(OpenScreen, AServerHeldExerciseComesFromTheLearnersFolder) {
    // The file holds the number, the name, the picture after "IMG:", and then the task, one line
    // of the file to one line of the screen. Folder 1 is the learner's folder here, and the
    // picture lies beside the text, not in Otwarte_r.
    course.write("1/otwarte.txt",
                 {"2004", "Szkola", "IMG:szkola.bmp", "Describe your school.", "Five sentences."});
    course.writePicture("1/szkola.bmp", 100, 80, QColor(200, 40, 40));
    ClearPathCache();
    ModalWatcher watcher;
    screen->OpenFromServer(2004);
    ASSERT_TRUE(screen->isVisible());
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("|").toStdString();
    EXPECT_EQ(screen->State.Identifier(), "2004");
    EXPECT_EQ(screen->img_picture->Picture().size(), QSize(100, 80));
    EXPECT_TRUE(screen->img_picture->isVisible());
    EXPECT_TRUE(screen->pb->isVisible());
    EXPECT_FALSE(screen->btn_up->isVisible());
    const TTaskLayout& layout = screen->TaskLayout();
    ASSERT_EQ(layout.Words.size(), 5u);
    EXPECT_EQ(layout.Words[3].Text, "Five");
    EXPECT_EQ(layout.Words[3].X, 0);
    EXPECT_EQ(layout.Words[3].Y, 16);
}

// ---- Missing files ----------------------------------------------------------------------------

TEST_F(OpenScreen, MissingFilesAreNamedToTheLearner) {
    course.remove("Otwarte_r/park.bmp");
    ClearPathCache();
    // The watcher must stand before any call that may show a message, since a modal box would hold
    // the test. Its texts add up over the whole test, hence the sizes 1, 2 and 3 below.
    ModalWatcher watcher;
    screen->OpenLocal(1); // the screen opens without its picture
    EXPECT_TRUE(screen->isVisible());
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains(QStringLiteral("park.bmp")))
        << watcher.texts[0].toStdString();
    EXPECT_TRUE(screen->img_picture->Picture().isNull());
    // Closed first, so that a hidden screen after the next call means it did not open.
    screen->Close();

    // No otwarte.txt from the server: the screen does not open.
    screen->OpenFromServer(2004);
    EXPECT_FALSE(screen->isVisible());
    ASSERT_EQ(watcher.texts.size(), 2);
    EXPECT_TRUE(watcher.texts[1].contains(QStringLiteral("otwarte.txt")))
        << watcher.texts[1].toStdString();

    // Nor for an exercise the course does not have.
    screen->OpenLocal(7);
    EXPECT_FALSE(screen->isVisible());
    ASSERT_EQ(watcher.texts.size(), 3);
    EXPECT_TRUE(watcher.texts[2].contains(QStringLiteral("7"))) << watcher.texts[2].toStdString();
}

// ---- Drafts -----------------------------------------------------------------------------------

TEST_F(OpenScreen, TheAnswerIsKeptAsADraftAndComesBackWithItsExercise) {
    OpenLocal(1);
    Type("A man is walking.");
    NewLine();
    Type("Dzieci się bawią.");
    const QString typed = QString::fromUtf8("A man is walking.\nDzieci się bawią.");
    EXPECT_EQ(screen->Memo1->toPlainText(), typed);
    EXPECT_EQ(LearnerFile("otw_101.szkic"), typed.toUtf8().toStdString());
    screen->Close();

    // Opening exercise 2 in between empties the memo, so the text seen when 1 is opened again must
    // come from its draft. Opening alone writes no draft.
    OpenLocal(2); // another exercise starts empty
    EXPECT_EQ(screen->Memo1->toPlainText(), QString());
    EXPECT_FALSE(LearnerFileExists("otw_102.szkic"));
    screen->Close();

    OpenLocal(1);
    EXPECT_EQ(screen->Memo1->toPlainText(), typed);
}

TEST_F(OpenScreen, ADraftThatCannotBeWrittenIsToldOnceAndTypingGoesOn) {
    // Three letters give three occasions to save into a folder that does not exist, yet one
    // message is expected.
    G.LearnerDir = G.ProgramDir + "no such folder\\";
    ModalWatcher watcher;
    OpenLocal(2);
    Type("abc");
    EXPECT_EQ(screen->Memo1->toPlainText(), QStringLiteral("abc"));
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains(QStringLiteral("otw_102.szkic")))
        << watcher.texts[0].toStdString();
}

// ---- Sending ----------------------------------------------------------------------------------

TEST_F(OpenScreen, TheAnswerGoesToTheClassServerAndItsDraftGoesOnceTaken) {
    UseClassServer();
    // The reply is scripted before the click, because the whole exchange runs inside it: the
    // connection is checked right after mouseClick returns.
    peer.then({2, "TRUE\r\n", true});
    ModalWatcher watcher;
    OpenLocal(1);
    Type("line1");
    NewLine();
    Type("line2");
    // With a class server the user's name joins the draft's name, byte by byte: u is 75, s 73, e
    // 65, r 72. Local work uses plain otw_101.szkic.
    const std::string draft = "otw_101_75736572.szkic"; // "user" in hexadecimal
    ASSERT_TRUE(LearnerFileExists(draft));

    QTest::mouseClick(screen->btn_ok, Qt::LeftButton);
    ASSERT_EQ(peer.connections(), 1);
    // Fields end with "#", and each line of the answer ends with "<BR>", the last one too.
    EXPECT_EQ(peer.received()[0], "OTW:user#pass#lwa2_55#otw_101#\r\nPark#line1<BR>line2<BR>\r\n");
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("|").toStdString();
    EXPECT_FALSE(LearnerFileExists(draft));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->Memo1->toPlainText(), QStringLiteral("line1\nline2"));
}

TEST_F(OpenScreen, ARefusedOrFailedSendKeepsTheAnswerAndItsDraft) {
    UseClassServer();
    peer.then({2, "FALSE\r\n", true});
    ModalWatcher watcher;
    OpenLocal(2);
    Type("My answer");
    const std::string draft = "otw_102_75736572.szkic";

    QTest::mouseClick(screen->btn_ok, Qt::LeftButton);
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_EQ(watcher.texts[0], QString::fromUtf8("Wysłanie rekordu CW_Info nie powiodło się."));
    EXPECT_EQ(screen->Memo1->toPlainText(), QStringLiteral("My answer"));
    EXPECT_EQ(LearnerFile(draft), "My answer");

    // The second click meets no listener at all, a failure of the connection rather than a
    // refusal. The middle of its message depends on the system, so the test compares just the
    // beginning and the end.
    ClassroomClient.Port = ClosedPort();
    QTest::mouseClick(screen->btn_ok, Qt::LeftButton);
    ASSERT_EQ(watcher.texts.size(), 2);
    EXPECT_TRUE(watcher.texts[1].startsWith(QString::fromUtf8("Błąd serwera: ")))
        << watcher.texts[1].toStdString();
    EXPECT_TRUE(watcher.texts[1].endsWith(QString::fromUtf8(" - skontaktuj się z administratorem")))
        << watcher.texts[1].toStdString();
    EXPECT_EQ(LearnerFile(draft), "My answer");
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(OpenScreen, AServerHeldExerciseIsSentUnderItsOwnNumber) {
    UseClassServer();
    // UseClassServer has moved the learner's folder to 0_tmp, so the file goes there. "IMG:" with
    // no name after it means no picture.
    course.write("0_tmp/otwarte.txt", {"2004", "Szkola", "IMG:", "Describe your school."});
    ClearPathCache();
    peer.then({2, "TRUE\r\n", true});
    screen->OpenFromServer(2004);
    ASSERT_TRUE(screen->isVisible());
    Type("Big");
    QTest::mouseClick(screen->btn_ok, Qt::LeftButton);
    ASSERT_EQ(peer.connections(), 1);
    // The number is the server's, but the name is still the lesson's stored "Park", not the
    // "Szkola" of the file.
    EXPECT_EQ(peer.received()[0], "OTW:user#pass#lwa2_55#otw_2004#\r\nPark#Big<BR>\r\n");
}

TEST_F(OpenScreen, TheFrenchEditionSendsTheAnswerInItsOwnCodePage) {
    UseClassServer();
    G.Edition = 3;
    peer.then({2, "TRUE\r\n", true});
    OpenLocal(2);
    Type("À côté");
    QTest::mouseClick(screen->btn_ok, Qt::LeftButton);
    ASSERT_EQ(peer.connections(), 1);
    // Each accented letter is one byte (C0, F4, E9), where UTF-8 would take two. The blank, the
    // "t" and the "<" that follow end the hexadecimal escapes in this literal.
    EXPECT_EQ(peer.received()[0], "OTW:user#pass#lwa2_55#otw_102#\r\nPark#\xC0 c\xF4t\xE9<BR>\r\n");
}

TEST_F(OpenScreen, LocalWorkSendsNothingAndSaysThereIsNoClassServer) {
    // A reachable server with a reply ready: no connection then shows that the run mode decides,
    // not a missing address.
    ClassroomClient.Host = "127.0.0.1";
    ClassroomClient.Port = peer.port();
    peer.then({2, "TRUE\r\n", true});
    ModalWatcher watcher;
    OpenLocal(1);
    Type("Kept");
    QTest::mouseClick(screen->btn_ok, Qt::LeftButton);
    EXPECT_EQ(peer.connections(), 0);
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_EQ(watcher.texts[0],
              QString::fromUtf8("Błąd serwera: brak serwera klasy — program pracuje lokalnie - "
                                "skontaktuj się z administratorem"));
    EXPECT_EQ(LearnerFile("otw_101.szkic"), "Kept");
    EXPECT_EQ(screen->Memo1->toPlainText(), QStringLiteral("Kept"));
}

// ---- Closing ----------------------------------------------------------------------------------

TEST_F(OpenScreen, EscapeAndTheCloseButtonCloseTheScreen) {
    OpenLocal(1);
    // The key goes to the memo, where the learner types, so Escape must work from inside the text.
    QTest::keyClick(screen->Memo1, Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    OpenLocal(1);
    QTest::mouseClick(screen->btn_exit, Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
}

// ---- On the demo course, with screenshots -----------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(OpenScreen, ScreenshotsOfBothExercisesOfTheDemoCourse) {
    const std::string demo = std::string(VANDOREL_DEMO_COURSE) + "/";
    if (!QFile::exists(QString::fromStdString(demo + "otwarte.txt")))
        GTEST_SKIP() << "no demo course at " << demo;
    // The demo's folders replace the fixture's before anything is loaded; the cleared cache, the
    // button pictures and the exercise list below all depend on them.
    G.ProgramDir = demo;
    G.MediaDir = demo + "cd\\";
    G.LangDir = "Lang_r\\0\\";
    ClearPathCache();
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    LoadOpenExercises();
    ASSERT_GE(Course._otwarte.size(), 2u);
    const QString shots = QStringLiteral(VANDOREL_SCREENSHOTS);
    QDir().mkpath(shots);
    ModalWatcher watcher;

    OpenLocal(1);
    EXPECT_FALSE(screen->img_picture->Picture().isNull());
    Type("A man is walking his dog.");
    NewLine();
    Type("Two children are playing football.");
    // Lets the typed text be painted before the picture is taken.
    QApplication::processEvents();
    const QImage picture = screen->grab().toImage();
    EXPECT_TRUE(picture.save(shots + "/open_exercise_picture.png"));
    EXPECT_GT(DarkPixels(picture, screen->pb->geometry()), 200);

    OpenLocal(2);
    EXPECT_FALSE(screen->img_picture->isVisible());
    QApplication::processEvents();
    const QImage text = screen->grab().toImage();
    EXPECT_TRUE(text.save(shots + "/open_exercise_text.png"));
    EXPECT_GT(DarkPixels(text, screen->pb->geometry()), 200);
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("|").toStdString();
    screen->Close();
}
#endif

} // namespace
