/*
 * Puts two small Qt windows, TForm6 and TForm25, through simulated mouse and keyboard input and
 * checks their geometry, rendered pixels, ways of closing and results. SetUp writes a course with
 * two interface folders whose pictures differ in colour, points the global G at it, loads the
 * button pictures and then builds the windows. TForm6 is shown without blocking, so a test acts on
 * it directly. TForm25 is shown modally, so its checks are handed to showScore as a callback that
 * a timer runs inside the modal loop. Help calls end up in two lists through the Navigation hooks,
 * and TearDown undoes the global state.
 */
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "exercises/answer_window.h"
#include "exercises/score_window.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/printers.h"
#include "windows/help_hooks.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The colours of the two pictures in each interface folder.
QColor answerColour(int folder) {
    // Any folder other than 0 gets the second colour. The two must differ, since a single pixel is
    // how a test tells which folder a picture was loaded from.
    return folder == 0 ? QColor(200, 220, 240) : QColor(240, 200, 160);
}
QColor scoreColour(int folder) {
    return folder == 0 ? QColor(210, 240, 210) : QColor(250, 230, 120);
}

// Runs the actions once the window shows (while it is modal).
void whenShown(QWidget* window, std::function<void()> actions) {
    // The caller is about to block in a modal loop, so the actions have to be queued beforehand.
    // The timer fires inside that loop, every 5 ms, until the window is up.
    auto* poll = new QTimer();
    // Captured by value: the window pointer and the actions are used long after whenShown has
    // returned.
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (!window->isVisible()) return;
        // Stopped before the actions run, because they may process events themselves and a live
        // timer would start them a second time. The timer is still inside its own signal here,
        // hence deleteLater.
        poll->stop();
        poll->deleteLater();
        actions();
    });
    poll->start(5);
}

QRgb rgbOf(const QColor& colour) {
    // QColor::rgb() carries the alpha in its top byte. Masking it leaves a plain RGB value: (200,
    // 220, 240) gives 0xFFC8DCF0 and then 0xC8DCF0. Pixels of a grab are masked the same way
    // before comparing.
    return colour.rgb() & 0xFFFFFF;
}

class SmallWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test in the same process left in the globals, before this course
        // is set up.
        ResetGlobals();
        ClearPathCache();
        course.writeInstallation();
        for (int folder : {0, 1}) {
            course.writeInterface(folder);
            const std::string gfx = "Lang_r/" + std::to_string(folder) + "/gfx_r/";
            // The picture sizes matter: the tests expect the windows to measure exactly 540 x 160
            // and 300 x 220.
            course.writePicture(gfx + "twoja_odp_2.bmp", 540, 160, answerColour(folder));
            course.writePicture(gfx + "statystyka.bmp", 300, 220, scoreColour(folder));
        }
        // Must be set before the holder loads its button pictures, which takes this folder as an
        // argument.
        G.ProgramDir = course.dir();
        G.WindowCaption = "Kurs testowy";
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        LoadInterfaceTexts();
        // Both hooks only record their argument, so a test can read afterwards which page or topic
        // was asked for.
        Navigation.OpenHelpPage = [this](const std::string& page) { helpPages.push_back(page); };
        Navigation.OpenInformation = [this](const std::string& topic, int) {
            topics.push_back(topic);
        };
        form6 = std::make_unique<TForm6>();
        form25 = std::make_unique<TForm25>();
        // The pixel checks expect frame 0 of a button picture, and a pointer resting on a button
        // could bring up another frame.
        QCursor::setPos(QPoint(2000, 2000)); // no hover anywhere
    }
    void TearDown() override {
        other.reset();
        form6.reset();
        form25.reset();
        holder.reset();
        // The hooks captured this fixture, so they must go before it is destroyed.
        Navigation = {};
        ResetGlobals();
    }
    void showAnswer(const QString& text) {
        form6->L_Odp->setText(text);
        form6->show();
        form6->raise();
        form6->activateWindow();
        // Key presses and the loss-of-focus case need an active window. A failed ASSERT here
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form6.get()));
    }
    // Shows the score window modally, runs the actions in it and returns its Tag.
    int showScore(std::function<void()> actions) {
        // Queued first, because ShowModal does not return until the window is closed.
        whenShown(form25.get(), [=, this] {
            actions();
            if (form25->isVisible()) form25->Close(); // a case that does not close it
        });
        form25->ShowModal();
        return form25->Tag;
    }
    static void click(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Declared first and therefore destroyed last, after the windows that use its pictures.
    FixtureCourse course;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TForm6> form6;
    std::unique_ptr<TForm25> form25;
    // A second top-level window, created on demand to take the focus away from the answer window.
    std::unique_ptr<TForm> other;
    std::vector<std::string> helpPages, topics;
};

} // namespace

// ---- The answer window ------------------------------------------------------------------------

TEST_F(SmallWindows, TheAnswerWindowShowsTheCallersTextOnItsPicture) {
    showAnswer(QStringLiteral("The train leaves from platform three."));
    EXPECT_EQ(form6->size(), QSize(540, 160));
    EXPECT_EQ(form6->windowTitle(), QString::fromUtf8("Twoja odpowiedź"));
    EXPECT_EQ(form6->Label1->geometry(), QRect(62, 4, 233, 29));
    EXPECT_EQ(form6->L_Odp->geometry(), QRect(12, 58, 475, 81));
    EXPECT_EQ(form6->L_Odp->font().pixelSize(), 16);
    EXPECT_TRUE(form6->L_Odp->wordWrap());
    const QImage shot = form6->grab().toImage();
    // Row 150 lies below the text label, which ends at 58 + 81 = 139, so the bare picture shows
    // there.
    EXPECT_EQ(shot.pixel(300, 150) & 0xFFFFFF, rgbOf(answerColour(0)));
    // The text is written in black on the picture.
    int black = 0;
    // The loops cover exactly the label's rectangle: 58 to 138 down and 12 to 486 across.
    for (int y = 58; y < 139; ++y)
        for (int x = 12; x < 487; ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == 0) ++black;
    // A lower bound, as the exact number of black pixels depends on how the font is rendered.
    EXPECT_GT(black, 50);
    // The close button shows frame 0 of picture 43.
    const QPoint button = form6->btn_ok->geometry().center();
    EXPECT_EQ(shot.pixel(button) & 0xFFFFFF, rgbOf(ButtonFrameColour(43, 0)));
}

TEST_F(SmallWindows, DraggingTheTitleStripMovesTheWindowByThePointersOffset) {
    showAnswer(QStringLiteral("x"));
    form6->move(100, 80);
    const QPoint start = form6->pos();
    QTest::mousePress(form6->Label1, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(form6->Dragging);
    // The grip is at (10, 10), so a pointer at (30, 25) in the label moves the window by (20, 15).
    QTest::mouseMove(form6->Label1, QPoint(30, 25));
    EXPECT_EQ(form6->pos(), start + QPoint(20, 15));
    // The label moved with the window: the next offset is taken from where it stands now.
    QTest::mouseMove(form6->Label1, QPoint(5, 12));
    // Measured from the grip again: (5, 12) - (10, 10) is (-5, 2), which added to (20, 15) gives
    // (15, 17).
    EXPECT_EQ(form6->pos(), start + QPoint(15, 17));
    QTest::mouseRelease(form6->Label1, Qt::LeftButton, {}, QPoint(5, 12));
    EXPECT_FALSE(form6->Dragging);
    QTest::mouseMove(form6->Label1, QPoint(50, 20));
    EXPECT_EQ(form6->pos(), start + QPoint(15, 17)) << "no drag without the button down";
    // A press elsewhere on the window does not drag.
    QTest::mousePress(form6->L_Odp, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(form6->Dragging);
}

TEST_F(SmallWindows, TheAnswerWindowClosesByItsButtonEscEnterAndLosingTheFocus) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"btn_ok", [this] { click(form6->btn_ok); }},
        {"Esc", [this] { QTest::keyClick(form6.get(), Qt::Key_Escape); }},
        {"Enter", [this] { QTest::keyClick(form6.get(), Qt::Key_Return); }},
        {"keypad Enter", [this] { QTest::keyClick(form6.get(), Qt::Key_Enter); }},
        {"another window",
         [this] {
             // Created once and kept in the fixture, so it outlives this lambda and can be hidden
             // after the case.
             if (!other) other = std::make_unique<TForm>(200, 100);
             other->show();
             other->activateWindow();
             (void)QTest::qWaitFor([&] { return !form6->isVisible(); }, 2000);
         }},
    };
    for (const auto& [name, close] : ways) {
        showAnswer(QStringLiteral("x"));
        // Without a loaded picture at this point, the later check that it is released would prove
        // nothing.
        ASSERT_FALSE(form6->Image1->Picture().isNull());
        close();
        EXPECT_FALSE(form6->isVisible()) << name;
        EXPECT_TRUE(form6->Image1->Picture().isNull()) << name << ": the picture is released";
        // Hidden so that it does not compete for the activation that the next showAnswer waits
        // for.
        if (other) other->hide();
    }
    // Other keys leave it open.
    showAnswer(QStringLiteral("x"));
    QTest::keyClick(form6.get(), Qt::Key_A);
    QTest::keyClick(form6.get(), Qt::Key_Space);
    EXPECT_TRUE(form6->isVisible());
}

// ---- The score window -------------------------------------------------------------------------

TEST_F(SmallWindows, TheScoreWindowsResultIsOneOnlyForItsOkButton) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"Enter", [this] { QTest::keyClick(form25.get(), Qt::Key_Return); }},
        {"Esc", [this] { QTest::keyClick(form25.get(), Qt::Key_Escape); }},
        {"B_OK", [this] { click(form25->B_OK); }},
        {"K_wroc", [this] { click(form25->K_wroc); }},
    };
    for (const auto& [name, act] : cases) {
        // A previous leave must not carry over: the showing resets the result.
        form25->Tag = 1;
        // Read before showScore's own fallback closes the window; otherwise a case that leaves it
        // open would go unnoticed.
        bool closedByCase = false;
        const int tag = showScore([&, act = act] {
            act();
            closedByCase = !form25->isVisible();
        });
        EXPECT_TRUE(closedByCase) << name;
        EXPECT_EQ(tag, std::string(name) == "B_OK" ? 1 : 0) << name;
    }
}

TEST_F(SmallWindows, TheScoreWindowShowsTheFourLinesAtTheirPlaces) {
    form25->l_Stat1->setText(QStringLiteral("7"));
    form25->L_Stat2->setText(QStringLiteral("2"));
    form25->L_Stat3->setText(QStringLiteral("78%"));
    form25->L_stat4->setText(QStringLiteral("9"));
    form25->K_wroc->hide();
    QImage shot;
    // Grabbed while the window is up, since its picture is released at closing. Positions and
    // fonts can still be read afterwards.
    showScore([&] { shot = form25->grab().toImage(); });
    EXPECT_EQ(form25->size(), QSize(300, 220));
    EXPECT_EQ(form25->windowTitle(), QStringLiteral("Kurs testowy"));
    EXPECT_EQ(form25->B_OK->pos(), QPoint(273, 2));
    EXPECT_EQ(form25->K_wroc->pos(), QPoint(203, 4));
    EXPECT_EQ(form25->btn_help->pos(), QPoint(2, 193));
    EXPECT_FALSE(form25->K_next_cw->isVisible());
    EXPECT_FALSE(form25->K_wroc_old->isVisible());
    const std::vector<std::pair<QLabel*, int>> lines = {{form25->l_Stat1, 56},
                                                        {form25->L_Stat2, 99},
                                                        {form25->L_Stat3, 137},
                                                        {form25->L_stat4, 177}};
    for (const auto& [label, top] : lines) {
        EXPECT_EQ(label->pos(), QPoint(92, top));
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->font().pixelSize(), 13);
        int black = 0;
        // Looks at a strip 38 wide and 16 high at the line's place. One digit such as "7" must be
        // enough to pass, hence the low bound.
        for (int y = top; y < top + 16; ++y)
            for (int x = 92; x < 130; ++x)
                if ((shot.pixel(x, y) & 0xFFFFFF) == 0) ++black;
        EXPECT_GT(black, 5) << "line at " << top;
    }
    // Near the foot of the 220-pixel picture, below the last line, which ends at 177 + 16 = 193.
    EXPECT_EQ(shot.pixel(150, 215) & 0xFFFFFF, rgbOf(scoreColour(0)));
    // The caller hid the back button: its place shows the picture.
    EXPECT_EQ(shot.pixel(210, 10) & 0xFFFFFF, rgbOf(scoreColour(0)));
    EXPECT_EQ(shot.pixel(280, 10) & 0xFFFFFF, rgbOf(ButtonFrameColour(43, 0)));
}

// ---- Both ---------------------------------------------------------------------------------------

TEST_F(SmallWindows, BothPicturesFollowTheInterfaceLanguageOnTheNextShowing) {
    // The return to folder 0 shows that every change is picked up, not just the first one.
    for (int folder : {0, 1, 0}) {
        G.LangDir = LangDirOf(folder);
        showAnswer(QStringLiteral("x"));
        EXPECT_EQ(form6->grab().toImage().pixel(300, 150) & 0xFFFFFF, rgbOf(answerColour(folder)))
            << folder;
        // Closing releases the picture, so the next showing has to load it anew from the folder
        // then in force.
        form6->Close();
        QRgb scorePixel = 0;
        showScore([&] { scorePixel = form25->grab().toImage().pixel(150, 215) & 0xFFFFFF; });
        EXPECT_EQ(scorePixel, rgbOf(scoreColour(folder))) << folder;
        EXPECT_TRUE(form25->Image1->Picture().isNull()) << "released at closing";
    }
}

TEST_F(SmallWindows, F1AndTheHelpButtonOpenTheirPages) {
    showAnswer(QStringLiteral("x"));
    QTest::keyClick(form6.get(), Qt::Key_F1);
    form6->Close();
    showScore([&] {
        QTest::keyClick(form25.get(), Qt::Key_F1);
        click(form25->btn_help);
        EXPECT_TRUE(form25->isVisible()) << "help leaves the window open";
    });
    // F1 in each window adds one page, in the order of the key presses. The help button goes
    // through the other hook and so adds a topic instead.
    EXPECT_EQ(helpPages, (std::vector<std::string>{course.dir() + "Htm_r\\h_pomoc.html",
                                                   course.dir() + "Htm_r\\h_comp.html#e3"}));
    EXPECT_EQ(topics, std::vector<std::string>{"HH_Tekst 7"});
}

// ---- Screenshots on the demo course
// ---------------------------------------------------------------

TEST_F(SmallWindows, ScreenshotsOnTheDemoCourse) {
    // The environment variable wins over the path compiled in. If that folder does not exist, the
    // test is skipped rather than failed.
    const QString demo =
        qEnvironmentVariable("VANDOREL_DEMO_COURSE", QStringLiteral(VANDOREL_DEMO_COURSE));
    if (!QDir(demo).exists()) GTEST_SKIP() << "no demo course at " << demo.toStdString();
    const QString output =
        qEnvironmentVariable("VANDOREL_SCREENSHOTS", QStringLiteral(VANDOREL_SCREENSHOTS));
    QDir().mkpath(output);
    G.ProgramDir = demo.toStdString() + "/";
    // The program folder has just changed under the running fixture, so cached paths are dropped
    // and the pictures and texts are loaded again.
    ClearPathCache();
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    LoadInterfaceTexts();

    showAnswer(QString::fromUtf8("The train leaves from platform three, at twenty past eight."));
    ASSERT_FALSE(form6->Image1->Picture().isNull());
    EXPECT_TRUE(form6->grab().save(output + "/answer_window.png"));
    form6->Close();

    form25->l_Stat1->setText(QStringLiteral("7"));
    form25->L_Stat2->setText(QStringLiteral("2"));
    form25->L_Stat3->setText(QStringLiteral("78%"));
    form25->L_stat4->setText(QStringLiteral("9"));
    form25->K_wroc->show();
    // Noted inside the modal loop and tested after it, because the picture is gone once the window
    // has closed.
    bool loaded = false;
    showScore([&] {
        loaded = !form25->Image1->Picture().isNull();
        EXPECT_TRUE(form25->grab().save(output + "/score_window.png"));
    });
    EXPECT_TRUE(loaded);
}
