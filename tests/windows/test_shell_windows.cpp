/*
 * Drives the message window and the exit confirmation with simulated keys and clicks, and checks
 * what they show, how they close and what answer they leave. ShowMessage and ShowModal return only
 * once the window has closed, so a test first arms whenShown, whose timer then fires inside the
 * modal loop, looks at the window and closes it. Findings come back through local flags captured
 * by reference and are checked after the modal call returns.
 */
#include "base/globals.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/printers.h"
#include "windows/shell_windows.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The holder with its button pictures and the two shell windows, on a fixture interface.
class ShellWindows : public ::testing::Test {
protected:
    // The order matters: globals and cached paths left by an earlier test are dropped first, then
    // the fixture folder is written and named in G, and the button pictures are loaded from it
    // before the two windows are built.
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        course.writeInterface(0);
        G.ProgramDir = course.dir();
        G.WindowCaption = "Kurs";
        holder.LoadButtonPictures(G.ProgramDir, G.LangDir);
        form20 = std::make_unique<TForm20>();
        form24 = std::make_unique<TForm24>();
    }
    // The windows go before the globals they were built under are reset; holder and course, being
    // members, outlive both.
    void TearDown() override {
        form24.reset();
        form20.reset();
        ResetGlobals();
    }
    // Runs what while the modal window is up, once it shows.
    void whenShown(TForm* form, std::function<void()> what) {
        // The lambda copies form and what, since it runs after whenShown has returned. The timer
        // is stopped before what() runs, so an action that turns the event loop cannot start
        // itself again, and it is freed with deleteLater because this is its own signal handler.
        auto* poll = new QTimer();
        QObject::connect(poll, &QTimer::timeout, [=] {
            if (!form->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            what();
        });
        poll->start(5);
    }
    FixtureCourse course;
    TForm5 holder;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TForm24> form24;
};

} // namespace

TEST_F(ShellWindows, TheMessageWindowShowsTheTextAndClosesOnItsKeysAndButton) {
    EXPECT_EQ(form20->size(), QSize(440, 120));
    EXPECT_EQ(form20->Label1->geometry(), QRect(16, 39, 401, 78));
    // The button reaches from x = 413 to 446, past the window's width of 440; a click at (16, 16)
    // in it lands at x = 429, inside the window.
    EXPECT_EQ(form20->B_OK->geometry(), QRect(413, 2, 33, 33));
    EXPECT_EQ(form20->B_OK->toolTip(), QString::fromUtf8("Wyjście"));

    const std::function<void()> closers[] = {
        [&] { QTest::keyClick(form20.get(), Qt::Key_Escape); },
        [&] { QTest::keyClick(form20.get(), Qt::Key_Return); },
        [&] { QTest::mouseClick(form20->B_OK, Qt::LeftButton, {}, QPoint(16, 16)); },
    };
    for (const auto& close : closers) {
        bool sawTextAndBackground = false;
        whenShown(form20.get(), [&] {
            sawTextAndBackground =
                form20->Label1->text() == QString::fromUtf8("Brak pliku: a.wav.\nDruga linia") &&
                !form20->Image1->Picture().isNull();
            close();
        });
        // The message goes in as code page 1250 bytes with a bare \r between its lines; the label
        // must show Unicode text with \n instead.
        ShowMessage(ToCp1250(QString::fromUtf8("Brak pliku: a.wav.\rDruga linia")));
        EXPECT_TRUE(sawTextAndBackground);
        EXPECT_FALSE(form20->isVisible());
        EXPECT_TRUE(form20->Image1->Picture().isNull()) << "the background is released on closing";
    }
}

TEST_F(ShellWindows, EnterDoesNotCloseTheMessageWhileItsButtonIsHidden) {
    form20->B_OK->hide();
    bool stillOpen = false;
    whenShown(form20.get(), [&] {
        QTest::keyClick(form20.get(), Qt::Key_Return);
        stillOpen = form20->isVisible();
        QTest::keyClick(form20.get(), Qt::Key_Escape);
    });
    ShowMessage("x");
    EXPECT_TRUE(stillOpen);
}

TEST_F(ShellWindows, TheExitConfirmationAnswersYesWithItsOkButtonAndEnter) {
    EXPECT_EQ(form24->size(), QSize(300, 100));
    EXPECT_EQ(form24->B_OK->pos(), QPoint(118, 45));
    EXPECT_EQ(form24->B_Zamknij->pos(), QPoint(177, 45));
    struct Case {
        const char* how;
        std::function<void()> act;
        bool answer;
    };
    const Case cases[] = {
        {"yes", [&] { QTest::mouseClick(form24->B_OK, Qt::LeftButton, {}, QPoint(16, 16)); }, true},
        {"no", [&] { QTest::mouseClick(form24->B_Zamknij, Qt::LeftButton, {}, QPoint(16, 16)); },
         false},
        {"Esc", [&] { QTest::keyClick(form24.get(), Qt::Key_Escape); }, false},
        {"Enter", [&] { QTest::keyClick(form24.get(), Qt::Key_Return); }, true},
        {"keypad Enter", [&] { QTest::keyClick(form24.get(), Qt::Key_Enter, Qt::KeypadModifier); },
         true},
        {"another key",
         [&] {
             QTest::keyClick(form24.get(), Qt::Key_Space);
             QTest::keyClick(form24.get(), Qt::Key_Escape);
         },
         false},
    };
    for (const auto& c : cases) {
        // The answer starts as the opposite of the expected one, so a window that closes without
        // setting it fails: for "yes" it starts false and must end true.
        form24->ExitAnswer = !c.answer;
        bool stayedOpen = false;
        whenShown(form24.get(), [&] {
            c.act();
            // A window the act left open is closed without an answer, so the test goes on.
            stayedOpen = form24->isVisible();
            if (stayedOpen) form24->Close();
        });
        form24->ShowModal();
        EXPECT_FALSE(stayedOpen) << c.how;
        EXPECT_EQ(form24->ExitAnswer, c.answer) << c.how;
        EXPECT_FALSE(form24->isVisible()) << c.how;
    }
}

// The exit question on the demo course's pictures, kept in the build folder's screenshots
// (the test program's build folder lies two levels below the build's): in each language the
// question stands on a line of its own, clear of the title band above it and of the buttons
// at y = 45 below it.
TEST_F(ShellWindows, TheExitQuestionOnTheDemoCourseStandsClearOfTitleAndButtons) {
    const QString build = QStringLiteral(QT_TESTCASE_BUILDDIR "/../..");
    const QString demo = build + "/demo-course/en";
    if (!QFileInfo::exists(demo + "/vr55.ini")) GTEST_SKIP() << "the demo course is not built";
    G.ProgramDir = QDir(demo).absolutePath().toStdString() + "/";
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        G.LangDir = LangDirOf(language);
        // The folder has changed since SetUp and the language changes on each pass, so cached
        // paths are dropped before the pictures are loaded again.
        ClearPathCache();
        holder.LoadButtonPictures(G.ProgramDir, G.LangDir);
        bool looked = false;
        whenShown(form24.get(), [&] {
            const QImage shot = form24->grab().toImage();
            QDir().mkpath(build + "/screenshots");
            EXPECT_TRUE(shot.save(
                build + QStringLiteral("/screenshots/exit_question_%1.png").arg(language)));
            // The title band: dark rows from the top; then the light page.
            int bandEnd = 0;
            // Column 150 is the middle of the 300 pixel wide window; the scan stops at y = 45 at
            // the latest, where the buttons begin.
            while (bandEnd < 45 && shot.pixelColor(150, bandEnd).lightness() < 200)
                ++bandEnd;
            EXPECT_GT(bandEnd, 10);
            EXPECT_LT(bandEnd, 30);
            // Rows of the question's dark ink between the band and the buttons.
            QList<int> inkRows;
            // A row counts as ink at its first dark pixel, so it is listed once and the list rises
            // from top to bottom. With the band ending at 20, for example, the first ink row must
            // be 24 or more and, with the buttons at 45, the last at most 41.
            for (int y = bandEnd; y < form24->B_OK->y(); ++y)
                for (int x = 8; x < 292; ++x)
                    if (shot.pixelColor(x, y).lightness() < 110) {
                        inkRows << y;
                        break;
                    }
            ASSERT_GE(inkRows.size(), 6) << "the question is there";
            EXPECT_GE(inkRows.first(), bandEnd + 4) << "not squeezed against the title band";
            EXPECT_LE(inkRows.last(), form24->B_OK->y() - 4) << "clear of the buttons";
            looked = true;
            QTest::keyClick(form24.get(), Qt::Key_Escape);
        });
        form24->ShowModal();
        EXPECT_TRUE(looked);
    }
}
