// The dialogues screen on dialogues of its own: the tabs stacked by the dialogue's letters,
// playing the whole dialogue and one person's part (the other person's lines held), recording
// a line and hearing it in place of the model, Translation's asked line, the Listening
// Comprehension questions and the Drag & Drop words moved with real mouse events and by
// keyboard alone (stored byte for byte as the mouse's), the scores of each tab into both
// stores, the printout to PDF; and every tab on the English demo course with screenshots.

#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/windows.h"
#include "controls/drag_word.h"
#include "controls/holder.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "exercises/dialogue_pictures.h"
#include "exercises/dialogues_screen.h"
#include "exercises/exercise_frame.h"
#include "lessons/dispatcher.h"
#include "media/fake_media.h"
#include "media/media_player.h"
#include "media/recorder.h"
#include "media/wav_file.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "repetitions/repetition_store.h"
#include "results/results_store.h"
#include "support/accessible_walk.h"
#include "support/fixture_course.h"
#include "support/fixture_learner.h"
#include "support/modal_watcher.h"
#include "support/print_dialog.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each position and state a flat colour of its own, so one pixel tells which picture a tab
// shows. Position 1 is (210, 100, 20) when active and (20, 90, 90) when not. Up to position 5 the
// channels stay within 255.
QColor TabColour(int position, bool active) {
    return active ? QColor(200 + 10 * position, 100, 20) : QColor(20, 60 + 30 * position, 90);
}

// The dialogue records hold their texts in code page 1250, while the literals here are UTF-8. A
// letter such as "ś" takes two bytes in the source and one in the record.
std::string Cp1250(const char* utf8) {
    return ToCp1250(QString::fromUtf8(utf8));
}

// Speaker 1 is person A and 2 is person B. Both texts are UTF-8 here and are converted by
// Dialogue.
struct Line {
    int speaker;
    const char* text; // "Name: text"
    const char* translation;
};

// A dialogue whose line n is recorded as "l<n>" (dialogue 1) or "m<n>" (dialogue 2).
TDialog Dialogue(const std::string& tabs, const std::vector<Line>& lines,
                 const std::string& prefix = "l") {
    TDialog d;
    d.PictureCode = "D_station";
    d.NameKey = "DIA_TEST";
    // One letter for each of the five tabs in order; with "TTNTT" the third tab is not shown.
    d.Tabs = tabs;
    d.Layout = 1;
    d.LineCount = static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        d.Recording[i] = prefix + std::to_string(i + 1);
        d.Speaker[i] = lines[i].speaker;
        d.Text[i] = Cp1250(lines[i].text);
        d.Translation[i] = Cp1250(lines[i].translation);
    }
    return d;
}

const std::vector<Line> kFiveLines = {
    {1, "Ann: Good morning to you.", "Dzień dobry."},
    {2, "Bob: Hello there, my dear friend Ann.", "Cześć, moja droga przyjaciółko."},
    {1, "Ann: Where are you going today with that big bag?", "Dokąd dziś idziesz z tą torbą?"},
    {2, "Bob: To the station, because my train leaves soon.", "Na dworzec, bo zaraz mam pociąg."},
    {1, "Ann: Have a good trip then!", "Udanej podróży!"},
};

class DialoguesScreen : public ::testing::Test {
protected:
    // Builds a whole small course on disk, with fake sound output and input, before the screen is
    // made. Each test starts from cleared globals and the same seed, so the lines, questions and
    // gaps chosen at random repeat from run to run.
    void SetUp() override {
        ResetGlobals();
        ResetLesson();
        ClearPathCache();
        RandSeed(11);
        log = std::make_shared<TFakePlaybackLog>();
        SetPlaybackEngineFactory(FakeEngineFactory(log));
        capture = std::make_shared<TFakeCapture>();
        SetAudioCaptureFactory(FakeCaptureFactory(capture));

        UseFixtureLearner(course);
        G.WindowCaption = "Kurs";
        G.Edition = 1;
        // Each tab position has two pictures, a plain one and one ending in "a" for the open tab,
        // coloured by TabColour so that they can be recognised.
        for (int k = 1; k <= 5; ++k) {
            course.writePicture("but_r/zakl/dial_" + std::to_string(k) + ".bmp", 100, 24,
                                TabColour(k, false));
            course.writePicture("but_r/zakl/dial_" + std::to_string(k) + "a.bmp", 100, 24,
                                TabColour(k, true));
        }
        course.writePicture("gfx_r/panel_dialogi.bmp", 100, 600, QColor(30, 40, 80));
        course.writePicture("cd/dialogi_tlo/tmp.jpg", 700, 600, QColor(250, 250, 235));
        // Silent recordings for both name prefixes. They are short, so that playing a whole
        // dialogue ends well within the wait in ChainEnds.
        for (const char* prefix : {"l", "m"})
            for (int n = 1; n <= 5; ++n)
                course.writeBytes("cd/Dialogi/" + std::string(prefix) + std::to_string(n) + ".wav",
                                  MakeWavFile(std::vector<int16_t>(400, 0), 8000)); // 50 ms
        for (const char* sound : {"ok", "no"})
            course.writeBytes(std::string("Wav_r/") + sound + ".wav",
                              MakeWavFile(std::vector<int16_t>(80, 0), 8000));
        // The path cache is cleared a second time because the files above were written after the
        // first clearing; a lookup remembered in between could still miss them.
        ClearPathCache();

        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        player = std::make_unique<TMediaPlayer>();
        // The global holds a plain pointer and the fixture keeps the ownership, so TearDown sets
        // the pointer to null before it frees the player.
        Windows.MediaPlayer1 = player.get();
        form20 = std::make_unique<TForm20>();
        screen = std::make_unique<TDialogi_Form>();
        // Replaces the real waiting. Each pause is written down and returns at once, so a test can
        // check its length without spending the time.
        screen->HoldPause = [this](int ms) {
            holds.push_back(ms);
            // Calling an empty std::function throws, and most tests set no onHold.
            if (onHold) onHold();
        };

        Course._Dialogi = {Dialogue("TTTTT", kFiveLines)};
        ResultsStore.Results.clear();
        // One result record for each tab: type 70 belongs to tab 1, 71 to tab 2 and so on to 74
        // for tab 5. The screen's scores are looked up in these.
        for (int type = 70; type <= 74; ++type) {
            TCW_Info record;
            record.Key = "dia_1";
            record.Type = type;
            ResultsStore.Results.push_back(record);
        }
        RepetitionStore.clear();
        // The same key as in the records above, which ties the opened lesson to them.
        Lesson.LessonKey = "dia_1";
        QCursor::setPos(2000, 2000);
    }

    // Takes things down in the opposite order to SetUp: the screen goes before the windows and the
    // player it works with, and the global stores are emptied last.
    void TearDown() override {
        if (screen->isVisible()) screen->hide();
        screen.reset();
        form20.reset();
        Windows.MediaPlayer1 = nullptr;
        player.reset();
        holder.reset();
        // Ends a recording that a failed test may have left running. The file name uses
        // G.ProgramDir, so this has to come before ResetGlobals.
        NamedFileRecorder().StopAndSave(G.ProgramDir + "leftover");
        SetPlaybackEngineFactory(nullptr);
        SetAudioCaptureFactory(nullptr);
        Navigation = {};
        // One test fixes the clock; an empty source takes that away again, so later tests are not
        // left with its date.
        SetClockSource({});
        Course._Dialogi.clear();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetLesson();
        ResetGlobals();
        ClearPathCache();
    }

    // Dialogues count from 1. A failed ASSERT here leaves only this helper, not the test that
    // called it. The wait for an active window matters to the keyboard tests, as keys go to the
    // control with the focus.
    void Open(int tab = 0, int dialogue = 1) {
        ASSERT_TRUE(screen->Open(dialogue, tab));
        screen->ShowScreen();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QApplication::processEvents();
    }

    // The files the player loaded, by name alone.
    QStringList Played() const {
        // Keeps the names' letter case as the player got them, which is why some tests expect
        // ".Wav" and others ".wav".
        QStringList names;
        for (const QString& path : log->Loaded)
            names << QFileInfo(path).fileName();
        return names;
    }
    // Waits until the playback chain has run out.
    bool ChainEnds() {
        // The marker is empty once no line is left to play. The wait keeps handling events, which
        // the player needs to go on from line to line, and gives false after five seconds.
        return QTest::qWaitFor([this] { return screen->State.Marker().empty(); }, 5000);
    }

    const TCW_Info& Record(int type) const {
        for (const TCW_Info& r : ResultsStore.Results)
            if (r.Type == type) return r;
        static TCW_Info none;
        return none;
    }

    // The centre of a box of the paint box, in the screen.
    QPoint InScreen(const TDialogBox& box) const {
        // The box is given in the paint box's coordinates, so the paint box's position is added to
        // reach the screen's.
        return screen->PaintBox1->pos() +
               QPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    }
    void ClickText(QPoint inScreen) {
        // The pointer arrives before it presses, as a real one does, so the hover handling runs
        // first.
        QTest::mouseMove(screen->PaintBox1, screen->PaintBox1->mapFrom(screen.get(), inScreen));
        QTest::mouseClick(screen->PaintBox1, Qt::LeftButton, {},
                          screen->PaintBox1->mapFrom(screen.get(), inScreen));
    }
    void ClickLine(int n) { ClickText(InScreen(screen->State.Line(n).Box)); }

    // Drags word label g to a point of the screen with real presses and moves. The pressed
    // label keeps the pointer's events until the release, as the window system gives them.
    void DragWord(int g, QPoint to) {
        // The labels count from 1, and word g belongs to gap g.
        TDragWord* word = screen->lbl[static_cast<size_t>(g)];
        const QPoint from = word->geometry().center();
        QTest::mousePress(word, Qt::LeftButton, {}, word->rect().center());
        // A small first step, then halfway, then the target, so the label sees a movement and not
        // one jump. mapFrom is worked out anew for each point, because the label may have moved
        // since the last one and its own coordinates with it.
        for (QPoint at : {from + QPoint(5, -5), (from + to) / 2, to})
            QTest::mouseMove(word, word->mapFrom(screen.get(), at));
        QTest::mouseRelease(word, Qt::LeftButton, {}, word->mapFrom(screen.get(), to));
        QApplication::processEvents();
    }
    // The key goes where the window system sends it: to the control with the focus.
    void Key(Qt::Key key) {
        // With no control focused the screen itself takes the key.
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to ? to : screen.get(), key);
    }
    // The search starts one place after the beginning because index 0 is no word of the panel.
    bool OnWord() const {
        QWidget* focus = QApplication::focusWidget();
        return focus &&
               std::find(screen->lbl.begin() + 1, screen->lbl.end(), focus) != screen->lbl.end();
    }
    // Presses Tab until the control (or, with none, a word of the panel) has the focus.
    bool TabTo(QWidget* control) {
        const auto there = [&] {
            return control ? QApplication::focusWidget() == control : OnWord();
        };
        // The limit of 40 presses makes a control that Tab cannot reach end in a failed test and
        // not in an endless loop.
        for (int presses = 0; presses < 40 && !there(); ++presses)
            Key(Qt::Key_Tab);
        return there();
    }
    // Where the keyboard's mark stands under gap h.
    QRect BarUnder(int h) const {
        // The mark is a strip 3 pixels high, 2 below the gap's box and just as wide. It is worked
        // out from the box as laid out at the moment of the call, so it has to be asked for again
        // after the text changes.
        const TDialogBox& box = screen->State.Gaps()[static_cast<size_t>(h)].Box;
        return QRect(screen->PaintBox1->x() + box.Left, screen->PaintBox1->y() + box.Bottom + 2,
                     box.Right - box.Left, 3);
    }
    // Drops word label g on gap h by keyboard, as the learner sees it: the arrows to the word,
    // Space, the arrows until the mark is under the gap, then Enter.
    void KeyDrop(int g, int h) {
        // The focus must already be on a word, as the arrows walk only from there; callers press
        // Tab first by way of TabTo.
        ASSERT_TRUE(OnWord());
        QWidget* word = screen->lbl[static_cast<size_t>(g)];
        // Right alone is enough to reach the word, since the walk goes round at the end of the
        // panel.
        for (int presses = 0; presses < 30 && QApplication::focusWidget() != word; ++presses)
            Key(Qt::Key_Right);
        ASSERT_EQ(QApplication::focusWidget(), word);
        Key(Qt::Key_Space);
        ASSERT_TRUE(screen->Keyboard.Holding());
        for (int presses = 0; presses < 30 && screen->InsertionBar() != BarUnder(h); ++presses)
            Key(Qt::Key_Down);
        ASSERT_EQ(screen->InsertionBar(), BarUnder(h));
        Key(Qt::Key_Return);
        // Enter lets go of the word after a wrong drop as well as after a right one.
        EXPECT_FALSE(screen->Keyboard.Holding());
    }
    // Records line n with the record button, the fake microphone giving lengthMs.
    void RecordLine(int n, int lengthMs) {
        // The length is set before the press because the fake gives it to the recording that the
        // press starts. Press and release are sent apart, as the button records while it is held.
        capture->LengthMs = lengthMs;
        TLineButton* button = screen->Nag[static_cast<size_t>(n)];
        ASSERT_TRUE(button->isVisible()) << "no record button on line " << n;
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    FixtureCourse course;
    std::shared_ptr<TFakePlaybackLog> log;
    std::shared_ptr<TFakeCapture> capture;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TMediaPlayer> player;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TDialogi_Form> screen;
    // The length of each held pause in milliseconds, in the order they came.
    std::vector<int> holds;
    std::function<void()> onHold;
};

// ---- Tabs -------------------------------------------------------------------------------------

TEST_F(DialoguesScreen, ShownTabsAreStackedFromTheTopWithPositionPictures) {
    Course._Dialogi = {Dialogue("TTNTT", kFiveLines)};
    Open();
    const std::vector<int> shown = {1, 2, 4, 5};
    for (size_t k = 0; k < shown.size(); ++k) {
        TFreshOnMouseImage* tab = screen->Image[static_cast<size_t>(shown[k])];
        SCOPED_TRACE(shown[k]);
        EXPECT_TRUE(tab->isVisible());
        // The hidden tab leaves no hole: tabs 1, 2, 4 and 5 stand at 66, 91, 116 and 141.
        EXPECT_EQ(tab->y(), 66 + 25 * static_cast<int>(k));
        EXPECT_EQ(screen->TabPosition[static_cast<size_t>(shown[k])], static_cast<int>(k) + 1);
        // Tab 1 is open: its picture is its position's "a" picture.
        EXPECT_EQ(tab->Picture().pixelColor(50, 12), TabColour(static_cast<int>(k) + 1, k == 0));
    }
    EXPECT_FALSE(screen->Image[3]->isVisible());
    // The hidden tab 3 has position 3, the same as tab 4, which stands in its place. The position
    // alone therefore does not say whether a tab is shown.
    EXPECT_EQ(screen->TabPosition[3], 3);

    QTest::mouseClick(screen->Image[5], Qt::LeftButton);
    EXPECT_EQ(screen->State.Tab(), 5);
    // Tab 5 stands in fourth place, so it shows the fourth position's picture and not the fifth's.
    EXPECT_EQ(screen->Image[5]->Picture().pixelColor(50, 12), TabColour(4, true));
    EXPECT_EQ(screen->Image[1]->Picture().pixelColor(50, 12), TabColour(1, false));
}

TEST_F(DialoguesScreen, TheTranslationTabAndBoxFollowTheEditionAndLanguage) {
    struct Case {
        int edition;
        int lang;
        bool translationTab;
        bool translationBox;
    };
    // The tab and the box are decided separately. Edition 1 with language 0 has both and with
    // language 2 neither, while editions 2 and 3 are expected to keep the tab without the box.
    for (const Case& c : {Case{1, 0, true, true}, Case{1, 2, false, false}, Case{2, 2, true, false},
                          Case{3, 0, true, false}}) {
        SCOPED_TRACE(std::to_string(c.edition) + "/" + std::to_string(c.lang));
        G.Edition = c.edition;
        G.LangNumber = c.lang;
        Open(1);
        EXPECT_EQ(screen->Image[3]->isVisible(), c.translationTab);
        const QPoint over = InScreen(screen->State.Line(2).Box);
        QTest::mouseMove(screen->PaintBox1, screen->PaintBox1->mapFrom(screen.get(), over));
        EXPECT_EQ(screen->Image6->isVisible(), c.translationBox);
        if (c.translationBox) {
            EXPECT_EQ(screen->lbl_tlumacz->text(),
                      QString::fromUtf8("Cześć, moja droga przyjaciółko."));
            // A short translation gets the smallest box, whose picture is 652 by 62.
            EXPECT_EQ(screen->Image6->geometry(), QRect(40, 536, 652, 62));
            EXPECT_EQ(screen->PaintBox1->cursor().shape(), Qt::PointingHandCursor);
            // Off the text the box goes.
            QTest::mouseMove(screen->PaintBox1, QPoint(5, 440));
            EXPECT_FALSE(screen->Image6->isVisible());
        }
        // Closes the screen so that the next case opens it with its own edition and language
        // already set.
        screen->Close();
    }
}

// ---- Listening --------------------------------------------------------------------------------

TEST_F(DialoguesScreen, PlayingTheWholeDialogueGoesLineByLineAndScoresTheTab) {
    Open(1);
    std::vector<int> blueWhenLoaded;
    QObject::connect(player.get(), &TMediaPlayer::ModeChanged, [&] {
        // The current line is noted at the moment playing starts, which shows that the highlight
        // goes to a line together with its sound and not after it.
        if (player->Mode() == TMPMode::Playing)
            blueWhenLoaded.push_back(screen->State.CurrentLine());
    });
    QTest::mouseClick(screen->btn_playAll, Qt::LeftButton);
    ASSERT_TRUE(ChainEnds());
    EXPECT_EQ(Played(), QStringList({"l1.wav", "l2.wav", "l3.wav", "l4.wav", "l5.wav"}));
    EXPECT_EQ(blueWhenLoaded, std::vector<int>({1, 2, 3, 4, 5}));
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(screen->State.Line(n).Blue) << n;

    // Leaving the tab after playing scores it 100, done.
    QTest::mouseClick(screen->Image[2], Qt::LeftButton);
    // The score is stored on leaving the tab, so it is read only after the click on another one.
    EXPECT_EQ(Record(70).Score, 100);
    EXPECT_EQ(Record(70).Done, 1);
    EXPECT_EQ(Record(70).Attempts, 1);
    // A tab only looked at is not scored.
    QTest::mouseClick(screen->Image[1], Qt::LeftButton);
    // Tab 2 was opened by the click above and left again without any work on it, so its record of
    // type 71 stays untouched.
    EXPECT_EQ(Record(71).Attempts, 0);
}

TEST_F(DialoguesScreen, PersonBHoldsTheLinesOfAPersonAFor70MsACharacter) {
    Open(1);
    ModalWatcher watcher; // the one-time notice of the person buttons
    bool heldBlueAndSilent = true;
    onHold = [&] {
        heldBlueAndSilent =
            heldBlueAndSilent && screen->State.Line(1).Blue && log->Loaded.isEmpty();
    };
    QTest::mouseClick(screen->btn_play_B, Qt::LeftButton);
    // Only the spoken part counts, without "Ann: ". These 20 characters give 20 pauses of 70 ms,
    // that is 1400 ms in all.
    const int firstLine = static_cast<int>(std::string("Good morning to you.").size());
    ASSERT_GE(static_cast<int>(holds.size()), firstLine);
    EXPECT_TRUE(
        std::all_of(holds.begin(), holds.begin() + firstLine, [](int ms) { return ms == 70; }));
    EXPECT_TRUE(heldBlueAndSilent);
    ASSERT_FALSE(log->Loaded.isEmpty());
    EXPECT_EQ(Played().first(), "l2.wav");
    // The watcher gathers the texts of the message boxes shown. There was one, the notice of the
    // person buttons.
    EXPECT_EQ(watcher.texts, QStringList({"Tekst 114"}));

    // The walk goes on: line 3 (A) is held, line 4 (B) played, line 5 held, then it ends.
    ASSERT_TRUE(ChainEnds());
    EXPECT_EQ(Played(), QStringList({"l2.wav", "l4.wav"}));
    // The held lines of person A have 20, 44 and 22 characters, which makes 86 pauses in the whole
    // walk.
    const size_t held = std::string("Good morning to you.").size() +
                        std::string("Where are you going today with that big bag?").size() +
                        std::string("Have a good trip then!").size();
    EXPECT_EQ(holds.size(), held);
    // The notice comes once in a run.
    QTest::mouseClick(screen->btn_play_C, Qt::LeftButton);
    ASSERT_TRUE(ChainEnds());
    // Still the one text from the first button, so the second button showed no notice.
    EXPECT_EQ(watcher.texts.size(), 1);
}

TEST_F(DialoguesScreen, PersonAInADialogueThatBeginsWithBPlaysAtOnce) {
    Course._Dialogi = {Dialogue(
        "TTTTT",
        {{2, "Bob: Hi.", "Cześć."}, {1, "Ann: Hello Bob.", "Cześć, Bob."}, {2, "Bob: Bye.", "Pa."}},
        "m")};
    Open(1);
    QTest::mouseClick(screen->btn_play_A, Qt::LeftButton);
    // The line of B before A's first line is skipped and not held, so there is nothing to wait for
    // before m2.wav.
    EXPECT_TRUE(holds.empty());
    ASSERT_FALSE(log->Loaded.isEmpty());
    EXPECT_EQ(Played().first(), "m2.wav");
    EXPECT_TRUE(screen->State.Line(2).Blue);
    ASSERT_TRUE(ChainEnds());
    // Only the last line was held after A's line.
    EXPECT_EQ(holds.size(), std::string("Bye.").size());
    EXPECT_FALSE(screen->btn_play_C->isVisible()); // two people
}

TEST_F(DialoguesScreen, AMissingLineRecordingIsNamedAndStopsTheChain) {
    // The file is removed after SetUp, so the cache must forget the path it may have found
    // earlier.
    QFile::remove(QString::fromStdString(course.dir() + "cd/Dialogi/l1.wav"));
    ClearPathCache();
    Open(1);
    ModalWatcher watcher;
    QTest::mouseClick(screen->btn_playAll, Qt::LeftButton);
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].startsWith("Nie odnaleziono pliku: "))
        << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[0].endsWith("l1.wav"));
    EXPECT_TRUE(screen->State.Marker().empty());
    EXPECT_TRUE(log->Loaded.isEmpty());
}

// ---- Speaking and Translation -----------------------------------------------------------------

TEST_F(DialoguesScreen, ARecordedLineReplacesTheModelUntilSwitchedBack) {
    Open(2);
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(screen->Nag[static_cast<size_t>(n)]->isVisible());
    // The buttons are made for more lines than this dialogue has; those beyond the fifth line stay
    // hidden.
    EXPECT_FALSE(screen->Nag[6]->isVisible());

    // 299 ms is too short.
    {
        ModalWatcher watcher;
        // 299 and 300 ms stand on either side of the limit: the first is refused with a message,
        // the second kept.
        RecordLine(2, 299);
        EXPECT_EQ(watcher.texts, QStringList({"Tekst 82"}));
    }
    // State 1 plays the model and state 2 the learner's own recording.
    EXPECT_EQ(screen->State.Line(2).RecordedState, 1);
    // A refused recording does not count as work on the tab, so it would not lead to a score.
    EXPECT_FALSE(screen->State.Touched());

    RecordLine(2, 300);
    EXPECT_EQ(screen->State.Line(2).RecordedState, 2);
    EXPECT_EQ(screen->State.Line(2).PlaybackName, "save_2.wav");
    // The state names the recording "save_2.wav", but the file on disk ends in ".Wav", and so does
    // the path given to the player.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(G.ProgramDir + "save_2.Wav")));
    EXPECT_EQ(screen->Lek[2]->Picture(), LineSwitchPicture(true));

    // Taking a recording opens it to measure its length, which puts it in the log. Without
    // clearing, it would look as if it had been played already.
    log->Loaded.clear();
    ClickLine(2);
    ASSERT_TRUE(ChainEnds());
    EXPECT_EQ(Played(), QStringList({"save_2.Wav"}));

    QTest::mouseClick(screen->Lek[2], Qt::LeftButton);
    // Switching back changes only what is played, and the next click on the line loads l2.wav
    // again.
    EXPECT_EQ(screen->State.Line(2).RecordedState, 1);
    EXPECT_EQ(screen->Lek[2]->Picture(), LineSwitchPicture(false));
    log->Loaded.clear();
    ClickLine(2);
    ASSERT_TRUE(ChainEnds());
    EXPECT_EQ(Played(), QStringList({"l2.wav"}));

    screen->Close();
    // Recording once is enough for the full score of tab 2, and closing the screen stores it just
    // as a change of tab does.
    EXPECT_EQ(Record(71).Score, 100);
    EXPECT_EQ(Record(71).Done, 1);
}

TEST_F(DialoguesScreen, TranslationAsksALineInPolishAndPlaysTheLearnerThenTheModel) {
    Open(3);
    // The screen picks the line itself, so the test finds it by its mark. If no line were marked,
    // asked would stay 0 and fail the next check.
    int asked = 0;
    for (int n = 1; n <= 5; ++n)
        if (screen->State.Line(n).Marked) asked = n;
    ASSERT_GE(asked, 1);
    // With five lines the asked one must be among the first four; the last line is not accepted.
    ASSERT_LE(asked, 4);
    // The asked line is shown in Polish, with its record button only.
    bool polish = false;
    // The line may be laid out as several words, and the flag keeps the value of the last one
    // found.
    for (const TDialogDrawItem& item : screen->Layout().Items)
        if (item.Line == asked && item.What == TDialogDrawItem::Kind::Word) polish = item.Polish;
    EXPECT_TRUE(polish);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(screen->Nag[static_cast<size_t>(n)]->isVisible(), n == asked) << n;

    // Before it is recorded, a click on it plays nothing.
    ClickLine(asked);
    EXPECT_TRUE(log->Loaded.isEmpty());
    RecordLine(asked, 800);
    log->Loaded.clear(); // the recording was opened to measure it
    ClickLine(asked);
    ASSERT_TRUE(ChainEnds());
    const QString model = "l" + QString::number(asked) + ".wav";
    // The order matters: the learner's attempt is heard first and the model after it, both from
    // one click.
    EXPECT_EQ(Played(), QStringList({"save_" + QString::number(asked) + ".Wav", model}));

    QTest::mouseClick(screen->btn_nastepne, Qt::LeftButton);
    EXPECT_FALSE(screen->State.Line(asked).Marked) << "the same line was asked again";
}

// ---- Listening Comprehension ------------------------------------------------------------------

TEST_F(DialoguesScreen, QuestionsAreAnsweredByClickingTheirQuestionMarks) {
    Open(4);
    ASSERT_EQ(screen->State.QuestionCount(), 2);
    // A copy of the chosen lines in the order they are asked. The clicks below follow it even as
    // the state moves on from question to question.
    const std::vector<int> asked = screen->State.Questions();
    ASSERT_EQ(asked.size(), 2u);
    // Entering the tab plays the first question.
    ASSERT_FALSE(log->Loaded.isEmpty());
    EXPECT_EQ(Played().last(), "l" + QString::number(asked[0]) + ".wav");
    EXPECT_TRUE(screen->btn_odtworz->isVisible());

    ClickLine(asked[1]); // not the one heard
    // A wrong click counts and plays the "no" sound, but the first question stays open, as the
    // next click shows.
    EXPECT_EQ(screen->State.Wrong(), 1);
    EXPECT_EQ(Played().last(), "no.wav");

    ClickLine(asked[0]);
    EXPECT_EQ(screen->State.Right(), 1);
    EXPECT_FALSE(screen->State.Line(asked[0]).Marked);
    // A right answer goes straight on to the next question, so the last file loaded is that
    // question's recording.
    EXPECT_EQ(Played().last(), "l" + QString::number(asked[1]) + ".wav");

    ClickLine(asked[1]);
    EXPECT_TRUE(screen->State.Completed());
    EXPECT_TRUE(screen->btn_nastepne->isVisible());
    EXPECT_FALSE(screen->btn_odtworz->isVisible());

    QTest::mouseClick(screen->Image[1], Qt::LeftButton);
    // Two right answers and one wrong give 100 * 2 / 3 = 66.67, rounded to 67.
    EXPECT_EQ(Record(73).Score, 67); // 2 right of 3
    EXPECT_EQ(Record(73).Done, 1);
}

// ---- Drag & Drop ------------------------------------------------------------------------------

TEST_F(DialoguesScreen, WordsDroppedOnTheirGapsFillThemAndAWrongDropGoesHome) {
    Open(5);
    const int gaps = screen->State.GapCount();
    // Dropping word 1 on a gap that is not its own needs a second gap.
    ASSERT_GE(gaps, 2);
    for (int g = 1; g <= gaps; ++g) {
        TDragWord* word = screen->lbl[static_cast<size_t>(g)];
        EXPECT_TRUE(word->isVisible()) << g;
        EXPECT_TRUE(screen->img_Panel->geometry().contains(word->geometry())) << g;
        // LabelHome is where a word starts and where a wrong drop must bring it back.
        EXPECT_EQ(word->pos(), screen->LabelHome[static_cast<size_t>(g)]);
    }
    EXPECT_FALSE(screen->btn_playAll->isVisible());

    // Word 1 on gap 2: back to its place, one wrong.
    DragWord(1, InScreen(screen->State.Gaps()[2].Box));
    EXPECT_EQ(screen->State.Wrong(), 1);
    EXPECT_EQ(screen->lbl[1]->pos(), screen->LabelHome[1]);
    EXPECT_TRUE(screen->lbl[1]->isVisible());
    EXPECT_FALSE(screen->State.Gaps()[2].Solved);

    for (int g = 1; g <= gaps; ++g) {
        // The word and its line are read before the drop, because the drop changes the gap and the
        // line's text.
        const std::string word = screen->State.Gaps()[static_cast<size_t>(g)].Word;
        const int line = screen->State.Gaps()[static_cast<size_t>(g)].Line;
        DragWord(g, InScreen(screen->State.Gaps()[static_cast<size_t>(g)].Box));
        EXPECT_TRUE(screen->State.Gaps()[static_cast<size_t>(g)].Solved) << g;
        EXPECT_FALSE(screen->lbl[static_cast<size_t>(g)]->isVisible()) << g;
        // In the line's text an open gap is its word with the marker in front. Once filled, that
        // pair must be gone.
        EXPECT_EQ(screen->State.Line(line).Text.find(kGapMarker + word), std::string::npos);
    }
    // The earlier wrong drop does not lessen the right ones; it counts only among the wrong.
    EXPECT_EQ(screen->State.Right(), gaps);
    EXPECT_TRUE(screen->State.Completed());
    EXPECT_FALSE(screen->img_Panel->isVisible());
    ASSERT_TRUE(screen->btn_nastepne->isVisible());

    // Next starts over with new gaps and no score.
    QTest::mouseClick(screen->btn_nastepne, Qt::LeftButton);
    EXPECT_EQ(screen->State.Right(), 0);
    EXPECT_EQ(screen->State.Wrong(), 0);
    EXPECT_FALSE(screen->State.Completed());
    EXPECT_TRUE(screen->img_Panel->isVisible());
    EXPECT_TRUE(screen->lbl[1]->isVisible());
    EXPECT_FALSE(screen->btn_nastepne->isVisible());

    // Starting over stores nothing, and the new round, untouched, is not stored on closing.
    screen->Close();
    // The finished round was dropped by Next without being stored, and a round with no drops gives
    // nothing to store, so no attempt is counted.
    EXPECT_EQ(Record(74).Attempts, 0);
}

TEST_F(DialoguesScreen, WordsDroppedByKeyboardAloneAreStoredAsTheSameDropsByMouse) {
    // The stores are compared byte for byte, and a clock that moved between the two runs could
    // make them differ in their times.
    FixClock(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    struct Case {
        const char* name;
        bool wrongFirst; // word 1 first dropped on gap 2
    };
    for (const Case& c : {Case{"all right", false}, Case{"one wrong drop first", true}}) {
        SCOPED_TRACE(c.name);
        int gapCount = 0;
        // Plays one whole round with the keys or the mouse and gives back the bytes of both
        // stores. It returns a value, so it uses EXPECT throughout: ASSERT works only in functions
        // that return nothing.
        const auto run = [&](bool byKeys) {
            // The screen opened anew (as the program reuses it), fresh stores, the same gaps.
            for (TCW_Info& record : ResultsStore.Results)
                record = TCW_Info{"dia_1", {}, record.Type};
            RepetitionStore.clear();
            // The seed chooses the gaps, so setting it anew makes both runs work on the same ones.
            RandSeed(11);
            Open(5);
            const int gaps = screen->State.GapCount();
            std::vector<std::pair<int, int>> drops; // word, gap
            // The wrong drop comes first, while gap 2 is still open; afterwards word 1 goes to its
            // own gap like the others.
            if (c.wrongFirst) drops.emplace_back(1, 2);
            for (int g = 1; g <= gaps; ++g)
                drops.emplace_back(g, g);
            // KeyDrop needs the focus on a word, and a newly opened screen has not put it there.
            if (byKeys) EXPECT_TRUE(TabTo(nullptr));
            for (const auto& [word, gap] : drops) {
                if (byKeys)
                    KeyDrop(word, gap);
                else
                    DragWord(word, InScreen(screen->State.Gaps()[static_cast<size_t>(gap)].Box));
            }
            EXPECT_TRUE(screen->State.Completed());
            EXPECT_EQ(screen->State.Right(), gaps);
            EXPECT_EQ(screen->State.Wrong(), c.wrongFirst ? 1 : 0);
            gapCount = gaps;
            if (byKeys) {
                // Once the last word is placed no label is left to hold the focus, so it has to
                // move to a control that is still shown.
                EXPECT_EQ(QApplication::focusWidget(), screen->btn_nastepne)
                    << "the keyboard goes on to the next set of gaps";
                EXPECT_TRUE(TabTo(screen->btn_exit));
                Key(Qt::Key_Space);
            } else {
                QTest::mouseClick(screen->btn_exit, Qt::LeftButton);
            }
            EXPECT_FALSE(screen->isVisible());
            // The files are read only after the exit button has closed the screen, since closing
            // is what stores the round.
            return std::pair{course.read("1/lwa2_55"), course.read("1/powt_lwa2_55")};
        };
        const auto [keyResults, keyRepetitions] = run(true);
        const auto [mouseResults, mouseRepetitions] = run(false);

        // The file holds the five records of SetUp in order, so the one of type 74 is the fifth
        // and begins after four record sizes.
        ASSERT_EQ(keyResults.size(), 5 * kCW_InfoSize);
        const std::string record = keyResults.substr(4 * kCW_InfoSize, kCW_InfoSize);
        const TCW_Info dropped = DecodeCW_Info(record);
        EXPECT_EQ(dropped.Type, 74);
        EXPECT_EQ(dropped.Attempts, 1);
        EXPECT_EQ(dropped.Done, 1);
        ASSERT_GE(gapCount, 2);
        const int wrong = c.wrongFirst ? 1 : 0;
        // With 4 gaps and one wrong drop the score is 100 * 4 / 5 = 80; without a wrong drop it is
        // 100.
        EXPECT_EQ(dropped.Score, RoundHalfEven(100.0 * gapCount / (gapCount + wrong)));
        EXPECT_EQ(record, mouseResults.substr(4 * kCW_InfoSize, kCW_InfoSize));
        EXPECT_EQ(keyResults, mouseResults);
        // Two empty stores would be equal too, so the comparison below means something only if
        // there is content.
        EXPECT_FALSE(keyRepetitions.empty());
        EXPECT_EQ(keyRepetitions, mouseRepetitions);
    }
}

TEST_F(DialoguesScreen, TheKeyboardFramesTheWordAndMarksTheGapUnderneathUntilItIsPlaced) {
    Open(5);
    const int gaps = screen->State.GapCount();
    ASSERT_GE(gaps, 2);
    // The words in the panel's order, row by row.
    std::vector<int> panel;
    for (int g = 1; g <= gaps; ++g) {
        const QString name = screen->lbl[static_cast<size_t>(g)]->accessibleName();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(name, screen->lbl[static_cast<size_t>(g)]->text().trimmed());
        panel.push_back(g);
    }
    // Orders the word numbers by where their labels stand, first by row and then from left to
    // right. This is the order the keyboard walks in and it need not be 1, 2, 3.
    std::sort(panel.begin(), panel.end(), [this](int a, int b) {
        const QPoint x = screen->LabelHome[static_cast<size_t>(a)];
        const QPoint y = screen->LabelHome[static_cast<size_t>(b)];
        return x.y() != y.y() ? x.y() < y.y() : x.x() < y.x();
    });
    EXPECT_FALSE(screen->KeyMarks->isVisible());
    ASSERT_TRUE(TabTo(nullptr));
    // Tab arrives at the word that stands first in the panel.
    const int first = panel[0];
    const int second = panel[1];
    ASSERT_EQ(QApplication::focusWidget(), screen->lbl[static_cast<size_t>(first)]);
    // The frame runs 3 pixels outside the label on each side, so it is drawn beside the word and
    // not over it.
    const auto frameOf = [this](int g) {
        return screen->lbl[static_cast<size_t>(g)]->geometry().adjusted(-3, -3, 3, 3);
    };
    // Searches the frame's top edge, without its ends, for one black pixel. The mask takes away
    // the alpha byte, and a single hit is enough, so a dotted line passes too.
    const auto framed = [](const QImage& shot, const QRect& frame) {
        for (int x = frame.left() + 1; x < frame.right() - 1; ++x)
            if ((shot.pixel(x, frame.top()) & 0xFFFFFF) == 0) return true;
        return false;
    };
    const QColor blue(0, 90, 220);
    EXPECT_EQ(screen->KeyboardFrame(), frameOf(first));
    EXPECT_TRUE(framed(screen->grab().toImage(), frameOf(first)));

    // The arrows walk the words in the panel's order and go round; Space picks the word up
    // and marks the first gap.
    Key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), screen->lbl[static_cast<size_t>(second)]);
    // From the second word one step left reaches the first, and another goes round to the last.
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), screen->lbl[static_cast<size_t>(panel.back())]);
    Key(Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), screen->lbl[static_cast<size_t>(first)]);
    Key(Qt::Key_Space);
    // The mark starts at gap 1, the first in the text, whichever word was picked up.
    EXPECT_EQ(screen->InsertionBar(), BarUnder(1));
    QImage shot = screen->grab().toImage();
    EXPECT_EQ(shot.pixelColor(BarUnder(1).center()), blue);
    EXPECT_TRUE(framed(shot, frameOf(first)));
    EXPECT_EQ(screen->lbl[static_cast<size_t>(first)]->pos(),
              screen->LabelHome[static_cast<size_t>(first)])
        << "a held word waits in its place";
    // Tab moves the mark, not the focus.
    Key(Qt::Key_Tab);
    // While a word is held, Tab works like Down and goes to the next gap; otherwise it would carry
    // the focus off and leave the held word behind.
    EXPECT_EQ(screen->InsertionBar(), BarUnder(2));
    EXPECT_EQ(QApplication::focusWidget(), screen->lbl[static_cast<size_t>(first)]);
    shot = screen->grab().toImage();
    EXPECT_EQ(shot.pixelColor(BarUnder(2).center()), blue);
    // The mark must have been painted away at its old place, not only added at the new one.
    EXPECT_NE(shot.pixelColor(BarUnder(1).center()), blue);

    // Escape: nothing dropped, nothing counted, no mark.
    Key(Qt::Key_Escape);
    EXPECT_TRUE(screen->InsertionBar().isEmpty());
    EXPECT_EQ(screen->State.Wrong(), 0);
    // Picking a word up and putting it down again is no work on the tab, so it cannot lead to a
    // stored score.
    EXPECT_FALSE(screen->State.Touched());
    EXPECT_NE(screen->grab().toImage().pixelColor(BarUnder(2).center()), blue);

    // Its own gap: solved, the mark gone and the focus on the next word.
    const QRect gapBar = BarUnder(first);
    KeyDrop(first, first);
    EXPECT_TRUE(screen->State.Gaps()[static_cast<size_t>(first)].Solved);
    EXPECT_FALSE(screen->lbl[static_cast<size_t>(first)]->isVisible());
    // The solved word is hidden and can't keep the focus; the next word in the panel's order takes
    // it.
    EXPECT_EQ(QApplication::focusWidget(), screen->lbl[static_cast<size_t>(second)]);
    shot = screen->grab().toImage();
    EXPECT_NE(shot.pixelColor(gapBar.center()), blue);
    EXPECT_TRUE(framed(shot, frameOf(second)));

    // A mouse press takes over: the keyboard's frame goes.
    TDragWord* word = screen->lbl[static_cast<size_t>(second)];
    QTest::mousePress(word, Qt::LeftButton, {}, word->rect().center());
    // Hidden already on the press, before any movement or release, so the keyboard's frame and a
    // mouse drag are not shown together.
    EXPECT_FALSE(screen->KeyMarks->isVisible());
    QTest::mouseRelease(word, Qt::LeftButton, {}, word->rect().center());
    // The word never left the panel, yet letting go of it away from a gap counts as a wrong drop.
    EXPECT_EQ(screen->State.Wrong(), 1) << "released over the panel: a wrong drop";

    // Shift+Tab leaves the words for the control before them.
    Key(Qt::Key_Tab);
    // The next Tab gives the words back to the keyboard and shows the frame again.
    EXPECT_TRUE(screen->KeyMarks->isVisible());
    Key(Qt::Key_Backtab);
    EXPECT_FALSE(OnWord());
    EXPECT_FALSE(screen->KeyMarks->isVisible());

    // After a word placed by mouse the keyboard walks only the words and gaps still open.
    DragWord(second, InScreen(screen->State.Gaps()[static_cast<size_t>(second)].Box));
    ASSERT_TRUE(screen->State.Gaps()[static_cast<size_t>(second)].Solved);
    ASSERT_TRUE(TabTo(nullptr));
    // The first two words of the panel are placed, so the walk begins at the third.
    EXPECT_EQ(QApplication::focusWidget(), screen->lbl[static_cast<size_t>(panel[2])]);
    Key(Qt::Key_Space);
    // Word and gap share a number, so the two solved gaps are those of first and second. If these
    // were 2 and 1, the first open gap would be 3.
    int firstOpen = 1; // in the text's order
    while (firstOpen == first || firstOpen == second)
        ++firstOpen;
    EXPECT_EQ(screen->InsertionBar(), BarUnder(firstOpen));
    // Puts the word down first, because KeyDrop picks it up itself with Space.
    Key(Qt::Key_Escape);
    KeyDrop(panel[2], panel[2]);
    EXPECT_TRUE(screen->State.Gaps()[static_cast<size_t>(panel[2])].Solved);
}

// ---- Scrolling and help -----------------------------------------------------------------------

TEST_F(DialoguesScreen, ALongDialogueScrollsByRowsAndItsLineButtonsLeaveWithTheirLines) {
    std::vector<Line> lines;
    // Each text is long enough to need two rows, so 25 lines make 50 rows, more than the box can
    // show.
    for (int n = 1; n <= 25; ++n)
        lines.push_back({n % 2 + 1,
                         "Ann: This is a rather long line of the dialogue that is written so "
                         "that it needs two rows of the text box to be shown in full.",
                         "Długa linia."});
    Course._Dialogi = {Dialogue("TTTTT", lines)};
    Open(2);
    ASSERT_EQ(screen->State.Line(1).Rows, 2);
    // The box shows 23 rows, so the scroll stops at 27, where the last row stands at the bottom.
    EXPECT_EQ(screen->State.GreatestScroll(), 50 - 23);
    EXPECT_TRUE(screen->btn_dn->isVisible());
    EXPECT_FALSE(screen->btn_up->isVisible());
    // Lines 1 to 11 fill 22 of the 23 rows; line 12 begins on the last row, line 13 below.
    EXPECT_TRUE(screen->Nag[12]->isVisible());
    EXPECT_FALSE(screen->Nag[13]->isVisible());
    // The button's height is kept to show that it moves along with its line, by one row for each
    // click.
    const int top = screen->Nag[2]->y();

    QTest::mouseClick(screen->btn_dn, Qt::LeftButton);
    EXPECT_EQ(screen->State.Scroll(), 1);
    EXPECT_TRUE(screen->btn_up->isVisible());
    EXPECT_EQ(screen->Nag[2]->y(), top - kDialogueRowHeight);
    // Line 1's first row is above the box now: its buttons go with it.
    EXPECT_FALSE(screen->Nag[1]->isVisible());
    EXPECT_FALSE(screen->Lek[1]->isVisible());
    QTest::mouseClick(screen->btn_up, Qt::LeftButton);
    EXPECT_EQ(screen->State.Scroll(), 0);
    EXPECT_TRUE(screen->Nag[1]->isVisible());
    EXPECT_FALSE(screen->btn_up->isVisible());
}

TEST_F(DialoguesScreen, HelpOpensEachTabsInformationPageAndF1TheHelpPage) {
    std::vector<std::string> topics;
    std::vector<std::string> pages;
    // The two hooks stand in for opening windows and only write down what was asked for. They
    // refer to local variables, and TearDown clears them.
    Navigation.OpenInformation = [&](const std::string& topic, int) { topics.push_back(topic); };
    Navigation.OpenHelpPage = [&](const std::string& page) { pages.push_back(page); };
    Open(1);
    QTest::mouseClick(screen->btn_help, Qt::LeftButton);
    QTest::mouseClick(screen->Image[5], Qt::LeftButton);
    QTest::mouseClick(screen->btn_help, Qt::LeftButton);
    // The topic follows the open tab: 100 for the first and 104 for the fifth. Without the change
    // of tab, both would be the same.
    EXPECT_EQ(topics, std::vector<std::string>({"HH_Tekst 100", "HH_Tekst 104"}));
    QTest::keyClick(screen.get(), Qt::Key_F1);
    // The page keeps the backslash of the course's own paths, so the whole string has to be
    // compared in that form.
    EXPECT_EQ(pages, std::vector<std::string>({G.ProgramDir + "Htm_r\\h_comp.html#kon"}));
}

// ---- Printing ---------------------------------------------------------------------------------

TEST_F(DialoguesScreen, TheDialoguePrintsWithItsTranslationsToPdf) {
    // The printed page shows a picture for each speaker in place of the name; here they are
    // written into the course, after which the path cache must be cleared.
    course.writePicture("gfx_r/dialogA.bmp", 20, 20, QColor(200, 30, 30));
    course.writePicture("gfx_r/dialogB.bmp", 20, 20, QColor(30, 30, 200));
    ClearPathCache();
    Open(1);
    const QString page = screen->PrintPage();
    EXPECT_TRUE(page.contains("Vandorel Wexel 5.5 Rozumienie ze"));
    EXPECT_TRUE(page.contains(QString::fromStdString(G.ProgramDir) + "gfx_r\\dialogA.bmp"));
    EXPECT_FALSE(page.contains("Ann:")) << "the speaker label is the picture";

    QTemporaryDir out;
    const QString pdf = out.filePath("dialogue.pdf");
    ModalWatcher watcher;
    // Set up before the click, because the print dialog is modal and the click does not return
    // until it is closed.
    PrintDialogDriver driver(
        [&](QPrintDialog& dialog) { chooseFileAndPress(dialog, pdf, QStringLiteral("&Print")); });
    QTest::mouseClick(screen->btn_print, Qt::LeftButton);
    ASSERT_TRUE(driver.acted) << "the print dialog was not shown";
    // Line breaks and runs of blanks in the PDF's text become single spaces, so a sentence broken
    // over two rows is still found.
    const QString text = pdfText(pdf).simplified();
    for (const char* expected :
         {"Good morning to you.", "Dzień dobry.", "Where are you going today with that big bag?",
          "Dokąd dziś idziesz z tą torbą?", "Vandorel"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // The message box around the printing was shown once, and the watcher closed it.
    EXPECT_EQ(watcher.texts, QStringList({"Tekst 128"}));
}

// ---- What a screen reader reads ---------------------------------------------------------------

TEST_F(DialoguesScreen, AScreenReaderReadsEveryTabBeforeAndAfterTheLearnerWorks) {
    struct Case {
        int tab;
        std::vector<const char*> before; // names read on the tab's start
        std::vector<const char*> after;  // once the learner has worked on it
    };
    const Case cases[] = {
        {1,
         {"Tekst 13", "Dialog", "Ann: Good morning to you.", "Tłumaczenie: Dzień dobry.",
          "Tekst 92", "Tekst 95", "Tekst 110", "Pomoc", "Tekst 90", "Tekst 123"},
         {"Ann: Have a good trip then!"}},
        {2,
         {"Tekst 14", "Tekst 98", "Tekst 99", "Bob: To the station, because my train leaves soon."},
         {"Tekst 98"}},
        {3, {"Tekst 15"}, {"Tekst 93"}},
        {4, {"Tekst 16"}, {"Tekst 93"}},
        {5, {"Tekst 17"}, {"Tekst 93", "Ann: Where are you going today with that big bag?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab));
        // Each case starts from a newly opened screen, so the work done on the tab before does not
        // change the names.
        if (screen->isVisible()) screen->Close();
        Open(c.tab);
        auto walk = accessible_walk::Walk(screen.get());
        // A control that can be reached but has no name fails here, with the report of the walk in
        // the message.
        EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
        for (const char* name : c.before)
            EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name)))
                << name << "\n"
                << accessible_walk::Report(walk);
        QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(screen->Image[c.tab]);
        // The pictures that serve as tabs must tell a screen reader that they are tabs, and which
        // one is open.
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_TRUE(tab->state().selected);

        // The learner's work on the tab: the whole dialogue played, a line recorded, the
        // asked line or the questions answered, the gaps filled.
        if (c.tab == 1) {
            QTest::mouseClick(screen->btn_playAll, Qt::LeftButton);
            ASSERT_TRUE(ChainEnds());
        } else if (c.tab == 2) {
            RecordLine(2, 800);
        } else if (c.tab == 3) {
            // Only the asked line carries a mark and a record button. RecordLine fails on a line
            // without one, so the others are passed over.
            for (int n = 1; n <= 5; ++n)
                if (screen->State.Line(n).Marked) RecordLine(n, 800);
            QTest::mouseClick(screen->btn_nastepne, Qt::LeftButton);
        } else if (c.tab == 4) {
            // The questions are clicked in the order they are asked, so each click is a right
            // answer.
            for (int n : screen->State.Questions())
                ClickLine(n);
            EXPECT_TRUE(screen->State.Completed());
        } else {
            for (int g = 1; g <= screen->State.GapCount(); ++g)
                DragWord(g, InScreen(screen->State.Gaps()[static_cast<size_t>(g)].Box));
            EXPECT_TRUE(screen->State.Completed());
        }
        // Walked afresh, since the work has shown and hidden controls and changed the lines'
        // texts.
        walk = accessible_walk::Walk(screen.get());
        EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
        for (const char* name : c.after)
            EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name)))
                << name << "\n"
                << accessible_walk::Report(walk);
    }
}

TEST_F(DialoguesScreen, TheLinesAreReadWhereTheyArePaintedWithTheirQuestionsAndGaps) {
    Open(1);
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(screen->PaintBox1);
    EXPECT_EQ(text->role(), QAccessible::Pane);
    QAccessibleInterface* second =
        accessible_walk::ChildNamed(screen->PaintBox1, "Bob: Hello there, my dear friend Ann.");
    ASSERT_NE(second, nullptr)
        << accessible_walk::ChildNames(screen->PaintBox1).join(" | ").toStdString();
    // Its rectangle holds the line's box, where a click plays it.
    const TDialogBox& box = screen->State.Line(2).Box;
    // A screen reader's rectangles are in global coordinates, so the corner is mapped back into
    // the paint box, where the line's box is measured.
    const QRect rect(screen->PaintBox1->mapFromGlobal(second->rect().topLeft()),
                     second->rect().size());
    EXPECT_TRUE(rect.contains(QPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2)));
    EXPECT_FALSE(rect.contains(QPoint(box.Left + 2, screen->State.Line(3).Box.Top + 4)));
    // The line being played is the selected one.
    EXPECT_FALSE(second->state().selected);
    ClickLine(2);
    // The same interface is asked again: it tells the state at the moment of the call and not the
    // one from when it was fetched.
    EXPECT_TRUE(second->state().selected);
    ASSERT_TRUE(ChainEnds());
    EXPECT_FALSE(second->state().selected);
    // In English the translations say so in English.
    G.LangDir = LangDirOf(1);
    EXPECT_TRUE(accessible_walk::ChildNames(screen->PaintBox1).contains("Translation: Dobranoc.") ||
                accessible_walk::ChildNames(screen->PaintBox1)
                    .contains(QString::fromUtf8("Translation: Udanej podróży!")));
    G.LangDir = LangDirOf(0);

    // The record button has no press of its own (it is held); the switch is pressed.
    screen->Close();
    Open(2);
    QAccessibleInterface* record = QAccessible::queryAccessibleInterface(screen->Nag[2]);
    EXPECT_EQ(record->role(), QAccessible::Button);
    // It offers no action, as a single press without a length could not hold the button down.
    EXPECT_TRUE(record->actionInterface()->actionNames().isEmpty());
    RecordLine(2, 800);
    // The switch is of use only when there is a recording to switch away from, which is why one is
    // made first.
    ASSERT_EQ(screen->State.Line(2).RecordedState, 2);
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(screen->Lek[2]);
    EXPECT_EQ(own->role(), QAccessible::Button);
    own->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(screen->State.Line(2).RecordedState, 1) << "as a click switches back";

    // The questions and the gaps are read as such, in their lines.
    screen->Close();
    Open(4);
    // Counts the lines whose name carries the question's word; there are two questions in this
    // dialogue.
    EXPECT_EQ(accessible_walk::ChildNames(screen->PaintBox1).filter(": pytanie").size(), 2)
        << accessible_walk::ChildNames(screen->PaintBox1).join(" | ").toStdString();
    screen->Close();
    Open(5);
    // The names are joined before counting because one line may hold several gaps; counting the
    // lines would then give too few.
    EXPECT_EQ(accessible_walk::ChildNames(screen->PaintBox1).join(' ').count("luka"),
              screen->State.GapCount())
        << accessible_walk::ChildNames(screen->PaintBox1).join(" | ").toStdString();
}

// ---- On the demo course, with screenshots -----------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(DialoguesScreen, ScreenshotsOfEachTabOnTheDemoCourse) {
    const std::string demo = std::string(VANDOREL_DEMO_COURSE) + "/";
    // Without the course files the test is skipped and not failed.
    if (!QFile::exists(QString::fromStdString(demo + "dialogi.txt")))
        GTEST_SKIP() << "no demo course at " << demo;
    G.ProgramDir = demo;
    G.MediaDir = demo + "cd\\";
    G.LangDir = "Lang_r\\0\\";
    // The cache still holds paths found in the small course of SetUp.
    ClearPathCache();
    LoadInterfaceTexts();
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    // Fills Course._Dialogi from the demo files in place of the dialogue that SetUp put there.
    LoadDialogues();
    ASSERT_FALSE(Course._Dialogi.empty());
    const QString shots = QStringLiteral(VANDOREL_SCREENSHOTS);
    QDir().mkpath(shots);
    const auto shoot = [&](const char* name) {
        // Lets waiting paint and layout events run first, so the picture shows the finished state.
        QApplication::processEvents();
        EXPECT_TRUE(screen->grab().save(shots + "/" + name)) << name;
    };

    Open(1);
    QTest::mouseMove(screen->PaintBox1,
                     screen->PaintBox1->mapFrom(screen.get(), InScreen(screen->State.Line(3).Box)));
    shoot("dialogues_listening.png");
    QTest::mouseClick(screen->Image[2], Qt::LeftButton);
    RecordLine(2, 600);
    shoot("dialogues_speaking.png");
    QTest::mouseClick(screen->Image[3], Qt::LeftButton);
    shoot("dialogues_translation.png");
    QTest::mouseClick(screen->Image[4], Qt::LeftButton);
    // Clicks the question being asked, which is a right answer, so the picture shows the tab with
    // work done on it.
    ClickLine(screen->State.CurrentQuestion());
    shoot("dialogues_comprehension.png");
    QTest::mouseClick(screen->Image[5], Qt::LeftButton);
    // Fills the first gap, so the picture shows a solved gap beside open ones, and the keyboard
    // part below starts from the words left.
    DragWord(1, InScreen(screen->State.Gaps()[1].Box));
    shoot("dialogues_drag_and_drop.png");
    // The keyboard holding the first word of the panel over the second gap left.
    ASSERT_TRUE(TabTo(nullptr));
    Key(Qt::Key_Space);
    Key(Qt::Key_Down);
    shoot("dialogues_drag_and_drop_keyboard_mark.png");
    // Lets go of the held word, so the screen is not closed in the middle of a move.
    Key(Qt::Key_Escape);
    screen->Close();
}
#endif

} // namespace
