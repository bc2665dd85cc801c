/*
 * Drives the main menu on a fixture course and checks its layout, hovering, films, run modes,
 * repetition marker, opening sound, help and closing; the last test runs the whole start-up
 * instead. The fixture writes the course before it makes the windows and destroys them in reverse
 * order. Screens are stood in for by callbacks on the menu or in Navigation. A modal window holds
 * up the call that opens it, so whatever answers it, a timer or a ModalWatcher, is set up
 * beforehand. The film tests need ffmpeg.
 */
#include "app/main_menu.h"
#include "app/startup.h"
#include "base/globals.h"
#include "base/navigation.h"
#include "base/windows.h"
#include "controls/animate.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/modal_watcher.h"
#include "support/printers.h"
#include "users/classroom.h"
#include "users/local_login.h"
#include "users/network_windows.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QComboBox>
#include <QDir>
#include <QMediaPlayer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        // Paths remembered from an earlier test must not answer for this test's course.
        ClearPathCache();
        previousDir = QDir::currentPath();
        course.writeInstallation("Kurs testowy");
        course.writeInterface(0);
        holder = std::make_unique<TForm5>();
        menu = std::make_unique<TMainForm>(course.dir());
        form24 = std::make_unique<TForm24>();
        ReloadInterface();
    }
    void TearDown() override {
        form24.reset();
        menu.reset();
        holder.reset();
        // The current folder belongs to the whole process, so it is put back for the tests that
        // follow.
        QDir::setCurrent(previousDir);
        ResetGlobals();
    }
    void showMenu() {
        menu->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
        QTest::mouseMove(menu.get(), QPoint(300, 300)); // the pointer away from every button
    }
    // The mask drops the alpha byte, so that only red, green and blue are compared: 0xFF102030
    // becomes 0x102030.
    QRgb pixel(int x, int y) { return menu->grab().toImage().pixel(x, y) & 0xFFFFFF; }

    FixtureCourse course;
    QString previousDir;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TMainForm> menu;
    std::unique_ptr<TForm24> form24;
};

} // namespace

// Makes a ten-frame MJPEG film of the given size with ffmpeg.
static void makeFilm(const QString& path, const QString& size) {
    QDir().mkpath(QFileInfo(path).path());
    QProcess ffmpeg;
    // Ten frames at ten a second make one second of film; -y overwrites a film already there
    // without asking.
    ffmpeg.start("ffmpeg",
                 {"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                  "testsrc=size=" + size + ":rate=10", "-frames:v", "10", "-c:v", "mjpeg", path});
    // The wait also fails when ffmpeg could not be started, so a computer without it is reported
    // here.
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    ClearPathCache(); // the film was made behind the program's back
}

TEST_F(MainMenu, EveryControlStandsAtItsPlaceWithItsPicture) {
    showMenu();
    EXPECT_EQ(menu->size(), QSize(800, 600));
    EXPECT_EQ(menu->windowTitle(), "Kurs testowy");
    // One button, its top left corner in the menu and the number of its picture.
    struct Case {
        TTransparentButton* button;
        QPoint place;
        int bitmap;
    };
    const Case buttons[] = {
        {menu->m_subj, {13, 493}, 22},      {menu->m_video, {105, 493}, 23},
        {menu->m_sent, {189, 493}, 24},     {menu->m_rec, {273, 493}, 25},
        {menu->m_conv, {358, 493}, 26},     {menu->m_results, {443, 498}, 52},
        {menu->l_powtorki, {522, 496}, 46}, {menu->lbl_exit, {775, 0}, 43},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->geometry(), QRect(b.place, QSize(33, 33))) << b.bitmap;
        EXPECT_EQ(b.button->BitmapNormal(), b.bitmap);
        // The sample is taken near the middle of the 33 by 33 button: m_subj at 13, 493 is read at
        // 29, 509. It must have the colour of frame 0, the picture's state with the pointer away.
        EXPECT_EQ(pixel(b.place.x() + 16, b.place.y() + 16),
                  ButtonFrameColour(b.bitmap, 0).rgb() & 0xFFFFFF)
            << "picture " << b.bitmap;
    }
    EXPECT_EQ(menu->lbl_autorzy->geometry(), QRect(532, 12, 229, 101));
    EXPECT_EQ(menu->lbl_serwisy->geometry(), QRect(92, 580, 117, 21));
    EXPECT_EQ(menu->lbl_pomoc->geometry(), QRect(252, 580, 49, 21));
    EXPECT_EQ(menu->lbl_opcje->geometry(), QRect(344, 580, 61, 21));
    EXPECT_EQ(menu->Kropka->geometry(), QRect(536, 575, 59, 8));
    EXPECT_EQ(menu->img_powt->pos(), QPoint(586, 496));
    EXPECT_EQ(menu->rol_subjects->pos(), QPoint(601, 560));
    EXPECT_EQ(menu->rol_powtorki->pos(), QPoint(600, 560));
    // The background shows between the controls.
    EXPECT_EQ(pixel(300, 300), LanguagePictureColour(0).rgb() & 0xFFFFFF);
}

TEST_F(MainMenu, HoveringAModuleShowsItsCaptionAndTheDots) {
    makeFilm(QString::fromStdString(course.dir() + "gfx_r/kropka.avi"), "60x8");
    // The name is given the Windows way, with a backslash, though the film was written with a
    // slash.
    menu->Kropka->SetFileName(course.dir() + "gfx_r\\kropka.avi");
    showMenu();
    TTransparentButton* modules[] = {menu->m_subj, menu->m_video,   menu->m_sent,    menu->m_rec,
                                     menu->m_conv, menu->m_results, menu->l_powtorki};
    for (TTransparentButton* module : modules) {
        TImage* caption = menu->CaptionOf(module);
        // Stops the test before a null caption is used below.
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->isVisible());
        QTest::mouseMove(module, QPoint(16, 16));
        EXPECT_TRUE(caption->isVisible());
        EXPECT_TRUE(menu->Kropka->isVisible());
        EXPECT_TRUE(menu->Kropka->Active());
        EXPECT_EQ(module->Stan(), 1);
        // Back over the bare background, which must undo everything the hover did, so the next
        // module starts from the same state.
        QTest::mouseMove(menu.get(), QPoint(300, 300));
        EXPECT_FALSE(caption->isVisible());
        EXPECT_FALSE(menu->Kropka->isVisible());
        EXPECT_FALSE(menu->Kropka->Active());
    }
}

TEST_F(MainMenu, TheDotAnimationPlaysTheCoursesFilm) {
    makeFilm(QString::fromStdString(course.dir() + "gfx_r/kropka.avi"), "60x8");
    TAnimate dots;
    dots.resize(59, 8);
    // Folder and file differ in letter case from the film on the disk, so this also checks that
    // such a name is still found.
    dots.SetFileName(course.dir() + "GFX_R\\Kropka.avi");
    dots.show();
    dots.SetActive(true);
    // Frames arrive through the event loop some time after the start, hence the wait, which ends
    // as soon as the first one is there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dots.CurrentFrame().isNull(); }, 10000))
        << dots.Player()->errorString().toStdString();
    EXPECT_EQ(dots.Player()->playbackState(), QMediaPlayer::PlayingState);
    // The frame keeps the film's own width of 60, one more than the control's 59.
    EXPECT_EQ(dots.CurrentFrame().size(), QSize(60, 8));
    // The frame is drawn over the control.
    const QImage shown = dots.grab().toImage();
    // Counts the pixels brighter than grey 40 along row 4, the middle of the 8 rows. More than 20
    // of the 59 must be bright, which a control left dark would not reach.
    int coloured = 0;
    for (int x = 0; x < shown.width(); ++x)
        coloured += qGray(shown.pixel(x, 4)) > 40;
    EXPECT_GT(coloured, 20);
    dots.SetActive(false);
    EXPECT_EQ(dots.Player()->playbackState(), QMediaPlayer::StoppedState);
}

TEST_F(MainMenu, AFilmOfOddSizeIsNotDrawnRatherThanCrashing) {
    makeFilm(QString::fromStdString(course.dir() + "gfx_r/odd.avi"), "59x8");
    TAnimate dots;
    dots.resize(59, 8);
    dots.SetFileName(course.dir() + "gfx_r\\odd.avi");
    dots.show();
    dots.SetActive(true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // At ten frames a second, 300 ms of playing is time for about three frames. A missing
            // frame below therefore means that it was refused, not that the test looked too early.
            return dots.Player()->playbackState() == QMediaPlayer::PlayingState &&
                   dots.Player()->position() > 300;
        },
        10000));
    EXPECT_TRUE(dots.CurrentFrame().isNull());
    dots.SetActive(false);
}

TEST_F(MainMenu, NetworkModeKeepsOnlyTheTextsButton) {
    G.RunMode = kNetworkMode;
    // A repetition is due, so an idle Timer2 below can only be the work of network mode.
    menu->RepetitionDue = [] { return true; };
    showMenu();
    EXPECT_TRUE(menu->m_subj->isVisible());
    for (auto* hidden : {menu->m_video, menu->m_sent, menu->m_rec, menu->m_conv, menu->m_results,
                         menu->l_powtorki})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(menu->Timer2.isActive()) << "the marker never blinks in network mode";
    // The buttons are set when the menu is shown, so it is hidden and shown again for the new mode
    // to count.
    menu->hide();
    G.RunMode = kLocalMode;
    showMenu();
    for (auto* shown : {menu->m_video, menu->m_sent, menu->m_rec, menu->m_conv, menu->m_results,
                        menu->l_powtorki})
        EXPECT_TRUE(shown->isVisible());
}

// Closing the menu of a network learner asks the log-out window: back to work, end, or log
// out; a log-out shows the network login again, whose cancel ends the program.
TEST_F(MainMenu, ANetworkLearnersCloseGoesOnEndsOrLogsOut) {
    TForm20 form20;
    TNetLoginForm login;
    TNetKoniecForm question;
    G.RunMode = kNetworkMode;
    // The name turns up in the log-out item of the question, checked below as "Wyloguj: ala".
    Classroom.UserName = "ala";
    Classroom.UserPassword = "sekret";
    showMenu();
    struct Case {
        int item;     // -1: the close button
        bool logsOut; // the network login comes next, and is cancelled
        bool programEnds;
    };
    // The close button leads back to the menu, item 0 ends the program, and item 1 logs out, after
    // which the cancelled login ends it too. The log-out comes last because it also leaves network
    // mode.
    for (const Case c : {Case{-1, false, false}, Case{0, false, true}, Case{1, true, true}}) {
        SCOPED_TRACE(c.item);
        // Clears the ending that the round before may have asked for, which would otherwise be
        // taken for this round's.
        ResetApplicationEnding();
        if (!menu->isVisible()) showMenu(); // an ending closed it
        bool loginShown = false;
        QTimer::singleShot(50, [&] {
            ASSERT_TRUE(question.isVisible());
            EXPECT_EQ(question.ComboBox1->itemText(1), "Wyloguj: ala");
            if (c.item < 0) {
                question.B_ZamknijClick();
                return;
            }
            question.ComboBox1->setCurrentIndex(c.item);
            // The login opens from within B_OKClick(), so the timer that cancels it must be set
            // before that call.
            if (c.logsOut)
                QTimer::singleShot(50, [&] {
                    // Only noted here and compared after the loop; it stays false in the rounds
                    // where no login comes.
                    loginShown = login.isVisible();
                    login.btn_anulujClick();
                });
            question.B_OKClick();
        });
        // In the program's own event loop: ending the program ends that loop, as it does.
        QTimer::singleShot(0, [&] {
            menu->Close();
            // When the learner goes on working nothing else ends the loop, so the test leaves it
            // itself.
            if (!ApplicationEnding()) QCoreApplication::exit(0);
        });
        qApp->exec();
        EXPECT_EQ(ApplicationEnding(), c.programEnds);
        EXPECT_EQ(loginShown, c.logsOut);
        if (!c.programEnds) EXPECT_TRUE(menu->isVisible());
    }
    // Leaving network mode forgets who was logged in.
    EXPECT_EQ(G.RunMode, kLocalMode);
    EXPECT_TRUE(Classroom.UserPassword.empty());
    ResetApplicationEnding();
    Classroom = {};
}

TEST_F(MainMenu, TheRepetitionMarkerBlinksOnlyWhenARepetitionIsDue) {
    menu->RepetitionDue = [] { return false; };
    showMenu();
    EXPECT_FALSE(menu->Timer2.isActive());
    EXPECT_FALSE(menu->img_powt->isVisible());
    // Hidden so that the next showing asks RepetitionDue again.
    menu->hide();

    menu->RepetitionDue = [] { return true; };
    showMenu();
    EXPECT_TRUE(menu->Timer2.isActive());
    EXPECT_EQ(menu->Timer2.interval(), 750);
    // Both changes must be seen, shown and then hidden. The limit of 3000 ms is four intervals of
    // 750 ms, which leaves room for a slow computer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->img_powt->isVisible(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->img_powt->isVisible(); }, 3000));
}

// The opening sound waits for its file to load: it starts once the menu is on the screen
// with its modules set, so the menu never waits unshown.
TEST_F(MainMenu, TheOpeningSoundStartsOnceTheMenuIsShownEachTimeItShows) {
    int played = 0;
    bool shownWhenPlayed = false;
    bool modulesSetWhenPlayed = false;
    menu->PlayOpeningSound = [&] {
        // windowHandle() is null until the native window exists, so it is tested before it is
        // asked.
        ++played;
        shownWhenPlayed = menu->windowHandle() && menu->windowHandle()->isVisible();
        modulesSetWhenPlayed = menu->m_video->isVisible();
    };
    // Plain show(), not showMenu(): no events may run before the next line, or the sound could
    // have its turn already.
    menu->show();
    EXPECT_EQ(played, 0) << "not from inside the show";
    ASSERT_TRUE(QTest::qWaitFor([&] { return played == 1; }, 3000));
    EXPECT_TRUE(shownWhenPlayed);
    EXPECT_TRUE(modulesSetWhenPlayed);
    menu->hide();
    showMenu();
    EXPECT_TRUE(QTest::qWaitFor([&] { return played == 2; }, 3000));
    // Hidden again before the sound's turn came: no sound.
    menu->hide();
    menu->show();
    menu->hide();
    // Gives a sound still waiting from the short showing its turn; the count must stay at 2.
    QTest::qWait(50);
    EXPECT_EQ(played, 2);
}

TEST_F(MainMenu, ModuleButtonsRunTheirScreensAndTheExitAsksFirst) {
    TForm20 form20;
    ModalWatcher watcher;
    showMenu();
    int opened = 0;
    // Only the texts get a screen; the video module is left without one for the second click.
    menu->OpenTexts = [&] { ++opened; };
    QTest::mouseClick(menu->m_subj, Qt::LeftButton, {}, QPoint(16, 16));
    // A module whose screen is not there says so, and the menu stays.
    QTest::mouseClick(menu->m_video, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(watcher.texts, QStringList{"Tekst 85"});
    EXPECT_TRUE(menu->isVisible());

    // Esc in the confirmation: the menu stays open.
    menu->RepetitionDue = [] { return true; };
    // Started by hand, since the menu was shown before a repetition was due and the check below
    // needs a running timer to see it stop.
    menu->Timer2.start();
    // Set before the click on lbl_exit, which does not return until the question is answered.
    QTimer::singleShot(50, [&] { QTest::keyClick(form24.get(), Qt::Key_Escape); });
    QTest::mouseClick(menu->lbl_exit, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(form24->isVisible());
    EXPECT_FALSE(menu->Timer2.isActive()) << "the marker stops before the question";
}

TEST_F(MainMenu, HelpAreasAndF1OpenTheirPages) {
    std::vector<std::string> pages;
    // The handler holds a reference to the local list, so it must not outlive this test.
    Navigation.OpenHelpPage = [&](const std::string& page) { pages.push_back(page); };
    showMenu();
    QTest::mouseClick(menu->lbl_pomoc, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(menu->lbl_autorzy, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::keyClick(menu.get(), Qt::Key_F1);
    // Removed before the first ASSERT: a failing one returns at once and would leave the handler
    // behind with a reference to a list that is gone.
    Navigation.OpenHelpPage = nullptr;
    ASSERT_EQ(pages.size(), 3u);
    // Only the end of each path is compared, as what comes before it depends on the course's
    // folder. The help area and F1 open the same page.
    EXPECT_TRUE(pages[0].ends_with("Htm_r\\h_index.html"));
    EXPECT_TRUE(pages[1].ends_with("Htm_r\\h_dormo.html"));
    EXPECT_TRUE(pages[2].ends_with("Htm_r\\h_index.html"));
}

TEST_F(MainMenu, ControlsWhoseWindowsAreMissingSayThatTheyAreNotAvailable) {
    TForm20 form20;
    ModalWatcher watcher;
    // Empties every navigation handler, including one left by an earlier test.
    Navigation = {};
    showMenu();
    // Options, repetitions, help, the course's description and F1: each says so once.
    QTest::mouseClick(menu->lbl_opcje, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(menu->l_powtorki, Qt::LeftButton, {}, QPoint(16, 16));
    QTest::mouseClick(menu->lbl_pomoc, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(menu->lbl_autorzy, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::keyClick(menu.get(), Qt::Key_F1);
    // Five controls, five messages: one missing or repeated makes the lists differ.
    EXPECT_EQ(watcher.texts, QStringList(5, "Tekst 85"));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(form20.isVisible());
}

TEST_F(MainMenu, TheWebSitesWithoutABrowserSaySoInTheMessageWindow) {
    TForm20 form20;
    ModalWatcher watcher;
    showMenu();
    // The offscreen desktop has no browser: opening the address fails, as on a computer
    // without one.
    QTest::mouseClick(menu->lbl_serwisy, Qt::LeftButton, {}, QPoint(5, 5));
    // ASSERT, because the lines below read the first text, which must exist.
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains(TMainForm::WebSiteAddress()))
        << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[0].contains(QString::fromUtf8("przeglądarki")))
        << watcher.texts[0].toStdString();
}

// The whole start-up on a fixture course, inside the program's own event loop.
TEST(ProgramRun, StartUpShowsTheMainMenuAndYesEndsTheProgram) {
    // This test does without the MainMenu fixture, since RunProgram makes and destroys the windows
    // itself.
    ResetGlobals();
    ClearPathCache();
    const QString previousDir = QDir::currentPath();
    FixtureCourse course;
    course.writeInstallation("Kurs testowy");
    course.writeInterface(0);
    course.write("usr.t", {"1=Ala"});
    bool menuShown = false, confirmationShown = false, askedToClose = false;
    // RunProgram returns only when the program ends, so a timer running inside its loop plays the
    // learner. It is on the heap because it deletes itself when its work is done.
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        if (Windows.Form9 && Windows.Form9->isVisible())
            QTest::keyClick(Windows.Form9, Qt::Key_Return); // the learner logs in
        if (Windows.Form24 && Windows.Form24->isVisible()) {
            confirmationShown = true;
            poll->stop();
            // deleteLater() and not delete, because the timer is still in the middle of its own
            // signal.
            poll->deleteLater();
            QTest::mouseClick(Windows.Form24->B_OK, Qt::LeftButton, {}, QPoint(16, 16));
            return;
        }
        // The menu stays visible behind the question; without askedToClose each tick would ask to
        // close it again.
        if (!askedToClose && Windows.MainForm && Windows.MainForm->isVisible()) {
            menuShown = askedToClose = true;
            // Closed from a timer of its own: Close() waits for the answer, and the poll must be
            // free to tick and give it.
            QTimer::singleShot(0, [] { Windows.MainForm->Close(); });
        }
    });
    poll->start(10);
    const int code = RunProgram(*qApp, QString::fromStdString(course.dir()));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(confirmationShown);
    // The pointer is null again only if the menu was destroyed before RunProgram returned.
    EXPECT_EQ(Windows.MainForm, nullptr) << "the windows are gone when the program ends";
    QDir::setCurrent(previousDir);
    ResetGlobals();
}
