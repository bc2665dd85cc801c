// The sentences screen on a package of its own: the entry by tab code, Puzzle by drag and by
// click with real mouse events, Dictation typed (with the German edition's Ctrl letters),
// Translation revealed and judged, the statistics, the score and answer windows, storing a
// touched tab on a switch and on closing, the recording button with a fake microphone, the
// keys; Puzzle by keyboard alone, stored byte for byte as the same moves by mouse; and the
// three tabs on the English demo course with screenshots.

#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/drag_word.h"
#include "controls/holder.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "exercises/answer_window.h"
#include "exercises/exercise_frame.h"
#include "exercises/score_window.h"
#include "exercises/sentences_screen.h"
#include "lessons/dispatcher.h"
#include "media/fake_media.h"
#include "media/media_player.h"
#include "media/playback.h"
#include "media/wav_file.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "repetitions/repetition_store.h"
#include "results/results_store.h"
#include "support/accessible_walk.h"
#include "support/fixture_course.h"
#include "support/fixture_learner.h"
#include "support/learner_files.h"
#include "support/modal_watcher.h"
#include "users/classroom.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// SetUp paints the plain tab pictures in the first colour and the "a" pictures in the second. The
// entry test then tells the open tab from the others by one pixel, compared exactly, so the two
// colours have to stay different.
const QColor kTabColour(30, 140, 60);
const QColor kActiveTabColour(220, 120, 20);

// Background picture k, light enough for black text, each its own.
QColor BackgroundColour(int k) {
    // For k from 1 to 20, red falls from 245 to 150 while blue climbs from 155 to 250, so every
    // channel stays within 0 to 255. Beyond k = 21 blue would leave that range.
    return QColor(250 - 5 * k, 240, 150 + 5 * k);
}

// Each channel may differ by up to 6, because a colour read back from a JPEG need not be the exact
// one written. Alpha is not compared.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
}

// The literals in this source are UTF-8, while the course data holds code page 1250 bytes. Text
// with Polish or German letters has to pass through here before it goes into a record.
std::string Cp1250(const char* utf8) {
    return ToCp1250(QString::fromUtf8(utf8));
}

// A sentence record: its forms, its translation (UTF-8 here) and its recording.
TZdanie Sentence(const std::string& text, const std::string& recording,
                 const std::vector<std::string>& more = {}, const char* translation = "Zdanie") {
    // Only the translation is converted here. The text and the further forms go in as given, so a
    // caller with letters beyond ASCII converts them first, as the German dictation test does with
    // Cp1250.
    TZdanie z;
    z.Level = 1;
    z.Code = "01";
    z.Group = 1;
    z.Variant1 = text;
    if (more.size() > 0) z.Variant2 = more[0];
    if (more.size() > 1) z.Variant3 = more[1];
    if (more.size() > 2) z.Variant4 = more[2];
    // The main text counts as the first form: one entry in `more` gives 2. There are fields for
    // three further forms only, so `more` must not hold more than three, or the count would exceed
    // the forms filled in.
    z.VariantCount = 1 + static_cast<int>(more.size());
    z.Recording = recording;
    z.Translation = Cp1250(translation);
    return z;
}

// The fixture builds a small course on disk, puts fakes behind playback and recording, and creates
// the windows the screen works with. Tests load sentences with Package, enter a tab with Open,
// then act through the mouse and key helpers and read the result from the screen's state, the
// stores or the written files. Much of the state is global, so SetUp and TearDown both reset it.
class SentencesScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ResetLesson();
        ClearPathCache();
        // A fixed seed makes the shuffles repeat from run to run. The keyboard test seeds with the
        // same number again before each of its runs, to get the same word order twice.
        RandSeed(7);
        // The fakes are installed before the player and the screen are built. The fixture keeps
        // its own shared pointers to the log and the capture, so a test can read what was loaded
        // and set the length of the next recording.
        log = std::make_shared<TFakePlaybackLog>();
        SetPlaybackEngineFactory(FakeEngineFactory(log));
        capture = std::make_shared<TFakeCapture>();
        SetAudioCaptureFactory(FakeCaptureFactory(capture));

        UseFixtureLearner(course);
        G.WindowCaption = "Kurs";
        for (int k = 1; k <= 3; ++k) {
            course.writePicture("but_r/zakl/dial_" + std::to_string(k) + ".bmp", 100, 24,
                                kTabColour);
            course.writePicture("but_r/zakl/dial_" + std::to_string(k) + "a.bmp", 100, 24,
                                kActiveTabColour);
        }
        course.writePicture("gfx_r/pod_pasek.bmp", 100, 600, QColor(200, 200, 230));
        for (int k = 1; k <= 20; ++k)
            course.writePicture("cd/Zdania/Zdania" + std::to_string(k) + ".jpg", 700, 600,
                                BackgroundColour(k));
        // Four thousand zero samples at 8000 a second make half a second of silence for each
        // recording the test sentences name.
        for (int k = 1; k <= 4; ++k)
            course.writeBytes("cd/bsgram/s" + std::to_string(k) + ".wav",
                              MakeWavFile(std::vector<int16_t>(4000, 0), 8000));
        // The pictures and recordings have only now been written, so anything remembered about
        // their paths is dropped before the windows start to load them.
        ClearPathCache();

        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        player = std::make_unique<TMediaPlayer>();
        // The global holds a bare pointer while the fixture owns the player. TearDown therefore
        // sets it to null before the player is destroyed.
        Windows.MediaPlayer1 = player.get();
        form20 = std::make_unique<TForm20>();
        form6 = std::make_unique<TForm6>();
        form25 = std::make_unique<TForm25>();
        screen = std::make_unique<TZdaniaForm>();

        ResultsStore.Results.clear();
        // One blank result record for each tab: 50 is Puzzle, 51 Dictation and 52 Translation.
        // They carry the same key as Lesson.LessonKey below, and their order here is the order the
        // file tests rely on when they index the records.
        for (int type : {50, 51, 52}) {
            TCW_Info record;
            record.Key = "zda_1";
            record.Type = type;
            ResultsStore.Results.push_back(record);
        }
        RepetitionStore.clear();
        Lesson.LessonKey = "zda_1";
        // Help pages are collected instead of opened, so a test can compare the exact address
        // asked for. The callback captures the fixture, which is why TearDown removes it.
        Navigation.OpenHelpPage = [this](const std::string& page) { helpPages.push_back(page); };
        // The pointer is parked far from the origin, so that a test does not begin with it resting
        // on a word where the test before left it.
        QCursor::setPos(2000, 2000);
    }

    void TearDown() override {
        // Hidden, not closed: closing the screen stores a touched tab and writes the files, which
        // a test's clean-up must not set off.
        if (screen->isVisible()) screen->hide();
        // The screen goes first and the windows it uses after it, the reverse of the order in
        // which SetUp made them.
        screen.reset();
        form25.reset();
        form6.reset();
        form20.reset();
        Windows.MediaPlayer1 = nullptr;
        player.reset();
        holder.reset();
        // A test that stopped between press and release can leave the recorder running. It is
        // ended while the fake capture is still installed.
        FixedFileRecorder().StopAndSave();
        SetPlaybackEngineFactory(nullptr);
        SetAudioCaptureFactory(nullptr);
        Navigation.OpenHelpPage = nullptr;
        // Drops the clock fixed by the keyboard test, so the next test does not run at that
        // moment.
        SetClockSource({});
        Course._zdania.clear();
        Course._paczki.clear();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetLesson();
        ResetGlobals();
        ClearPathCache();
    }

    // Package 1 of the sentences.
    void Package(const std::vector<TZdanie>& sentences) {
        // Replaces whatever package was there. The sentences are numbered from 1, so three of them
        // give the numbers 1, 2, 3 and a count of 3. As this is the only package, asking for any
        // other number fails.
        Course._zdania = sentences;
        TPaczka package;
        package.Group = 1;
        package.Level = 1;
        package.Code = "01";
        for (size_t k = 1; k <= sentences.size(); ++k)
            package.SentenceNumbers.push_back(static_cast<int>(k));
        package.Count = static_cast<int>(sentences.size());
        Course._paczki = {package};
    }

    // Waits until the window is active, because the key helpers send to the control that has the
    // focus. A failed ASSERT leaves only this helper, not the test that called it.
    void Open(char code) {
        ASSERT_TRUE(screen->Open(1, code));
        screen->ShowScreen();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QApplication::processEvents();
    }

    // Slots are numbered from 1 and element 0 is skipped, so index i of the result is slot i + 1.
    // The trailing slot comes last: a sentence of six words gives seven entries.
    std::vector<std::string> Slots() const {
        const auto& all = screen->State.Slots();
        return std::vector<std::string>(all.begin() + 1, all.end());
    }
    // The point is relative to pb_tresc, not to the screen; Word adds the offset. The slot number
    // counts from 1 and is not checked against the boxes.
    QPoint WordCentre(int slot) const {
        return screen->WordBoxes[static_cast<size_t>(slot)].center();
    }
    // The pointer's events go where the window system sends them: to the widget holding the
    // mouse (a dragged word grabs it), else to the topmost control under the pointer.
    QWidget* Receiver(QPoint inScreen) const {
        if (QWidget* grabber = QWidget::mouseGrabber()) return grabber;
        // childAt gives null over bare background, and the screen itself then takes the event.
        QWidget* under = screen->childAt(inScreen);
        return under ? under : screen.get();
    }
    void MoveMouse(QPoint inScreen) {
        // The position is given in the screen's coordinates and converted to those of the
        // receiver, since QTest expects a point inside the widget it is handed.
        QWidget* to = Receiver(inScreen);
        const QPoint at = to->mapFrom(screen.get(), inScreen);
        // A move to where the pointer already is moves nothing: come from beside it.
        if (QCursor::pos() == screen->mapToGlobal(inScreen))
            QTest::mouseMove(to, at + QPoint(1, 0));
        QTest::mouseMove(to, at);
    }
    void PressMouse(QPoint inScreen, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* to = Receiver(inScreen);
        QTest::mousePress(to, button, {}, to->mapFrom(screen.get(), inScreen));
    }
    void ReleaseMouse(QPoint inScreen, Qt::MouseButton button = Qt::LeftButton) {
        // The receiver is looked up again instead of reusing the one that took the press. Pressing
        // a word in drag mode makes MLabel1 grab the mouse, and the release has to reach that
        // label for the drop to happen.
        QWidget* to = Receiver(inScreen);
        QTest::mouseRelease(to, button, {}, to->mapFrom(screen.get(), inScreen));
    }
    void ClickMouse(QPoint inScreen) {
        PressMouse(inScreen);
        ReleaseMouse(inScreen);
    }
    // The centre of slot k's box, in the screen.
    QPoint Word(int k) const { return screen->pb_tresc->pos() + WordCentre(k); }
    // Moves over word k and presses on its outline, as the learner picks a word up.
    void PressWord(int k, Qt::MouseButton button = Qt::LeftButton) {
        // The move must come first: hovering brings up Shape2 over the word, and it is Shape2 that
        // receives the press. The checks make sure that the outline belongs to word k and lies on
        // top before the button goes down.
        MoveMouse(Word(k));
        ASSERT_TRUE(screen->Shape2->isVisible()) << "no outline over word " << k;
        ASSERT_EQ(screen->Shape2->Tag, k);
        ASSERT_EQ(Receiver(Word(k)), screen->Shape2);
        PressMouse(Word(k), button);
    }
    // Drags word p onto slot t with the mouse (drag-and-drop setting on).
    void DragWord(int p, int t) {
        // The pointer stops 4 pixels left of the centre and then moves on to it. When a word is
        // dropped on itself, the pointer is already at the centre, and without the stop there
        // would be no real movement over the target.
        PressWord(p);
        ASSERT_TRUE(screen->MLabel1->isVisible());
        ASSERT_TRUE(screen->MLabel1->Dragging());
        MoveMouse(Word(t) + QPoint(-4, 0));
        MoveMouse(Word(t));
        ReleaseMouse(Word(t));
        QApplication::processEvents();
    }
    // Clicks word p, then slot t (click mode).
    void ClickWord(int p, int t) {
        // The first press and release pick the word up and it stays picked with the button up. The
        // second click puts it down, and may land on the insertion mark instead of the word box,
        // which counts as the slot to its right.
        PressWord(p);
        ReleaseMouse(Word(p));
        MoveMouse(Word(t));
        ClickMouse(Word(t));
    }
    // The key goes where the window system sends it: to the control with the focus.
    void Key(Qt::Key key) {
        // With no control focused, the key goes to the screen itself.
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to ? to : screen.get(), key);
    }
    // Presses Tab (or Shift+Tab) until the control has the focus; false when it never comes.
    bool TabTo(QWidget* control, Qt::Key key = Qt::Key_Tab) {
        // The limit of 40 turns an unreachable control into a failure instead of an endless loop.
        // Inside the puzzle box each Tab steps one word, so passing through a six-word sentence
        // uses up several presses. If the control already has the focus, nothing is pressed.
        for (int presses = 0; presses < 40 && QApplication::focusWidget() != control; ++presses)
            Key(key);
        return QApplication::focusWidget() == control;
    }
    // Moves word p before slot t by keyboard: the arrows to the word, Space, the arrows to the
    // place, then Space or Enter.
    void KeyMove(int p, int t, Qt::Key put = Qt::Key_Space) {
        // Needs the focus in the puzzle box. Left and Right walk to the word; once it is held, Up
        // and Down move the target, which starts at the word's own slot. Moving word 2 before slot
        // 4 thus takes Space, Down, Down and the final key. Each walk is limited to 20 presses.
        ASSERT_EQ(QApplication::focusWidget(), screen->pb_tresc);
        const TKeyboardPlacement& keys = screen->Keyboard;
        for (int presses = 0; presses < 20 && keys.Focused() != p; ++presses)
            Key(keys.Focused() < p ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(keys.Focused(), p);
        Key(Qt::Key_Space);
        ASSERT_TRUE(keys.Holding());
        ASSERT_EQ(screen->State.Picked(), p);
        for (int presses = 0; presses < 20 && keys.Target() != t; ++presses)
            Key(keys.Target() < t ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(keys.Target(), t);
        Key(put);
        // Putting the word down must clear both the keyboard's hold and the picked word in the
        // state, or the next move would start with a word in hand.
        EXPECT_FALSE(keys.Holding());
        EXPECT_EQ(screen->State.Picked(), 0);
    }
    // The ways to make one and the same move: dragging, two clicks, or the keyboard. The overload
    // taking a bool covers just the two mouse ways.
    enum class By { Drag, Clicks, Keys };
    // Puts the words in the order given by moving them, as a learner would.
    void Arrange(const std::vector<std::string>& wanted, bool drag) {
        Arrange(wanted, drag ? By::Drag : By::Clicks);
    }
    // Fills the places from the left: finds the word wanted at place i and moves it before slot i
    // + 1. From "Tea is tea" to "tea is Tea", word 3 goes to slot 1, giving "tea Tea is", then
    // word 3 goes to slot 2, and the last word already stands right.
    void Arrange(const std::vector<std::string>& wanted, By by) {
        for (size_t i = 0; i < wanted.size(); ++i) {
            // Read anew each time, because the last move shifted the words behind it. The search
            // starts at place i, so a word already placed is not taken again when the sentence
            // holds it twice.
            const std::vector<std::string> now = Slots();
            const auto at = std::find(now.begin() + static_cast<long>(i), now.end(), wanted[i]);
            ASSERT_NE(at, now.end()) << wanted[i];
            const int p = static_cast<int>(at - now.begin()) + 1;
            const int t = static_cast<int>(i) + 1;
            if (p == t) continue;
            // By keyboard, the places with an even index are filled with Space and the odd ones
            // with Enter, so a longer arrangement exercises both keys.
            if (by == By::Drag)
                DragWord(p, t);
            else if (by == By::Clicks)
                ClickWord(p, t);
            else
                KeyMove(p, t, i % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
        }
    }
    // The same button judges the answer and, pressed again after the verdict, brings the next
    // sentence. Once the last sentence is right, a further press opens the score window, so tests
    // must count their presses.
    void Check() { QTest::mouseClick(screen->btn_sprawdz, Qt::LeftButton); }
    // Types key by key into the dictation box, so the box's own key handling takes part, and adds
    // to any text already there.
    void Type(const char* utf8) {
        screen->activateWindow();
        screen->Memo2->setFocus();
        QTest::keyClicks(screen->Memo2, QString::fromUtf8(utf8));
    }
    // The four numbers are right answers, wrong answers, the percentage and the sentences still to
    // be answered right. The expected values fit right / (right + wrong + left), cut to a whole
    // number: 1 right with 2 left gives 33, and 3 right with 2 wrong gives 60.
    QString Stats() const {
        return screen->L_Stat1->text() + " " + screen->L_Stat2->text() + " " +
               screen->L_Stat3->text() + " " + screen->L_Stat4->text();
    }
    // Answers the score window the next time it opens: leave (tag 1) or go back; keeps its
    // lines.
    void AnswerScoreWindow(bool leave) {
        // Must be called before the action that opens the window: the click on the screen returns
        // only after the window has been answered, so the answer has to come from a timer running
        // meanwhile. It looks every 10 ms, answers once and deletes itself. It stays armed until
        // the window appears, so arm it only when one is expected.
        auto* timer = new QTimer(screen.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, leave] {
            if (!form25->isVisible()) return;
            // The texts are copied before the click, since the click closes the window.
            scoreLines = {form25->l_Stat1->text(), form25->L_Stat2->text(), form25->L_Stat3->text(),
                          form25->L_stat4->text()};
            scoreBackShown = form25->K_wroc->isVisible();
            QTest::mouseClick(leave ? form25->B_OK : form25->K_wroc, Qt::LeftButton);
            timer->deleteLater();
        });
        timer->start();
    }
    const TCW_Info& Record(int type) const {
        for (const TCW_Info& r : ResultsStore.Results)
            if (r.Type == type) return r;
        // A type that has no record gives a blank one, so the test fails on a compared value
        // instead of reading past the list. It is static because a reference to it is returned.
        static TCW_Info none;
        return none;
    }
    // The records of the results file and the repetition file as written.
    std::vector<TCW_Info> ResultsFile() const {
        // Decoded from the bytes on disk, not from ResultsStore, so these checks prove that the
        // file was really written.
        return DecodeResultsFile(course.read("1/lwa2_55"));
    }
    std::vector<RepetitionEntry> RepetitionFile() const {
        return DecodeRepetitionFile(course.read("1/powt_lwa2_55"));
    }
    // The tab pictures are 100 by 24, so (50, 12) is the middle, well away from any edge.
    QColor TabColour(TImage* tab) const { return tab->Picture().pixelColor(50, 12); }

    FixtureCourse course;
    std::shared_ptr<TFakePlaybackLog> log;
    std::shared_ptr<TFakeCapture> capture;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TMediaPlayer> player;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TForm6> form6;
    std::unique_ptr<TForm25> form25;
    std::unique_ptr<TZdaniaForm> screen;
    std::vector<std::string> helpPages;
    QStringList scoreLines;
    bool scoreBackShown = false;
    ModalWatcher watcher; // closes any message, recording its text
};

// Each sentence has its own recording, so the name of the file played tells which sentence is
// being asked.
const std::vector<TZdanie> kThree = {
    Sentence("The cat sat on the mat.", "s1.wav"),
    Sentence("We like green tea.", "s2.wav"),
    Sentence("It is raining again.", "s3.wav"),
};

} // namespace

// ---- Entry --------------------------------------------------------------------------------

TEST_F(SentencesScreen, EachTabCodeOpensItsTabFromTheFirstPositionAndAnUnknownCodeNothing) {
    Package(kThree);
    // `active` is a pointer to member: the table names which tab picture should be lit, and the
    // loop looks it up on the screen. `info` is the number of the interface text expected as the
    // tab's instruction.
    struct Case {
        char code;
        TZdMode mode;
        TImage* TZdaniaForm::*active;
        const char* visible;
        int info;
    };
    const Case cases[] = {
        {'2', TZdMode::Puzzle, &TZdaniaForm::Image1, "pb_tresc", 19},
        {'3', TZdMode::Dictation, &TZdaniaForm::Image2, "Memo2", 18},
        {'4', TZdMode::Translation, &TZdaniaForm::Image3, "btn_sprawdz_3", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Emptied before every tab, so that the last file in the log was loaded by this opening
        // and not by the tab before.
        log->Loaded.clear();
        Open(c.code);
        EXPECT_EQ(screen->Tab, c.mode);
        EXPECT_EQ(screen->State.Mode(), c.mode);
        EXPECT_EQ(screen->State.Position(), 1);
        EXPECT_EQ(screen->Package, 1);
        for (TImage* tab : {screen->Image1, screen->Image2, screen->Image3})
            EXPECT_EQ(TabColour(tab), tab == (*screen).*c.active ? kActiveTabColour : kTabColour);
        EXPECT_TRUE(screen->findChild<QWidget*>(QString::fromLatin1(c.visible))->isVisible());
        EXPECT_EQ(screen->lbl_info->text(), QStringLiteral("Tekst %1").arg(c.info));
        EXPECT_EQ(Stats(), "0 0 0 3");
        EXPECT_EQ(screen->HelpAnchor, "h_comp.html#zda");
        // The model of the first sentence asked plays.
        ASSERT_FALSE(log->Loaded.isEmpty());
        // The order of the sentences is shuffled, so the recording is compared with that of the
        // sentence being asked, not with s1.wav.
        EXPECT_TRUE(
            log->Loaded.last().endsWith(QString::fromStdString(screen->State.Current().Recording)));
        screen->Close();
    }

    // A refused code also clears the tab that was open before: Tab and mode both fall back to
    // None.
    EXPECT_FALSE(screen->Open(1, '5'));
    EXPECT_EQ(screen->Tab, TZdMode::None);
    EXPECT_EQ(screen->State.Mode(), TZdMode::None);
    // 50 is the character code of '2', so this is the Puzzle tab given as a number.
    EXPECT_TRUE(screen->Open(1, static_cast<char>(50)));
    EXPECT_EQ(screen->Tab, TZdMode::Puzzle);
    EXPECT_FALSE(screen->Open(9, '2')) << "no such package";
    EXPECT_TRUE(watcher.texts.contains(QString::fromUtf8("Pakiet zdań nr 9 nie ma zdań.")));
}

// ---- Puzzle -------------------------------------------------------------------------------

TEST_F(SentencesScreen, PuzzleByDragPutsTheWordsInOrderAndTheCheckSaysRight) {
    G.Settings.SentenceDragDrop = true;
    Package({Sentence("The cat sat on the mat.", "s1.wav")});
    Open('2');
    ASSERT_EQ(screen->State.WordCount(), 6);
    EXPECT_EQ(Slots().back(), kZdTrailingSlot);
    // With the fixture's seed the shuffle does not come out solved, so the drags below have real
    // work to do. Opening alone must not count as touching the tab.
    EXPECT_NE(screen->State.BuiltSentence(), "The cat sat on the mat.");
    EXPECT_FALSE(screen->State.Touched());

    Arrange({"The", "cat", "sat", "on", "the", "mat."}, true);
    EXPECT_EQ(screen->State.BuiltSentence(), "The cat sat on the mat.");
    EXPECT_TRUE(screen->State.Touched());
    EXPECT_FALSE(screen->MLabel1->isVisible());
    EXPECT_FALSE(screen->shape1->isVisible());
    EXPECT_EQ(screen->State.Picked(), 0);
    // The right verdict is text 76. The puzzle box gives way to the full sentence, and one right
    // answer out of one gives 100 percent with nothing left.
    Check();
    EXPECT_EQ(screen->lbl_info->text(), "Tekst 76");
    EXPECT_EQ(screen->lbl_odp->text(), "The cat sat on the mat.");
    EXPECT_TRUE(screen->lbl_odp->isVisible());
    EXPECT_FALSE(screen->pb_tresc->isVisible());
    EXPECT_EQ(Stats(), "1 0 100 0");
    EXPECT_TRUE(screen->State.Completed());
}

TEST_F(SentencesScreen, ADraggedWordFollowsThePointerAndDropsBeforeTheSlotUnderIt) {
    G.Settings.SentenceDragDrop = true;
    Package({Sentence("one two three four five", "s1.wav")});
    Open('2');
    const std::vector<std::string> before = Slots();
    PressWord(4);
    EXPECT_EQ(screen->MLabel1->text(), QString::fromStdString(before[3]));
    EXPECT_EQ(screen->State.Picked(), 4);
    EXPECT_FALSE(screen->Shape2->isVisible());
    // While the drag lasts, the label gets all mouse events. The release has to end that grab,
    // which is checked below, or later clicks would still go to the hidden label.
    EXPECT_EQ(QWidget::mouseGrabber(), screen->MLabel1) << "the word takes the drag";
    const QPoint over = Word(2);
    MoveMouse(over);
    // The label hangs 13 pixels right of and 10 below the pointer.
    EXPECT_EQ(screen->MLabel1->pos(), over + QPoint(13, 10));
    ASSERT_TRUE(screen->shape1->isVisible());
    EXPECT_EQ(screen->shape1->Tag, 2);
    const QRect box = screen->WordBoxes[2];
    // The insertion mark stands 9 pixels left of the target's box and 1 above it. The box is
    // relative to pb_tresc and the mark to the screen, hence the added position.
    EXPECT_EQ(screen->shape1->pos(), screen->pb_tresc->pos() + box.topLeft() + QPoint(-9, -1));
    ReleaseMouse(over);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(screen->MLabel1->isVisible());
    const std::vector<std::string> after = Slots();
    // Word 4 is lifted out and set before slot 2; the old words 2 and 3 move one place right,
    // while word 5 and the trailing slot keep theirs.
    EXPECT_EQ(after, (std::vector<std::string>{before[0], before[3], before[1], before[2],
                                               before[4], before[5]}));
}

TEST_F(SentencesScreen,
       DroppingOnItselfOrTheNextWordKeepsTheOrderAndOnTheTrailingSlotMovesToTheEnd) {
    struct Case {
        int picked;
        int target;
        std::vector<int> order; // places of the words before the move
    };
    // Targets are slot numbers as they stand before the move. For word 2 on slot 5, taking it out
    // leaves 1, 3, 4, 5, and it goes in front of 5, giving 1, 3, 4, 2, 5. On slot 3 it returns to
    // where it was.
    const Case cases[] = {
        {2, 2, {1, 2, 3, 4, 5}}, // on itself
        {2, 3, {1, 2, 3, 4, 5}}, // on the next word
        {2, 5, {1, 3, 4, 2, 5}}, // after a later word: before slot 5
        {2, 6, {1, 3, 4, 5, 2}}, // on the trailing slot: to the end
        {4, 1, {4, 1, 2, 3, 5}}, // before an earlier word
    };
    G.Settings.SentenceDragDrop = true;
    Package({Sentence("alpha beta gamma delta epsilon", "s1.wav")});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picked << " on " << c.target);
        // Each case opens the tab again and works from the shuffle it finds, so the expected order
        // is built from `before` instead of being written out.
        Open('2');
        const std::vector<std::string> before = Slots();
        DragWord(c.picked, c.target);
        std::vector<std::string> expected;
        for (int place : c.order)
            expected.push_back(before[static_cast<size_t>(place - 1)]);
        // The trailing slot is a place to drop on, not a word: it stays last even when a word is
        // dropped on it.
        expected.push_back(kZdTrailingSlot);
        EXPECT_EQ(Slots(), expected);
        EXPECT_EQ(screen->State.Picked(), 0);
        screen->Close();
    }
}

TEST_F(SentencesScreen, PuzzleByClicksGreysThePickedWordMovesItAndABackgroundPressCancels) {
    G.Settings.SentenceDragDrop = false;
    Package({Sentence("red green blue black white", "s1.wav")});
    Open('2');
    std::vector<std::string> before = Slots();
    PressWord(5);
    EXPECT_EQ(screen->State.Picked(), 5);
    EXPECT_FALSE(screen->MLabel1->isVisible());
    EXPECT_FALSE(screen->Shape2->isVisible());
    // The picked word is painted grey, the others black.
    const QImage painted = screen->grab().toImage();
    // Takes the darkest pixel in the word's box as the colour of its strokes, since the edges of
    // letters are blended with the light background. A picked word must stay above lightness 100,
    // an ordinary one below 60.
    const auto inkOf = [&](int slot) {
        const QRect box =
            screen->WordBoxes[static_cast<size_t>(slot)].translated(screen->pb_tresc->pos());
        QColor darkest(Qt::white);
        for (int y = box.top(); y < box.bottom(); ++y)
            for (int x = box.left(); x < box.right(); ++x)
                if (painted.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = painted.pixelColor(x, y);
        return darkest;
    };
    EXPECT_GT(inkOf(5).lightness(), 100);
    EXPECT_LT(inkOf(1).lightness(), 60);

    // Moving over a slot shows the insertion mark; a press beside the words keeps the pick.
    MoveMouse(Word(2));
    EXPECT_TRUE(screen->shape1->isVisible());
    EXPECT_EQ(screen->shape1->Tag, 2);
    // This point lies inside the puzzle box but off the words, and the pick survives. The press at
    // (300, 500) further down hits the screen's background outside the box, and that one cancels.
    ClickMouse(screen->pb_tresc->pos() + QPoint(600, 118));
    EXPECT_EQ(screen->State.Picked(), 5);
    // A click on the mark is a click on the slot right of it.
    ClickMouse(screen->shape1->pos() + QPoint(4, 10));
    // The mark stands for slot 2, so word 5 goes before it and the words from the old second place
    // on move one to the right.
    EXPECT_EQ(Slots(), (std::vector<std::string>{before[0], before[4], before[1], before[2],
                                                 before[3], kZdTrailingSlot}));
    EXPECT_EQ(screen->State.Picked(), 0);
    EXPECT_FALSE(screen->shape1->isVisible());

    before = Slots();
    PressWord(1);
    ASSERT_EQ(screen->State.Picked(), 1);
    ClickMouse(QPoint(300, 500));
    EXPECT_EQ(screen->State.Picked(), 0);
    EXPECT_EQ(Slots(), before);

    // A right press on a word touches the tab and picks nothing.
    screen->Close();
    // Opening again clears the touched flag, so the right press alone must be what sets it.
    Open('2');
    EXPECT_FALSE(screen->State.Touched());
    PressWord(3, Qt::RightButton);
    EXPECT_TRUE(screen->State.Touched());
    EXPECT_EQ(screen->State.Picked(), 0);
}

TEST_F(SentencesScreen, PuzzleByClicksCanBeSolvedAndAnOrderDifferingOnlyInCaseIsWrong) {
    G.Settings.SentenceDragDrop = false;
    // The hint after a first wrong answer appears only while this flag is set, and showing it
    // clears the flag.
    G.Settings.SentenceHintPending = true;
    Package({Sentence("Tea is tea", "s1.wav")});
    Open('2');
    // The two words differ only in their capital, and the search in Arrange is exact, so each can
    // be placed on purpose.
    Arrange({"tea", "is", "Tea"}, false);
    EXPECT_EQ(screen->State.BuiltSentence(), "tea is Tea");
    Check();
    EXPECT_EQ(screen->lbl_info->text(), "Tekst 77");
    EXPECT_TRUE(screen->lbl_info->styleSheet().contains("#ff0000"));
    EXPECT_EQ(screen->lbl_odp->text(), "Tea is tea") << "the model is shown";
    EXPECT_EQ(screen->State.WrongAnswer(), "tea is Tea");
    // A wrong answer does not use the sentence up: one wrong, and one still to be answered right.
    EXPECT_EQ(Stats(), "0 1 0 1");
    // The first wrong answer brings the hint, once.
    EXPECT_EQ(watcher.texts, QStringList{"Tekst 80"});
    EXPECT_FALSE(G.Settings.SentenceHintPending);

    // F5 and a click on the verdict show the wrong order in the answer window.
    QTest::keyClick(screen.get(), Qt::Key_F5);
    EXPECT_TRUE(form6->isVisible());
    EXPECT_EQ(form6->L_Odp->text(), "tea is Tea");
    form6->Close();
    QTest::mouseClick(screen->lbl_info, Qt::LeftButton);
    EXPECT_TRUE(form6->isVisible());
    form6->Close();

    // Next: the same sentence comes round again; this time right.
    Check();
    // With a single sentence in the package, the wrong one is asked again straight away, and its
    // instruction, text 19, returns in place of the verdict.
    EXPECT_TRUE(screen->pb_tresc->isVisible());
    EXPECT_EQ(screen->lbl_info->text(), "Tekst 19");
    Arrange({"Tea", "is", "tea"}, false);
    Check();
    EXPECT_EQ(screen->lbl_info->text(), "Tekst 76");
    // One right and one wrong, nothing left: 1 / 2 gives 50 percent.
    EXPECT_EQ(Stats(), "1 1 50 0");
    EXPECT_EQ(watcher.texts.size(), 1) << "no second hint";
}

// ---- Puzzle by keyboard ------------------------------------------------------------------

namespace {

const QColor kMarkBlue(0, 90, 220);

// Whether the dotted focus frame is drawn along the top edge of the rectangle.
bool FramedAt(const QImage& shot, const QRect& frame) {
    // The frame is dotted, so one pure black pixel on the top edge is enough. The mask drops alpha
    // from the comparison, and the corners are left out. The rectangle must be in the coordinates
    // of the shot.
    for (int x = frame.left() + 1; x < frame.right() - 1; ++x)
        if ((shot.pixel(x, frame.top()) & 0xFFFFFF) == 0) return true;
    return false;
}

} // namespace

// Plays the same answers twice, once by keys and once by mouse, from the same starting state, and
// compares the files byte for byte. The clock is fixed so that no stored time can differ between
// the two runs.
TEST_F(SentencesScreen, PuzzleByKeyboardAloneStoresTheSameBytesAsTheSameMovesByMouse) {
    FixClock(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    const std::vector<std::string> right = {"The", "cat", "sat", "on", "the", "mat."};
    const std::vector<std::string> wrong = {"cat", "The", "sat", "on", "the", "mat."};
    struct Case {
        const char* name;
        bool dragSetting;
        By mouse;
        std::vector<std::vector<std::string>> orders; // one per check
        int score;
    };
    // The scores follow from the checks: one right answer gives 1 / 1, that is 100; a wrong one
    // and then a right one gives 1 / 2, that is 50.
    const Case cases[] = {
        {"all right, drag setting", true, By::Drag, {right}, 100},
        {"wrong, then right, click setting", false, By::Clicks, {wrong, right}, 50},
    };
    struct Stored {
        std::string results;
        std::string repetitions;
        QStringList scoreWindow;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G.Settings.SentenceDragDrop = c.dragSetting;
        Package({Sentence("The cat sat on the mat.", "s1.wav")});
        const auto run = [&](By by) {
            // The screen opened anew (as the program reuses it), fresh stores, the same
            // shuffles.
            for (TCW_Info& record : ResultsStore.Results)
                record = TCW_Info{"zda_1", {}, record.Type};
            RepetitionStore.clear();
            // The first wrong answer uses the hint up, so it is made pending again. Otherwise the
            // second run would go without the message that the first one met.
            G.Settings.SentenceHintPending = true;
            // Seeded just before Open, so both runs get the same shuffled order and Arrange makes
            // the same moves.
            RandSeed(7);
            scoreLines.clear();
            Open('2');
            for (size_t k = 0; k < c.orders.size(); ++k) {
                if (by == By::Keys) {
                    if (k > 0) {
                        // The hint's message window has closed: the screen is active again
                        // (the window system would do it), and Enter, as the check button
                        // pressed again, brings the sentence back.
                        screen->activateWindow();
                        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
                        Key(Qt::Key_Return);
                    }
                    // At first the box is reached forwards. After a check the focus is on the
                    // button behind it, so Shift+Tab goes back, landing on the last word; KeyMove
                    // then walks left from there.
                    EXPECT_TRUE(TabTo(screen->pb_tresc, k == 0 ? Qt::Key_Tab : Qt::Key_Backtab));
                    Arrange(c.orders[k], By::Keys);
                    EXPECT_TRUE(TabTo(screen->btn_sprawdz));
                    Key(Qt::Key_Space);
                } else {
                    // From the second order on, the verdict is still showing, and this press
                    // brings the sentence back before the words are moved.
                    if (k > 0) Check();
                    Arrange(c.orders[k], c.mouse);
                    Check();
                }
                EXPECT_TRUE(screen->State.Answered());
            }
            // Armed before leaving, since the touched tab makes the exit button ask through the
            // score window.
            AnswerScoreWindow(true);
            if (by == By::Keys) {
                EXPECT_TRUE(TabTo(screen->btn_exit));
                Key(Qt::Key_Space);
            } else {
                QTest::mouseClick(screen->btn_exit, Qt::LeftButton);
            }
            EXPECT_FALSE(screen->isVisible());
            // The files are read after the screen has closed, when the tab has been stored and
            // both files written.
            return Stored{course.read("1/lwa2_55"), course.read("1/powt_lwa2_55"), scoreLines};
        };
        const Stored byKeys = run(By::Keys);
        const Stored byMouse = run(c.mouse);

        // One record for each of the three tabs. Puzzle is the first because SetUp put type 50
        // first, so its bytes start at 0.
        ASSERT_EQ(byKeys.results.size(), 3 * kCW_InfoSize);
        const std::string puzzleRecord = byKeys.results.substr(0, kCW_InfoSize);
        const TCW_Info puzzle = DecodeCW_Info(puzzleRecord);
        EXPECT_EQ(puzzle.Type, 50);
        EXPECT_EQ(puzzle.Score, c.score);
        EXPECT_EQ(puzzle.Attempts, 1);
        EXPECT_EQ(puzzle.Done, 1);
        EXPECT_EQ(puzzleRecord, byMouse.results.substr(0, kCW_InfoSize));
        EXPECT_EQ(byKeys.results, byMouse.results);
        // Makes sure there is something to compare: two empty files would be equal as well.
        EXPECT_FALSE(byKeys.repetitions.empty());
        EXPECT_EQ(byKeys.repetitions, byMouse.repetitions);
        EXPECT_EQ(byKeys.scoreWindow, byMouse.scoreWindow);
    }
}

// Follows the keyboard's drawing through a whole move: focus, pick, target, Escape, placing, then
// the mouse taking over. Each step is checked in the state and also in a picture of the screen, as
// a correct state does not prove that anything was drawn.
TEST_F(SentencesScreen, TheKeyboardDrawsItsFocusAndMarkBetweenTheWordsAndTheMouseTakesOver) {
    G.Settings.SentenceDragDrop = true;
    Package({Sentence("one two three four five", "s1.wav")});
    Open('2');
    const std::vector<std::string> before = Slots();
    EXPECT_FALSE(screen->KeyMarks->isVisible());
    ASSERT_TRUE(TabTo(screen->pb_tresc));
    EXPECT_EQ(screen->Keyboard.Focused(), 1);
    EXPECT_TRUE(screen->KeyMarks->isVisible());
    const auto boxOf = [this](int slot) {
        return screen->WordBoxes[static_cast<size_t>(slot)].translated(screen->pb_tresc->pos());
    };
    // The focus frame reaches 4 pixels beyond the box at each side, 1 above and 2 below.
    EXPECT_EQ(screen->KeyboardFrame(), boxOf(1).adjusted(-4, -1, 4, 2));
    EXPECT_TRUE(FramedAt(screen->grab().toImage(), screen->KeyboardFrame()));
    EXPECT_TRUE(screen->InsertionBar().isEmpty());

    // Right walks on; Space picks the word up (grey, as a click picks it) and marks its place.
    Key(Qt::Key_Right);
    ASSERT_EQ(screen->Keyboard.Focused(), 2);
    Key(Qt::Key_Space);
    EXPECT_EQ(screen->State.Picked(), 2);
    EXPECT_TRUE(screen->State.Touched());
    QRect bar = screen->InsertionBar();
    // The bar is 3 pixels wide and starts 7 left of the box, so it covers the pixels 7 to 5 left
    // of it and ends just before the focus frame, which begins at 4.
    EXPECT_EQ(bar, QRect(boxOf(2).x() - 7, boxOf(2).y(), 3, boxOf(2).height()));
    QImage shot = screen->grab().toImage();
    EXPECT_TRUE(Near(shot.pixelColor(bar.center()), kMarkBlue));
    EXPECT_TRUE(FramedAt(shot, boxOf(2).adjusted(-4, -1, 4, 2)));

    // Left marks the place before the first word, still drawn left of the box.
    Key(Qt::Key_Left);
    bar = screen->InsertionBar();
    // The first box begins at the left edge of pb_tresc, so this bar lies wholly outside that
    // control. The pixel check proves it is not cut off there.
    EXPECT_EQ(bar.x(), screen->pb_tresc->x() - 7);
    EXPECT_TRUE(Near(screen->grab().toImage().pixelColor(bar.center()), kMarkBlue));

    // Escape puts it back: nothing moved, no mark.
    Key(Qt::Key_Escape);
    EXPECT_EQ(screen->State.Picked(), 0);
    EXPECT_EQ(Slots(), before);
    EXPECT_TRUE(screen->InsertionBar().isEmpty());
    // `bar` still holds the old rectangle: the place where the mark was must have been painted
    // over. The check after Enter works the same way.
    EXPECT_FALSE(Near(screen->grab().toImage().pixelColor(bar.center()), kMarkBlue));

    // Down twice marks the place before word 4; Enter puts word 2 there and the focus follows.
    Key(Qt::Key_Space);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    ASSERT_EQ(screen->Keyboard.Target(), 4);
    bar = screen->InsertionBar();
    Key(Qt::Key_Return);
    // Word 2 is set before the old slot 4. Taking it out moves word 3 into second place, so the
    // moved word ends up third, and the focus goes to 3, not 4.
    EXPECT_EQ(Slots(), (std::vector<std::string>{before[0], before[2], before[1], before[3],
                                                 before[4], kZdTrailingSlot}));
    EXPECT_EQ(screen->Keyboard.Focused(), 3);
    EXPECT_TRUE(screen->InsertionBar().isEmpty());
    shot = screen->grab().toImage();
    EXPECT_FALSE(Near(shot.pixelColor(bar.center()), kMarkBlue));
    EXPECT_TRUE(FramedAt(shot, boxOf(3).adjusted(-4, -1, 4, 2)));
    EXPECT_EQ(screen->pb_tresc->accessibleName(), QString::fromStdString(before[1]));
    EXPECT_FALSE(screen->State.Answered()) << "placing is not checking";

    // A press of the mouse takes over: the keyboard's frame goes.
    PressWord(1);
    ReleaseMouse(Word(1));
    EXPECT_FALSE(screen->KeyMarks->isVisible());
    // Zero means that no word has the keyboard's focus.
    EXPECT_EQ(screen->Keyboard.Focused(), 0);

    // Tab comes back to the first word and leaves after the last for the next control.
    Key(Qt::Key_Tab);
    EXPECT_EQ(screen->Keyboard.Focused(), 1);
    // Four Tabs lead from word 1 to word 5. The trailing slot is no stop of its own, so the next
    // Tab leaves the box.
    for (int k = 2; k <= 5; ++k)
        Key(Qt::Key_Tab);
    EXPECT_EQ(screen->Keyboard.Focused(), 5);
    Key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), screen->pb_tresc);
    EXPECT_FALSE(screen->KeyMarks->isVisible());
    // Enter with no word held still checks.
    ASSERT_TRUE(TabTo(screen->pb_tresc, Qt::Key_Backtab));
    EXPECT_EQ(screen->Keyboard.Focused(), 5) << "Shift+Tab comes back to the last word";
    // Enter has two meanings: with a word held it puts the word down, with none held it checks the
    // answer.
    Key(Qt::Key_Return);
    EXPECT_TRUE(screen->State.Answered());
    EXPECT_FALSE(screen->KeyMarks->isVisible());
}

// ---- Dictation ----------------------------------------------------------------------------

TEST_F(SentencesScreen, DictationInTheGermanEditionTypesCtrlLettersAndSwallowsOtherCtrlKeys) {
    G.Edition = 2;
    Package({Sentence(Cp1250("Das ist schön."), "s1.wav")});
    Open('3');
    ASSERT_TRUE(screen->Memo2->isVisible());
    // The box allows 25 characters beyond the sentence. "Das ist schön." counts 14 because ö is
    // one byte in code page 1250; in UTF-8 it would be two.
    EXPECT_EQ(screen->Memo2->maxLength(), 14 + 25);
    EXPECT_FALSE(screen->State.Touched());
    Type("das ist sch");
    EXPECT_TRUE(screen->State.Touched());
    // Ctrl+O gives ö in this edition. The clipboard is then filled, so that a Ctrl+V let through
    // would show up as PASTED in the text.
    QTest::keyClick(screen->Memo2, Qt::Key_O, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("PASTED"));
    QTest::keyClick(screen->Memo2, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(screen->Memo2, Qt::Key_N);
    EXPECT_EQ(screen->Memo2->text(), QString::fromUtf8("das ist schön"));
    // Ctrl+W plays the model and types nothing.
    StopPlayback();
    // The opening has already played the model. It is stopped first, so that Playing afterwards
    // can only come from Ctrl+W.
    ASSERT_EQ(player->Mode(), TMPMode::Stopped);
    QTest::keyClick(screen->Memo2, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(player->Mode(), TMPMode::Playing);
    EXPECT_EQ(screen->Memo2->text(), QString::fromUtf8("das ist schön"));

    // Enter checks (once) and is not typed; case does not count, nor the final full stop.
    QTest::keyClick(screen->Memo2, Qt::Key_Return);
    EXPECT_EQ(screen->lbl_info->text(), "Tekst 78");
    EXPECT_FALSE(screen->Memo2->isVisible());
    EXPECT_EQ(screen->lbl_odp->text(), QString::fromUtf8("Das ist schön."));
    EXPECT_EQ(Stats(), "1 0 100 0");

    // While the check button is away, Enter in the box is swallowed.
    screen->btn_sprawdz->hide();
    screen->Memo2->show();
    screen->Memo2->setFocus();
    QTest::keyClick(screen->Memo2, Qt::Key_Return);
    EXPECT_EQ(Stats(), "1 0 100 0");
}

TEST_F(SentencesScreen, DictationJudgesCaseByTheSettingAndAcceptsTheOtherForms) {
    struct Case {
        const char* typed;
        bool matchCase;
        bool right;
    };
    // The first two rows type the same text, so only the setting decides between right and wrong.
    const Case cases[] = {
        {"we like green tea", false, true},   {"we like green tea", true, false},
        {"We like green tea .", true, true}, // spaces round punctuation, final stop
        {"We love green tea!", false, true}, // the second form
        {"We like black tea.", false, false},
    };
    Package({Sentence("We like green tea.", "s2.wav", {"We love green tea!"})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        G.Settings.MatchCase = c.matchCase;
        Open('3');
        Type(c.typed);
        Check();
        EXPECT_EQ(screen->lbl_info->text(), c.right ? "Tekst 78" : "Tekst 79");
        EXPECT_EQ(screen->lbl_info->styleSheet().contains("#ff0000"), !c.right);
        EXPECT_EQ(screen->lbl_odp->text(), "We love green tea!") << "the last accepted form";
        // A right answer leaves no wrong answer behind; a wrong one is kept exactly as it was
        // typed.
        EXPECT_EQ(screen->State.WrongAnswer(), c.right ? "" : c.typed);
        screen->Close();
    }
}

TEST_F(SentencesScreen, WrongWrongRightOnThreeSentencesGivesSixtyPercentShownAndStored) {
    // The first two sentences are answered wrong and come back after the third, so five answers
    // are needed: wrong, wrong, right, right, right. That makes 3 / 5, or 60 percent.
    Package(kThree);
    Open('3');
    // Two wrong answers, then every sentence right as it comes round.
    for (int answer = 1; answer <= 5; ++answer) {
        SCOPED_TRACE(answer);
        // A reference to the sentence being asked now. It is used before the Check that moves on,
        // and taken anew on each turn.
        const TZdSentence& sentence = screen->State.Current();
        Type(answer <= 2 ? "nonsense" : sentence.Text.c_str());
        Check();
        // Not pressed after the fifth answer: nothing is left by then, and the press would open
        // the score window before it can be answered.
        if (answer < 5) Check(); // next
    }
    EXPECT_EQ(screen->L_Stat1->text(), "3");
    EXPECT_EQ(screen->L_Stat2->text(), "2");
    EXPECT_EQ(screen->L_Stat3->text(), "60");
    EXPECT_EQ(screen->L_Stat4->text(), "0");
    EXPECT_TRUE(screen->State.Completed());

    // The check button now opens the score window; leaving it closes the screen.
    AnswerScoreWindow(true);
    Check();
    // With nothing left, the score window leaves its fourth line blank, while the screen itself
    // shows 0 there.
    EXPECT_EQ(scoreLines, (QStringList{"3", "2", "60", ""}));
    EXPECT_TRUE(scoreBackShown);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(Record(51).Score, 60);
    EXPECT_EQ(Record(51).Done, 1);
    EXPECT_EQ(Record(51).Attempts, 1);
    ASSERT_EQ(RepetitionStore.size(), 1u);
    EXPECT_EQ(RepetitionStore[0].TypeCode, 51);
    // The repetition entry's position goes with the tab: 1 for Puzzle, 2 for Dictation, 3 for
    // Translation, as the storing test also shows.
    EXPECT_EQ(RepetitionStore[0].Position, 2);
}

// ---- Translation --------------------------------------------------------------------------

TEST_F(SentencesScreen, TranslationRevealsTheSentenceAndTranslationAndCountsTheJudgement) {
    Package({Sentence("Good morning.", "s1.wav", {}, "Dzień dobry."),
             Sentence("Good night.", "s2.wav", {}, "Dobranoc.")});
    Open('4');
    EXPECT_FALSE(screen->lbl_1->isVisible());
    EXPECT_FALSE(screen->btn_sprawdz->isVisible());
    EXPECT_FALSE(screen->State.Touched());
    // A copy, not a reference: the sentence asked changes after the judgement, and the text is
    // needed for comparison further down.
    const std::string first = screen->State.Current().Text;
    QTest::mouseClick(screen->btn_sprawdz_3, Qt::LeftButton);
    EXPECT_TRUE(screen->State.Touched());
    EXPECT_FALSE(screen->btn_sprawdz_3->isVisible());
    EXPECT_TRUE(screen->lbl_1->isVisible());
    EXPECT_TRUE(screen->lbl_2->isVisible());
    EXPECT_EQ(screen->lbl_1->text(), QString::fromStdString(first));
    // Either sentence may come first after the shuffle, so the expected translation is chosen by
    // the one shown.
    EXPECT_EQ(screen->lbl_2->text(),
              first == "Good morning." ? QString::fromUtf8("Dzień dobry.") : "Dobranoc.");
    ASSERT_TRUE(screen->btn_tak->isVisible());
    QTest::mouseClick(screen->btn_nie, Qt::LeftButton);
    // The judgement moves straight on to the next sentence without a further press. Both sentences
    // are still left, as the wrong one has to come again.
    EXPECT_EQ(Stats(), "0 1 0 2");
    EXPECT_NE(screen->State.Current().Text, first) << "the next sentence";
    EXPECT_TRUE(screen->btn_sprawdz_3->isVisible());
    EXPECT_FALSE(screen->lbl_1->isVisible());

    QTest::mouseClick(screen->btn_sprawdz_3, Qt::LeftButton);
    QTest::mouseClick(screen->btn_tak, Qt::LeftButton);
    EXPECT_EQ(screen->State.Current().Text, first) << "the wrong one comes round again";
    QTest::mouseClick(screen->btn_sprawdz_3, Qt::LeftButton);
    // The next judgement answers the last sentence and opens the score window by itself, so the
    // answer has to be armed beforehand.
    AnswerScoreWindow(false);
    QTest::mouseClick(screen->btn_tak, Qt::LeftButton);
    // Two right out of three answers is 66.67 percent, shown cut to 66 and not rounded up.
    EXPECT_EQ(scoreLines, (QStringList{"2", "1", "66", ""}));
    EXPECT_TRUE(screen->isVisible()) << "going back keeps the screen";
    EXPECT_TRUE(screen->State.Completed());
}

// ---- Storing ------------------------------------------------------------------------------

TEST_F(SentencesScreen, ATabSwitchAndClosingStoreATouchedTabIntoBothStoresAndFiles) {
    Package(kThree);
    Open('4');
    QTest::mouseClick(screen->btn_sprawdz_3, Qt::LeftButton);
    QTest::mouseClick(screen->btn_tak, Qt::LeftButton);
    EXPECT_EQ(Stats(), "1 0 33 2");
    // To Puzzle: Translation is stored with 33 (1 of 3), unfinished.
    QTest::mouseClick(screen->Image1, Qt::LeftButton);
    EXPECT_EQ(screen->Tab, TZdMode::Puzzle);
    EXPECT_EQ(Stats(), "0 0 0 3");
    EXPECT_EQ(Record(52).Score, 33);
    // Stored as an attempt but not as done, because two sentences are still waiting.
    EXPECT_EQ(Record(52).Done, 0);
    EXPECT_EQ(Record(52).Attempts, 1);
    std::vector<TCW_Info> written = ResultsFile();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[2].Type, 52);
    EXPECT_EQ(written[2].Score, 33);
    std::vector<RepetitionEntry> repetitions = RepetitionFile();
    ASSERT_EQ(repetitions.size(), 1u);
    EXPECT_EQ(repetitions[0].Name, "zda_1");
    EXPECT_EQ(repetitions[0].TypeCode, 52);
    EXPECT_EQ(repetitions[0].Position, 3);
    EXPECT_EQ(repetitions[0].ExerciseNumber, 0);

    // The active tab's picture clicked again changes nothing.
    PressWord(1);
    QTest::mouseClick(screen->Image1, Qt::LeftButton);
    // Opening the tab afresh would have cleared this flag, so its survival shows that the click on
    // the open tab did not start Puzzle again.
    EXPECT_TRUE(screen->State.Touched());

    // Closing stores Puzzle (touched by the press on a word) with 0.
    screen->Close();
    EXPECT_EQ(Record(50).Attempts, 1);
    EXPECT_EQ(Record(50).Score, 0);
    written = ResultsFile();
    EXPECT_EQ(written[0].Attempts, 1);
    repetitions = RepetitionFile();
    ASSERT_EQ(repetitions.size(), 2u);
    // The new entry follows the Translation one: the entries stand in the order they were stored,
    // not in the order of the tabs.
    EXPECT_EQ(repetitions[1].TypeCode, 50);
    EXPECT_EQ(repetitions[1].Position, 1);
}

TEST_F(SentencesScreen, AnUntouchedTabStoresNothingButTheFilesAreWritten) {
    Package(kThree);
    Open('3');
    QTest::mouseClick(screen->Image3, Qt::LeftButton);
    // Changing the tab already writes the results file, before the screen is closed.
    EXPECT_TRUE(course.exists("1/lwa2_55"));
    screen->Close();
    for (int type : {50, 51, 52})
        EXPECT_EQ(Record(type).Attempts, 0) << type;
    EXPECT_TRUE(RepetitionStore.empty());
    const std::vector<TCW_Info> written = ResultsFile();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1].Attempts, 0);
    EXPECT_TRUE(course.exists("1/powt_lwa2_55"));
    // The repetition file exists but holds no entry, unlike the results file, which keeps its
    // three records with no attempts counted.
    EXPECT_TRUE(RepetitionFile().empty());
}

TEST_F(SentencesScreen, TheExitButtonAsksWithTheScoreWindowOnlyWhenTheTabWasTouched) {
    Package(kThree);
    Open('3');
    QTest::mouseClick(screen->btn_exit, Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible()) << "untouched: closed at once";
    EXPECT_TRUE(scoreLines.isEmpty());

    Open('3');
    // A single letter is enough to touch the tab, and leaving then asks first.
    Type("x");
    AnswerScoreWindow(false);
    QTest::mouseClick(screen->btn_exit, Qt::LeftButton);
    EXPECT_EQ(scoreLines, (QStringList{"0", "0", "0", "3"}));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->btn_sprawdz->isVisible());

    // The first timer removed itself after its one answer, so the second window needs another.
    AnswerScoreWindow(true);
    QTest::mouseClick(screen->btn_exit, Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(Record(51).Attempts, 1);
    EXPECT_EQ(Record(51).Done, 0);
}

// ---- The learner's voice, keys and the rest -----------------------------------------------

TEST_F(SentencesScreen, HoldingTheMicrophoneRecordsAndPlaysBothOrRefusesAShortRecording) {
    Package(kThree);
    Open('2');
    const std::string model = screen->ModelRecording();

    // 150 ms is refused as too short and 900 ms further down is accepted, so the limit lies
    // between them.
    capture->LengthMs = 150;
    QTest::mousePress(screen->K_Nagraj, Qt::LeftButton);
    EXPECT_TRUE(FixedFileRecorder().Recording());
    EXPECT_TRUE(screen->Timer1->isActive());
    // A recording may last 15 seconds; then the timer ends it as if the button had been released.
    EXPECT_EQ(screen->Timer1->interval(), 15000);
    log->Loaded.clear();
    QTest::mouseRelease(screen->K_Nagraj, Qt::LeftButton);
    EXPECT_FALSE(FixedFileRecorder().Recording());
    EXPECT_FALSE(screen->Timer1->isActive());
    // The short recording is written to its file all the same, but it is not offered for playing.
    EXPECT_TRUE(course.exists("tmp1.Wav"));
    EXPECT_EQ(watcher.texts, QStringList{"Tekst 81"});
    EXPECT_FALSE(screen->Recorded);
    EXPECT_FALSE(screen->k_play_nagrane->isVisible());

    capture->LengthMs = 900;
    QTest::mousePress(screen->K_Nagraj, Qt::LeftButton);
    // Cleared while the button is still down, so the log holds only what the release plays: the
    // learner's file first, the model last.
    log->Loaded.clear();
    QTest::mouseRelease(screen->K_Nagraj, Qt::LeftButton);
    EXPECT_TRUE(screen->Recorded);
    EXPECT_TRUE(screen->k_play_nagrane->isVisible());
    EXPECT_EQ(watcher.texts.size(), 1);
    // The learner's recording, then the model.
    ASSERT_FALSE(log->Loaded.isEmpty());
    EXPECT_TRUE(log->Loaded.first().endsWith("tmp1.Wav", Qt::CaseInsensitive));
    EXPECT_EQ(log->Loaded.last(), ResolvePath(model));
    // The log shows the resolved path, while the player keeps the name as the course gives it.
    EXPECT_EQ(player->FileName, model);

    // The time limit acts as the release.
    capture->LengthMs = -1;
    QTest::mousePress(screen->K_Nagraj, Qt::LeftButton);
    // The 15 seconds are cut to 300 ms, and the wait of 600 ms leaves time for the limit to pass.
    // The release that follows finds the recording already ended and brings no further message.
    screen->Timer1->setInterval(300);
    screen->Timer1->start();
    QTest::qWait(600);
    EXPECT_FALSE(FixedFileRecorder().Recording());
    EXPECT_TRUE(screen->Recorded);
    QTest::mouseRelease(screen->K_Nagraj, Qt::LeftButton);
    EXPECT_EQ(watcher.texts.size(), 1);
}

TEST_F(SentencesScreen, KeysAndButtonsPlayTheModelChangeTheBackgroundAndOpenHelp) {
    Package(kThree);
    Open('3');
    // The casts give the button and the picture a common type, which the braced list needs.
    // Playback is stopped before each click, so Playing is the work of that control alone.
    for (QWidget* control :
         {static_cast<QWidget*>(screen->btn_play), static_cast<QWidget*>(screen->img_tlo)}) {
        StopPlayback();
        ASSERT_EQ(player->Mode(), TMPMode::Stopped);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(player->Mode(), TMPMode::Playing) << control->objectName().toStdString();
        EXPECT_EQ(player->FileName, screen->ModelRecording());
    }

    const int background = screen->Background;
    // A fresh screen starts on background 1 or 2, so one step forward is still within the 20
    // pictures.
    EXPECT_TRUE(background == 1 || background == 2);
    QTest::keyClick(screen->Memo2, Qt::Key_F4);
    EXPECT_EQ(screen->Background, background + 1);
    EXPECT_TRUE(
        Near(screen->img_tlo->Picture().pixelColor(5, 5), BackgroundColour(background + 1)));
    // 20 is the last picture written by SetUp; from there F4 goes round to 1.
    screen->Background = 20;
    QTest::keyClick(screen->Memo2, Qt::Key_F4);
    EXPECT_EQ(screen->Background, 1);

    QTest::keyClick(screen->Memo2, Qt::Key_F1);
    // The address joins the program folder, with the course's backslash, and the screen's help
    // anchor.
    EXPECT_EQ(helpPages, std::vector<std::string>{G.ProgramDir + "Htm_r\\h_comp.html#zda"});

    QTest::mouseClick(screen->btn_slownik, Qt::LeftButton);
    EXPECT_EQ(watcher.texts, QStringList{"Tekst 107"});
    EXPECT_EQ(screen->btn_play->toolTip(), "Tekst 45");
    EXPECT_EQ(screen->Image3->toolTip(), "Tekst 51");
}

TEST_F(SentencesScreen, TheTranslationTabIsHiddenWhereTheResultsHaveNoTranslationRecords) {
    Package(kThree);
    struct Case {
        int edition;
        int language;
        bool shown;
    };
    // Neither number decides alone: language 2 hides the tab in edition 1 but not in edition 3.
    // The screen is opened anew for each pair, after the globals are set.
    for (const Case c :
         {Case{1, 0, true}, Case{1, 2, false}, Case{2, 0, false}, Case{3, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.edition << "/" << c.language);
        G.Edition = c.edition;
        G.LangNumber = c.language;
        Open('2');
        EXPECT_EQ(screen->Image3->isVisible(), c.shown);
        screen->Close();
    }
}

TEST_F(SentencesScreen, TheClassServerMayHideTheDictionary) {
    Package(kThree);
    struct Case {
        int runMode;
        int dictionaryAllowed;
        bool shown;
    };
    // The permission counts only in network mode: with the same 0, the button stays in local mode
    // and goes in network mode.
    for (const Case c :
         {Case{kLocalMode, 0, true}, Case{kNetworkMode, 1, true}, Case{kNetworkMode, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.runMode << "/" << c.dictionaryAllowed);
        G.RunMode = c.runMode;
        Classroom.DictionaryAllowed = c.dictionaryAllowed;
        Open('2');
        EXPECT_EQ(screen->btn_slownik->isVisible(), c.shown);
        screen->Close();
    }
    // TearDown does not reset the classroom, so the test does it itself, or the refusal would
    // reach the tests after it.
    Classroom = {};
}

// ---- What a screen reader reads ----------------------------------------------------------

TEST_F(SentencesScreen, AScreenReaderReadsEveryTabBeforeAndAfterTheAnswer) {
    struct Case {
        char code;
        std::vector<const char*> before; // names read before the answer
        std::vector<const char*> after;  // and after it
    };
    // The names are interface texts and control names on one side and the course's sentences on
    // the other. Text 77 or 79 is the wrong verdict, which the steps below bring about on purpose.
    const Case cases[] = {
        {'2',
         {"Tekst 19", "Układanie zdania", "Sprawdź", "Tekst 45"},
         {"Tekst 77", "We like green tea."}},
        {'3', {"Tekst 18", "Twoja odpowiedź", "Sprawdź"}, {"Tekst 79", "We like green tea."}},
        {'4', {"Tekst 20", "Pokaż zdanie"}, {"We like green tea.", "Lubimy zieloną herbatę."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tab ") + c.code);
        // Hiding sends no close event, so the previous tab does not go through the storing that
        // closing does.
        if (screen->isVisible()) screen->hide();
        Package({Sentence("We like green tea.", "s1.wav", {}, "Lubimy zieloną herbatę.")});
        Open(c.code);
        auto walk = accessible_walk::Walk(screen.get());
        EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
        for (const char* name : c.before)
            EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name)))
                << name << "\n"
                << accessible_walk::Report(walk);
        // The tabs are tabs; the open one is selected.
        QAccessibleInterface* puzzleTab = QAccessible::queryAccessibleInterface(screen->Image1);
        EXPECT_EQ(puzzleTab->role(), QAccessible::PageTab);
        EXPECT_EQ(puzzleTab->state().selected, c.code == '2');
        // The statistics say what each number counts.
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(screen->L_Stat1)->text(QAccessible::Description),
            "Dobrze");

        // A wrong answer (the words as shuffled, or typed wrong), or the sentence revealed.
        if (c.code == '2') {
            // The shuffle may happen to give the right sentence. Then "like" is moved before "We",
            // making "like We green tea.", so that the check is sure to find a wrong answer.
            if (screen->State.BuiltSentence() == "We like green tea.")
                Arrange({"like", "We"}, false);
            Check();
        } else if (c.code == '3') {
            Type("We like tea.");
            Check();
        } else {
            QTest::mouseClick(screen->btn_sprawdz_3, Qt::LeftButton);
        }
        // The first walk is a record of the earlier moment, so the tree is walked again to see
        // what the answer brought.
        walk = accessible_walk::Walk(screen.get());
        EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
        for (const char* name : c.after)
            EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name)))
                << name << "\n"
                << accessible_walk::Report(walk);
    }
}

TEST_F(SentencesScreen, ThePuzzleWordsAreReadWhereTheyArePaintedAndTheFocusedOneNamesTheBox) {
    Package({Sentence("one two three four five", "s1.wav")});
    Open('2');
    QAccessibleInterface* words = QAccessible::queryAccessibleInterface(screen->pb_tresc);
    EXPECT_EQ(words->role(), QAccessible::Pane);
    // As long as no word has the focus, the box carries its general name; with the focus it takes
    // the word's.
    EXPECT_EQ(words->text(QAccessible::Name), QString::fromUtf8("Układanie zdania"));
    // The sentence being built, word by word in its order, each where it is painted.
    QStringList built;
    // Five words only: the trailing slot is not read out, as it is no word.
    for (int k = 1; k <= 5; ++k)
        built << QString::fromStdString(Slots()[static_cast<size_t>(k - 1)]);
    ASSERT_EQ(accessible_walk::ChildNames(screen->pb_tresc), built);
    const QImage shot = screen->grab().toImage();
    for (int i = 0; i < words->childCount(); ++i) {
        const QRect box = screen->WordBoxes[static_cast<size_t>(i + 1)];
        // Children count from 0 and boxes from 1, hence i + 1. Accessible rectangles are in global
        // coordinates, so the box's corner is mapped before comparing.
        EXPECT_EQ(words->child(i)->rect(),
                  QRect(screen->pb_tresc->mapToGlobal(box.topLeft()), box.size()));
        // One pixel darker than lightness 80 inside the box proves that the word is painted where
        // the screen reader says it is. Both loops stop at the first one found.
        bool ink = false;
        const QRect inScreen = box.translated(screen->pb_tresc->pos());
        for (int y = inScreen.top(); y <= inScreen.bottom() && !ink; ++y)
            for (int x = inScreen.left(); x <= inScreen.right() && !ink; ++x)
                ink = shot.pixelColor(x, y).lightness() < 80;
        EXPECT_TRUE(ink) << built[i].toStdString();
    }

    // By keyboard the box is named by the focused word, and the moved word is read in its new
    // place.
    ASSERT_TRUE(TabTo(screen->pb_tresc));
    Key(Qt::Key_Right);
    EXPECT_EQ(words->text(QAccessible::Name), built[1]);
    Key(Qt::Key_Space);
    EXPECT_TRUE(words->child(1)->state().selected) << "the word held";
    Key(Qt::Key_Left);
    Key(Qt::Key_Return);
    // Word 2 was held and put before slot 1, so the first two words change places and the box is
    // still named by the moved word.
    EXPECT_EQ(accessible_walk::ChildNames(screen->pb_tresc),
              (QStringList{built[1], built[0], built[2], built[3], built[4]}));
    EXPECT_EQ(words->text(QAccessible::Name), built[1]);

    G.LangDir = LangDirOf(1);
    // The focus left the word as the control's own name. With that cleared, the general name is
    // used again, now in the language just chosen.
    screen->pb_tresc->setAccessibleName(QString());
    EXPECT_EQ(words->text(QAccessible::Name), "Putting the sentence in order");
}

// ---- On the demo course, with screenshots -------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(SentencesScreen, ScreenshotsOfEachTabBeforeAndAfterACheckOnTheDemoCourse) {
    const std::string demo = std::string(VANDOREL_DEMO_COURSE) + "/";
    if (!QFile::exists(QString::fromStdString(demo + "zda_rozum.txt")))
        GTEST_SKIP() << "no demo course at " << demo;
    // The folders are changed first, and remembered paths dropped, because the texts, button
    // pictures and sentences below are all found through them.
    G.ProgramDir = demo;
    G.MediaDir = demo + "cd\\";
    G.LangDir = "Lang_r\\0\\";
    ClearPathCache();
    LoadInterfaceTexts();
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    LoadSentences();
    ASSERT_FALSE(Course._paczki.empty());
    const QString shots = QStringLiteral(VANDOREL_SCREENSHOTS);
    QDir().mkpath(shots);
    // Pending events are handled before the grab, so that the picture shows the finished state of
    // the last action.
    const auto shoot = [&](const char* name) {
        QApplication::processEvents();
        EXPECT_TRUE(screen->grab().save(shots + "/" + name)) << name;
    };

    G.Settings.SentenceDragDrop = true;
    Open('2');
    MoveMouse(Word(2));
    shoot("sentences_puzzle_before.png");
    // The keyboard holding word 2 over the place before word 4.
    ASSERT_TRUE(TabTo(screen->pb_tresc));
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    shoot("sentences_puzzle_keyboard_mark.png");
    // Lets the held word go without moving it, so the drags below start from an unchanged order
    // with nothing picked.
    Key(Qt::Key_Escape);
    const std::string model = screen->State.Current().Text;
    std::vector<std::string> words;
    // Splits at single blanks. For "We like tea" the blanks are at 2 and 7; the last search finds
    // none and takes the length, 11, so the third word is cut out and `at` becomes 12, which ends
    // the loop.
    for (size_t at = 0; at <= model.size();) {
        const size_t blank = std::min(model.find(' ', at), model.size());
        words.push_back(model.substr(at, blank - at));
        at = blank + 1;
    }
    Arrange(words, true);
    Check();
    // This course has its own interface texts, so the verdict is looked up by number and converted
    // from code page 1250 instead of being compared with "Tekst 76".
    EXPECT_EQ(screen->lbl_info->text(), FromCp1250(InterfaceText(76)));
    shoot("sentences_puzzle_after.png");
    screen->Close();

    Open('3');
    // An answer unlike the sentence asked, so that the second picture shows the wrong verdict,
    // text 79, checked below.
    Type("I am not sure");
    shoot("sentences_dictation_before.png");
    Check();
    EXPECT_EQ(screen->lbl_info->text(), FromCp1250(InterfaceText(79)));
    shoot("sentences_dictation_after.png");
    screen->Close();

    Open('4');
    shoot("sentences_translation_before.png");
    // The sentence is only revealed, not judged, so the second picture shows the text and its
    // translation together.
    QTest::mouseClick(screen->btn_sprawdz_3, Qt::LeftButton);
    shoot("sentences_translation_after.png");
    screen->Close();
}
#endif
