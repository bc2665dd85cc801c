/*
 * Drives the media window, TMultimediaForm, through its films, recordings and pictures and checks
 * layout, playback, marks, seeking, dragging, keys and what a screen reader is told. Every test
 * sets Marks or offsets first, calls Open with a kind and a path, then reads the form's public
 * widgets and its player mp1. The fixture supplies a fake playback engine, so a film is just a
 * small file with a made-up length, while recordings are generated tones. Windows.MediaWindowShown
 * is global state shared with other screens, so the fixture clears it on both sides of every test.
 */
#include "base/windows.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "media/media_controls.h"
#include "media/media_window.h"
#include "media/video_panel.h"
#include "media_screen_fixture.h"
#include "platform/rounding.h"
#include "support/accessible_walk.h"
#include "support/printers.h"

#include <QMouseEvent>
#include <QTest>

namespace {

// Owns one form per test. The form is built after the base fixture is set up and destroyed before
// the base is torn down, so its player never outlives the surroundings it was built in.
class MediaWindow : public MediaScreenTest {
protected:
    void SetUp() override {
        MediaScreenTest::SetUp();
        Windows.MediaWindowShown = false;
        form = std::make_unique<TMultimediaForm>();
        // Written with a forward slash but opened below with a backslash, so every film test also
        // relies on the course's backslash paths being resolved.
        course.writeBytes("Teksty_mpg_r/4.mpg", "a film of 5 s for the fake engine");
        film = course.dir() + "Teksty_mpg_r\\4.mpg";
    }
    void TearDown() override {
        form.reset();
        Windows.MediaWindowShown = false;
        MediaScreenTest::TearDown();
    }
    // A recording of the given length at a low rate (small files).
    std::string recording(const std::string& relative, int ms) {
        // The rate only keeps the file small: 20000 ms at 4000 samples a second is 80000 samples,
        // and the length in milliseconds is unaffected.
        return toneFile(relative, ms, 4000);
    }
    // An unchecked cast: it holds only while the player's engine is the fake one, so a test that
    // installs another engine factory must not call this.
    TFakePlaybackEngine* engine() { return static_cast<TFakePlaybackEngine*>(form->mp1.Engine()); }
    QRect knob() const { return form->sHAPE2->geometry(); }

    std::unique_ptr<TMultimediaForm> form;
    std::string film;
};

// Gives the four marks in index order as one value, so a single comparison shows which slots are
// visible and which are not.
std::vector<bool> markVisibility(const TMultimediaForm& form) {
    std::vector<bool> shown;
    for (TTransparentButton* m : form.mark)
        shown.push_back(m->isVisible());
    return shown;
}

} // namespace

TEST_F(MediaWindow, AFilmOpensInItsLayoutAndStartsPlaying) {
    form->Open(mkFilm, film);
    ASSERT_TRUE(form->isVisible());
    EXPECT_TRUE(Windows.MediaWindowShown);
    EXPECT_EQ(form->Kind(), mkFilm);
    EXPECT_EQ(form->size(), QSize(336, 344));
    EXPECT_EQ(form->pos(), QPoint(10, 10)) << "offsets of -1 mean 10";
    EXPECT_EQ(form->Label1->geometry(), QRect(0, 0, 313, 18));
    EXPECT_TRUE(form->Label1->isVisible());
    EXPECT_EQ(form->Panel1->pos(), QPoint(1, 20));
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_EQ(form->btn_play->pos(), QPoint(8, 313));
    EXPECT_EQ(form->btn_stop->pos(), QPoint(32, 313));
    EXPECT_EQ(form->btn_pause->pos(), QPoint(56, 313));
    EXPECT_EQ(form->shape1->geometry().topLeft(), QPoint(100, 322));
    EXPECT_EQ(form->shape1->width(), 200);
    // The knob starts flush with the left end of the bar. Being 8 wide on a bar of 200, it can
    // travel 192 pixels.
    EXPECT_EQ(knob().topLeft(), QPoint(100, 322));
    EXPECT_EQ(knob().width(), 8);
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 308, 336, 36));
    EXPECT_TRUE(form->img_up->isVisible());
    EXPECT_FALSE(form->img->isVisible());
    EXPECT_TRUE(form->btn_zamknij->isVisible());
    // Marks was left untouched here, and a film then shows none of the four buttons.
    EXPECT_EQ(markVisibility(*form), std::vector<bool>(4, false));
    EXPECT_TRUE(form->Playing());
    EXPECT_TRUE(form->Timer1.isActive());
    EXPECT_EQ(form->Timer1.interval(), 100);
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Playing);
    EXPECT_EQ(engine()->VideoSink(), form->Panel1->Sink()) << "the film is shown on Panel1";
}

TEST_F(MediaWindow, TheWindowSitsAtTheOffsetsItWasGiven) {
    form->OffsetLeft = 30;
    form->OffsetTop = 45;
    form->Open(mkFilm, film);
    EXPECT_EQ(form->pos(), QPoint(30, 45));
}

TEST_F(MediaWindow, TheKnobFollowsThePositionOfTheFilm) {
    form->Open(mkFilm, film); // 5000 ms in the fake engine
    QTest::qWait(600);
    // The knob's left edge moves over the bar's width less its own, so at the end of the film its
    // right edge meets the bar's. At 600 of 5000 ms it is 23 pixels along, at x = 123.
    const int travel = 200 - 8;
    const int expected =
        100 + RoundHalfEven(double(form->mp1.Position()) / form->mp1.Length() * travel);
    EXPECT_GT(knob().x(), 100);
    // The knob is moved by a 100 ms timer while Position() runs on. One tick is 100 / 5000 * 192 =
    // 3.84 pixels, hence a tolerance of 4.
    EXPECT_NEAR(knob().x(), expected, 4);
    form->btn_stopClick();
    // Stopping has to put the knob back itself, because the timer that moves it is switched off by
    // the same click.
    EXPECT_EQ(knob().x(), 100);
    EXPECT_FALSE(form->Timer1.isActive());
    EXPECT_FALSE(form->Playing());
    EXPECT_EQ(form->mp1.Position(), 0);
}

TEST_F(MediaWindow, ARecordingWithMarksShowsTheMarksThereAreAndJumpsToThem) {
    // Marks holds positions in milliseconds, with -1 for a mark that is not there. Here only the
    // second and fourth exist.
    form->Marks = {-1, 5000, -1, 12000};
    form->Open(mkRecording, recording("cd/Teksty_wav/1.wav", 20000));
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(markVisibility(*form), (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(form->HasMarks());
    // With marks the strip is 290 wide and uses the bigger background picture. Without them it is
    // 200 wide, as the next test checks.
    EXPECT_EQ(form->size(), QSize(290, 33));
    EXPECT_EQ(form->Image1->Picture(), form->img_audio_dol_big->Picture());
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 0, 290, 33));
    // Each mark keeps its own slot even when its neighbours are hidden: slots are 24 apart, so
    // mark 3 stands at 214 + 2 * 24 = 262 and does not close up to mark 1.
    EXPECT_EQ(form->mark[1]->pos(), QPoint(214, 4));
    EXPECT_EQ(form->mark[3]->pos(), QPoint(262, 4));
    EXPECT_EQ(form->btn_play->pos(), QPoint(8, 4));
    EXPECT_EQ(form->shape1->geometry().topLeft(), QPoint(86, 13));
    EXPECT_EQ(form->shape1->width(), 100);
    EXPECT_EQ(knob().topLeft(), QPoint(86, 13));
    EXPECT_FALSE(form->Label1->isVisible());
    EXPECT_FALSE(form->btn_zamknij->isVisible());
    EXPECT_FALSE(form->img_up->isVisible());
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_FALSE(form->Playing()) << "a recording does not start by itself";
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Stopped);

    // A mark both seeks and starts the player, which was stopped until now. The upper bound leaves
    // 300 ms for playback to run on between the click and the check.
    QTest::mouseClick(form->mark[3], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Playing);
    EXPECT_GE(form->mp1.Position(), 12000);
    EXPECT_LT(form->mp1.Position(), 12300);
    EXPECT_TRUE(form->Timer1.isActive());
    // The second jump goes backwards while the recording is playing, and playback must carry on
    // from the new place.
    QTest::mouseClick(form->mark[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_GE(form->mp1.Position(), 5000);
    EXPECT_LT(form->mp1.Position(), 5300);
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Playing);
}

TEST_F(MediaWindow, WithoutTheSecondMarkThereAreNoMarksAtAll) {
    // The second entry alone decides: it is -1, so the three valid marks around it are ignored and
    // the narrow layout is used.
    form->Marks = {3000, -1, 7000, 9000};
    form->Open(mkRecording, recording("cd/Teksty_wav/1.wav", 2000));
    EXPECT_EQ(markVisibility(*form), std::vector<bool>(4, false));
    EXPECT_FALSE(form->HasMarks());
    EXPECT_EQ(form->size(), QSize(200, 33));
    EXPECT_EQ(form->Image1->Picture(), form->img_audio_dol->Picture());
}

TEST_F(MediaWindow, AWavFileOpenedAsAFilmIsLaidOutAsARecordingAndWaits) {
    // The file overrides the kind passed in. Kind() then reports a recording, so layout and the
    // rule of not starting by itself follow the file and not the caller.
    form->Open(mkFilm, recording("cd/Teksty_wav/2.wav", 2000));
    EXPECT_EQ(form->Kind(), mkRecording);
    EXPECT_EQ(form->size(), QSize(200, 33));
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_FALSE(form->Playing());
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Stopped);
}

TEST_F(MediaWindow, TheTransportButtonsPlayPauseAndStop) {
    form->Open(mkRecording, recording("cd/Teksty_wav/1.wav", 3000));
    QTest::mouseClick(form->btn_play, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(form->Playing());
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Playing);
    QTest::mouseClick(form->btn_pause, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Paused);
    EXPECT_FALSE(form->Playing());
    EXPECT_FALSE(form->Timer1.isActive());
    // Pause is a toggle: the second click resumes, and has to restart the timer that the first one
    // stopped.
    QTest::mouseClick(form->btn_pause, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Playing);
    EXPECT_TRUE(form->Playing());
    EXPECT_TRUE(form->Timer1.isActive());
    // Lets the position move off 0 first, so that the check after the stop proves a rewind.
    QTest::qWait(150);
    QTest::mouseClick(form->btn_stop, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Stopped);
    EXPECT_EQ(form->mp1.Position(), 0);
}

TEST_F(MediaWindow, APressOnTheBarSeeksInWholeStepsOfTheLength) {
    form->Open(mkRecording, recording("cd/Teksty_wav/1.wav", 9200));
    // Bar 100 wide, knob 8: a pixel is 9200 div 92 = 100 ms.
    QTest::mouseClick(form->shape1, Qt::LeftButton, {}, QPoint(0, 2));
    // A press on the bar starts a stopped recording as well as seeking in it.
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Playing);
    EXPECT_LT(form->mp1.Position(), 200) << "the left end seeks to 0";
    EXPECT_TRUE(form->Playing());
    // Calls the handler directly with the x of the press: 46 pixels * 100 ms = 4600 ms.
    form->shape1MouseDown(46);
    EXPECT_GE(form->mp1.Position(), 4600);
    EXPECT_LT(form->mp1.Position(), 4800);
}

TEST_F(MediaWindow, ARecordingOfNoLengthKeepsTheKnobAtTheStartAndIgnoresSeeks) {
    course.writeBytes("cd/Teksty_wav/0.wav", WavBytes(1, 16, 2, 0, ""));
    form->Open(mkRecording, course.dir() + "cd/Teksty_wav/0.wav");
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->mp1.Length(), 0);
    // Run by hand, since nothing is playing. The knob's place is a position divided by the length,
    // so a length of 0 needs its own path and must leave the knob at the bar's left end, 86.
    form->Timer1Timer();
    EXPECT_EQ(knob().x(), 86);
    // With no length there is nowhere to seek to, so the press must not start the player either,
    // unlike a press on the bar of a normal recording.
    form->shape1MouseDown(50);
    EXPECT_FALSE(form->Playing());
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Stopped);
}

TEST_F(MediaWindow, APictureIsShownInItsOwnLayout) {
    course.writePicture("Rozumienia_gfx_r/kot.bmp", 200, 100, Qt::darkGreen);
    // All four marks are valid, which shows that it is the picture kind that hides them and not
    // missing values.
    form->Marks = {1000, 2000, 3000, 4000};
    form->Open(mkPicture, course.dir() + "Rozumienia_gfx_r\\kot.bmp");
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->img->geometry(), QRect(4, 24, 200, 100));
    EXPECT_TRUE(form->img->isVisible());
    // The window is sized from the picture: 200 + 14 wide, and 100 high plus 24 above and 58
    // below, which gives 214 by 182.
    EXPECT_EQ(form->size(), QSize(214, 24 + 100 + 58));
    EXPECT_EQ(form->btn_zamknij->y(), 130);
    EXPECT_EQ(markVisibility(*form), std::vector<bool>(4, false));
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_FALSE(form->btn_play->isVisible());
    EXPECT_FALSE(form->shape1->isVisible());
    // The title strip stops 23 short of the right edge, so it is 191 wide.
    EXPECT_EQ(form->Label1->geometry(), QRect(0, 0, 214 - 23, 18));
    EXPECT_TRUE(log->Loaded.isEmpty()) << "a picture needs no player";
}

TEST_F(MediaWindow, MissingFilesAndUnknownKindsAreReportedAndNothingIsShown) {
    struct Case {
        int kind;
        std::string file;
        const char* message;
    };
    // The first three cases name files that do not exist. The last uses a film that does exist, so
    // only the kind 7 can cause its message.
    const Case cases[] = {
        {mkFilm, course.dir() + "Teksty_mpg_r\\9.mpg", "Tutaj będzie film"},
        {mkRecording, course.dir() + "cd\\Teksty_wav\\9.wav", "Tutaj będzie nagranie"},
        {mkPicture, course.dir() + "teksty\\9.bmp", "Tutaj bedzie obrazek!"},
        {7, film, "brak typu!"},
    };
    for (const Case& c : cases) {
        // A new collector for each case, so the comparison with exactly one text also catches a
        // repeated message.
        LearnerMessages messages;
        form->Open(c.kind, c.file);
        EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_FALSE(form->isVisible()) << c.message;
        EXPECT_FALSE(Windows.MediaWindowShown) << c.message;
    }
}

TEST_F(MediaWindow, ClosingStopsAndClosesThePlayerAndDetachesTheFilm) {
    form->Open(mkFilm, film);
    QTest::mouseClick(form->btn_zamknij, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(Windows.MediaWindowShown);
    EXPECT_FALSE(form->mp1.IsOpen());
    // The sink belongs to Panel1, so the engine must let go of it when the window closes and not
    // keep drawing to a hidden panel.
    EXPECT_EQ(engine()->VideoSink(), nullptr);
    EXPECT_FALSE(form->Timer1.isActive());

    // Hidden some other way (another screen hides it): the player closes too, and the
    // shown flag is the other screen's to clear.
    form->Open(mkFilm, film);
    // The same form opens again after a close, so closing must leave it reusable.
    ASSERT_TRUE(form->mp1.IsOpen());
    form->hide();
    EXPECT_FALSE(form->mp1.IsOpen());
    EXPECT_EQ(engine()->VideoSink(), nullptr);
    EXPECT_TRUE(Windows.MediaWindowShown);
}

TEST_F(MediaWindow, DraggingTheTitleStripMovesTheWindow) {
    form->Open(mkFilm, film);
    const QPoint start = form->pos();
    QWidget* strip = form->Label1;
    // Sends events straight to the strip, with the global point worked out from where the strip is
    // at that moment. Local points therefore mean something different once the window has moved.
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(local), QPointF(strip->mapToGlobal(local)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(strip, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(50, 5), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(80, 25), Qt::NoButton, Qt::LeftButton);
    // The pointer went from (50, 5) to (80, 25), and the window moves by the same difference.
    EXPECT_EQ(form->pos(), start + QPoint(30, 20));
    // The window has moved under the pointer by (30, 20), so the same point on the screen is now
    // (50, 5) in the strip.
    send(QEvent::MouseButtonRelease, QPoint(80, 25) - QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form->pos(), start + QPoint(30, 20)) << "the move ends with the release";
}

TEST_F(MediaWindow, KeysAreTakenAndIgnoredWhileTheWindowIsActive) {
    form->Open(mkFilm, film);
    bool reachedButton = false;
    // Lets the button take the keyboard focus, so that a space would reach it if the window did
    // not take the key first.
    form->btn_play->setFocusPolicy(Qt::StrongFocus);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->btn_play->setFocus();
    // Only watches: returning false lets every event go on to the button, so the spy cannot itself
    // be the reason a key has no effect.
    struct Spy : QObject {
        bool* flag;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) *flag = true;
            return false;
        }
    } spy;
    spy.flag = &reachedButton;
    form->btn_play->installEventFilter(&spy);
    QTest::keyClick(form->btn_play, Qt::Key_Space);
    EXPECT_FALSE(reachedButton);
    // Still playing, so the space did not work any of the transport buttons.
    EXPECT_EQ(form->mp1.Mode(), TMPMode::Playing);
}

// ---- What a screen reader reads ------------------------------------------------------------

TEST_F(MediaWindow, AScreenReaderReadsEveryLayoutAndThePlayedPosition) {
    course.writePicture("Rozumienia_gfx_r/kot.bmp", 200, 100, Qt::darkGreen);
    struct Case {
        const char* what;
        int kind;
        std::string file;
        // Names that must be among those read. Others may be present, so this list need not be
        // complete, while the check for unnamed elements covers the whole window.
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {"film",
         mkFilm,
         film,
         {"Film", "Odtwórz", "Pauza", "Zatrzymaj", "Postęp odtwarzania", "Tekst 90",
          "Pasek okna: przeciągnij, by przesunąć okno"}},
        {"recording",
         mkRecording,
         recording("cd/Teksty_wav/1.wav", 20000),
         {"Odtwórz", "Postęp odtwarzania", "Fragment B", "Fragment D"}},
        {"picture",
         mkPicture,
         course.dir() + "Rozumienia_gfx_r\\kot.bmp",
         {"Tekst 90", "Pasek okna: przeciągnij, by przesunąć okno"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for every case. Only the recording turns them into buttons: entries 1 and 3
        // are read as Fragment B and Fragment D.
        form->Marks = {-1, 5000, -1, 12000};
        form->Open(c.kind, c.file);
        ASSERT_TRUE(form->isVisible());
        auto walk = accessible_walk::Walk(form.get());
        EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
        for (const char* name : c.names)
            EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name)))
                << name << "\n"
                << accessible_walk::Report(walk);
        // Played and stopped, nothing loses its name.
        if (c.kind != mkPicture) {
            form->btn_playClick();
            form->btn_stopClick();
            walk = accessible_walk::Walk(form.get());
            EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
        }
        // Every case uses the same form, so each one is closed before the next layout is opened.
        form->btn_zamknijClick();
    }
}

TEST_F(MediaWindow, TheBarIsAProgressBarReadWithThePositionPlayed) {
    form->Open(mkFilm, film); // 5000 ms in the fake engine
    // Qt owns the returned interface and keeps it with the widget, so it is not deleted here.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form->shape1);
    EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
    ASSERT_NE(bar->valueInterface(), nullptr);
    EXPECT_EQ(bar->valueInterface()->minimumValue().toInt(), 0);
    // The bar is read in percent, whatever the length of the film or its width in pixels: 600 of
    // 5000 ms reads as 12.
    EXPECT_EQ(bar->valueInterface()->maximumValue().toInt(), 100);
    QTest::qWait(600);
    const int value = bar->valueInterface()->currentValue().toInt();
    EXPECT_GT(value, 0);
    EXPECT_EQ(value, RoundHalfEven(100.0 * form->mp1.Position() / form->mp1.Length()));
    // The knob shows the same position: decoration, passed over.
    QAccessibleInterface* knobFace = QAccessible::queryAccessibleInterface(form->sHAPE2);
    EXPECT_TRUE(accessible_walk::IsDecoration(knobFace));
    form->btn_stopClick();
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 0);
    // The names follow the interface language.
    G.LangDir = LangDirOf(1);
    EXPECT_EQ(bar->text(QAccessible::Name), "Playback position");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Label1)->text(QAccessible::Name),
              "Window bar: drag it to move the window");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Label1)->role(), QAccessible::TitleBar);
}
