// The picture-comprehension screen on exercises of its own: the pictures and marks of right and
// wrong clicks, the pause after a wrong one, the texts of an answered item by edition, the
// placeholder pictures, the recordings played or missing, the score into both stores and the
// score window on closing, the key lists the course gets wrong; and an exercise of the English
// demo course with screenshots.

#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/windows.h"
#include "controls/holder.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "exercises/picture_comprehension_screen.h"
#include "exercises/score_window.h"
#include "lessons/dispatcher.h"
#include "media/fake_media.h"
#include "media/media_player.h"
#include "media/voice_analyser_window.h"
#include "media/wav_file.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "repetitions/repetition_store.h"
#include "results/results_store.h"
#include "support/fixture_course.h"
#include "support/fixture_learner.h"
#include "support/learner_files.h"
#include "support/modal_watcher.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Course records hold their Polish text as code page 1250 bytes, while this source is UTF-8, so a
// literal with Polish letters has to pass through here before it goes into a course structure.
std::string Cp1250(const char* utf8) {
    return ToCp1250(QString::fromUtf8(utf8));
}

// The colour of a fixture picture: item k's right picture and its two wrong ones.
QColor PictureColour(int item, int which) {
    // Red and blue tell the item, green tells the variant, so one pixel names the file that was
    // drawn. Item 1's second wrong picture is (40, 180, 170) and item 4's is (160, 180, 80). A
    // much larger item number would push the channels out of the 0 to 255 range: blue is already
    // negative at item 7.
    return QColor(40 * item, 60 + 60 * which, 200 - 30 * item);
}
// Red 250 lies above anything PictureColour gives for items 1 to 4 (at most 160), so a placeholder
// cannot be taken for a real picture, and green tells the places apart.
QColor PlaceholderColour(int place) {
    return QColor(250, 20 * place, 250);
}
// Red runs from 10 to 30 for the three backgrounds, below the 40 of the first item's pictures, so
// a background pixel is not mistaken for a picture.
QColor BackgroundColour(int n) {
    return QColor(10 * n, 100, 120);
}

// Item k: key "k<k>", recording "r<k>", pictures "p<k>_0" (right), "p<k>_1", "p<k>_2".
TRozumienieZdanie Entry(int k) {
    const std::string n = std::to_string(k);
    return TRozumienieZdanie{"k" + n,
                             "r" + n,
                             Cp1250("Zdanie polskie ") + n,
                             "English sentence " + n,
                             "p" + n + "_0",
                             "p" + n + "_1",
                             "p" + n + "_2"};
}

// Only the key list varies. Exercises made here share the name P0001, so one entry in the list of
// names covers them all.
TKursCwicz Exercise(const std::string& keyList) {
    TKursCwicz exercise;
    exercise.Code = "0001xx0101";
    exercise.Name = "P0001";
    exercise.KeyList = keyList;
    return exercise;
}

class PictureScreen : public ::testing::Test {
protected:
    // The order matters: globals and lesson are emptied first, then the files are written, then
    // the windows are built on them, and the course data and stores are filled last, before a test
    // opens the screen.
    void SetUp() override {
        ResetGlobals();
        ResetLesson();
        ClearPathCache();
        // A fixed seed makes the shuffle repeat from run to run. The tests still ask the state
        // where the right picture went, so changing the seed should not break them.
        RandSeed(3);
        log = std::make_shared<TFakePlaybackLog>();
        // Installed before the player is created, so playback goes to the fake engine. The log is
        // shared with it, and the test reads from it which files were loaded.
        SetPlaybackEngineFactory(FakeEngineFactory(log));

        UseFixtureLearner(course);
        G.WindowCaption = "Kurs";
        G.Edition = 1;
        // The screen picks one of these three backgrounds and keeps the number in Background, so
        // each needs a colour of its own for the check on a painted pixel.
        for (int n = 1; n <= 3; ++n)
            course.writePicture("gfx_r/rozum_tlo" + std::to_string(n) + ".bmp", 800, 600,
                                BackgroundColour(n));
        for (int k = 1; k <= 4; ++k) {
            for (int which = 0; which < 3; ++which)
                course.writePicture("cd/Rozumienia_gfx_r/p" + std::to_string(k) + "_" +
                                        std::to_string(which) + ".bmp",
                                    160, 200, PictureColour(k, which));
            // 8000 zero samples at 8000 a second make one second of silence.
            course.writeBytes("rozumienia_wav_r/r" + std::to_string(k) + ".wav",
                              MakeWavFile(std::vector<int16_t>(8000, 0), 8000));
        }
        for (int place = 1; place <= 3; ++place)
            course.writePicture("cd/Rozumienia_gfx_r/tmp_" + std::to_string(place) + ".bmp", 100,
                                120, PlaceholderColour(place));
        // Cleared a second time because files were added after the first call, and a path looked
        // up in between could be remembered as it stood then.
        ClearPathCache();

        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        player = std::make_unique<TMediaPlayer>();
        // A plain pointer to an object the fixture owns. TearDown sets it back to null before the
        // player is destroyed.
        Windows.MediaPlayer1 = player.get();
        form20 = std::make_unique<TForm20>();
        form25 = std::make_unique<TForm25>();
        screen = std::make_unique<TRozumienieForm>();
        // Takes the place of the real wait. It runs inside the click handler, so onPause sees the
        // screen exactly as the learner would during the pause, and the test loses no time. The
        // length asked for is kept for checking.
        screen->WrongPause = [this](int ms) {
            pauses.push_back(ms);
            if (onPause) onPause();
        };

        Course._kurs_cwicz = {Exercise("k1=k2=k3=k4=")};
        Course._RozumieniaKurs_zdania = {Entry(1), Entry(2), Entry(3), Entry(4)};
        ResultsStore.Results.clear();
        // The record that closing the screen updates. Its key has to equal Lesson.LessonKey, set
        // below, and its type 54 is the one the repetition entry is expected to carry.
        TCW_Info record;
        record.Key = "rpg_1";
        record.Type = 54;
        ResultsStore.Results.push_back(record);
        RepetitionStore.clear();
        Lesson.LessonKey = "rpg_1";

        // The score window is answered whenever it shows, its lines kept.
        connect(&scoreWatch, [this] {
            // The call that closes the screen does not return until the score window is answered,
            // so the test cannot answer it itself. This timer tick, delivered while the window
            // waits, does it instead.
            if (!form25->isVisible()) return;
            scoreLines = {form25->l_Stat1->text(), form25->L_Stat2->text(), form25->L_Stat3->text(),
                          form25->L_stat4->text()};
            // Everything is read before OK is clicked, because the click ends the window and lets
            // the screen finish closing.
            scoreBackShown = form25->K_wroc->isVisible();
            screenVisibleUnderScore = screen->isVisible();
            QTest::mouseClick(form25->B_OK, Qt::LeftButton);
        });
        // Moves the real pointer far from the window, so that it does not hover over controls
        // whose pixels are compared.
        QCursor::setPos(2000, 2000);
    }

    // Ticks every 10 ms until the timer is stopped or destroyed. No context object is given, so
    // the connection lasts as long as the timer, and whatever the callback captures must outlive
    // the timer or its last tick.
    void connect(QTimer* timer, std::function<void()> onTick) {
        QObject::connect(timer, &QTimer::timeout, std::move(onTick));
        timer->start(10);
    }

    void TearDown() override {
        // Stopped first, since its callback uses form25 and the screen, both destroyed below.
        scoreWatch.stop();
        // A test that ended early on a failed assertion can leave the screen open.
        if (screen->isVisible()) screen->hide();
        screen.reset();
        form25.reset();
        form20.reset();
        // Nulled before the player goes, so the global never points to a destroyed object.
        Windows.MediaPlayer1 = nullptr;
        player.reset();
        holder.reset();
        SetPlaybackEngineFactory(nullptr);
        // Drops any callback a test installed. Such a callback may capture the test's locals,
        // which are gone by now.
        Navigation = {};
        // The course and the stores are globals shared by all tests of the process, so whatever is
        // left here would show up in the next one.
        Course._kurs_cwicz.clear();
        Course._RozumieniaKurs_zdania.clear();
        Course._nazwy_cw.clear();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetLesson();
        ResetGlobals();
        ClearPathCache();
    }

    // Exercises count from 1. A failed ASSERT leaves only this helper, not the calling test, which
    // then runs on with a screen that may not be showing. Waiting for the active window matters
    // because the tests click, send keys and grab pixels right after.
    void Open(int exercise = 1) {
        ASSERT_TRUE(screen->Open(exercise));
        screen->ShowScreen();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QApplication::processEvents();
    }

    int RightPlace() const { return screen->State.CurrentItem().RightPicture; }
    // Steps to the next place and wraps round: 1 gives 2, 2 gives 3, and 3 gives 3 % 3 + 1 = 1.
    // The result is therefore in range and never the right place.
    int WrongPlace() const { return RightPlace() % 3 + 1; }
    void ClickPicture(int place) {
        // The middle of a 160x200 place. The click is delivered synchronously, so on a miss this
        // returns only after WrongPause has run.
        QTest::mouseClick(screen->Picture(place), Qt::LeftButton, {}, QPoint(80, 100));
    }
    void Next() { QTest::mouseClick(screen->btn_next, Qt::LeftButton); }
    // The top-left corner of the mark over a picture's top right.
    QPoint MarkCorner(int place) const {
        // Place 1 stands at (81, 130) and is 160 wide, so its mark belongs at (201, 90), half over
        // the picture and half outside if the mark is 80 across.
        const TPicturePlace* picture = screen->Picture(place);
        return QPoint(picture->x() + picture->width() - 40, picture->y() - 40);
    }
    // What the screen shows at a point, as painted.
    QColor Pixel(QPoint at) const { return screen->grab().toImage().pixelColor(at); }
    // The files the player loaded, by name alone.
    QStringList Played() const {
        // Holds one name per load in order, so a recording opened twice is listed twice.
        QStringList names;
        for (const QString& path : log->Loaded)
            names << QFileInfo(path).fileName();
        return names;
    }
    // SetUp puts a single record into the store, so the front one is the exercise's own.
    const TCW_Info& Record() const { return ResultsStore.Results.front(); }
    // Reads back what was written to disk, apart from the store in memory, so a test can tell a
    // score that was only kept from one that was saved.
    std::vector<TCW_Info> ResultsFile() const {
        return DecodeResultsFile(course.read("1/lwa2_55"));
    }
    std::vector<RepetitionEntry> RepetitionFile() const {
        return DecodeRepetitionFile(course.read("1/powt_lwa2_55"));
    }

    FixtureCourse course;
    std::shared_ptr<TFakePlaybackLog> log;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TMediaPlayer> player;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TForm25> form25;
    std::unique_ptr<TRozumienieForm> screen;
    std::vector<int> pauses;
    // Called in the middle of a wrong click. Tests usually capture locals by reference, so it must
    // not be called after those locals are gone.
    std::function<void()> onPause;
    QTimer scoreWatch;
    QStringList scoreLines;
    // This flag and the next start at the opposite of what the tests expect, so a score window
    // that never appeared cannot pass for a correct one.
    bool scoreBackShown = true;
    bool screenVisibleUnderScore = false;
    ModalWatcher watcher; // closes any message, recording its text
};

} // namespace

// ---- Showing an item --------------------------------------------------------------------------

TEST_F(PictureScreen, AnItemShowsItsShuffledPicturesInPlaceAndPlaysItsRecording) {
    Open();
    // The fixture's interface texts carry their own numbers, so this checks which text was chosen
    // and not its wording.
    EXPECT_EQ(screen->lbl_polecenie->text(), "Tekst 12");
    EXPECT_EQ(screen->btn_play->toolTip(), "Tekst 52");
    // The places are not evenly spaced: 80 pixels lie between the first and the second, 78 between
    // the second and the third.
    EXPECT_EQ(screen->img_1->geometry(), QRect(81, 130, 160, 200));
    EXPECT_EQ(screen->img_2->geometry(), QRect(321, 130, 160, 200));
    EXPECT_EQ(screen->img_3->geometry(), QRect(559, 130, 160, 200));
    const TRozumienieItem& item = screen->State.CurrentItem();
    for (int place = 1; place <= 3; ++place) {
        SCOPED_TRACE(place);
        const std::string& name = item.Pictures[static_cast<size_t>(place - 1)];
        // The last character of the name tells the variant: "p1_2" gives 2, so the pixel expected
        // there is PictureColour(1, 2), that is (40, 180, 170).
        const int which = name.back() - '0';
        EXPECT_EQ(Pixel(screen->Picture(place)->geometry().center()), PictureColour(1, which));
        // The tag is 1 on the right picture and 0 on the wrong ones, wherever the shuffle put
        // them.
        EXPECT_EQ(screen->Picture(place)->Tag, which == 0 ? 1 : 0);
        EXPECT_EQ(screen->Picture(place)->cursor().shape(), Qt::PointingHandCursor);
    }
    // The labels carry the picture names in shuffled order but stay hidden from the learner.
    EXPECT_EQ(screen->Label1->text().toStdString(), item.Pictures[0]);
    EXPECT_EQ(screen->Label3->text().toStdString(), item.Pictures[2]);
    EXPECT_FALSE(screen->Label1->isVisible());
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{screen->shape1, screen->shape2, screen->btn_next,
                                         screen->lbl_polskie, screen->lbl_angielskie2})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(Played(), QStringList({"r1.wav"}));
    // Near the bottom left corner of the 800x600 background, away from the three pictures, so the
    // background itself is seen. Which one was drawn is read from the screen.
    EXPECT_EQ(Pixel(QPoint(10, 590)), BackgroundColour(screen->Background));

    // The replay opens the recording again.
    QTest::mouseClick(screen->btn_play, Qt::LeftButton);
    // A second entry shows that the file is loaded anew and not merely restarted.
    EXPECT_EQ(Played(), QStringList({"r1.wav", "r1.wav"}));
    EXPECT_EQ(player->Mode(), TMPMode::Playing);
}

TEST_F(PictureScreen, AMissingPictureShowsTheNumberedPlaceholderCentred) {
    TRozumienieZdanie entry = Entry(1);
    entry.WrongPicture1 = "not_drawn";
    entry.WrongPicture2 = "not_drawn_either";
    // Replaced before Open, which fills the exercise's items from these entries.
    Course._RozumieniaKurs_zdania[0] = entry;
    Open();
    const TRozumienieItem& item = screen->State.CurrentItem();
    for (int place = 1; place <= 3; ++place) {
        SCOPED_TRACE(place);
        const TPicturePlace* picture = screen->Picture(place);
        // The item keeps the name of the file that was not found. Only what is painted changes, so
        // the name still tells which places should show a placeholder.
        const bool missing = item.Pictures[static_cast<size_t>(place - 1)] != "p1_0";
        const QColor expected = missing ? PlaceholderColour(place) : PictureColour(1, 0);
        EXPECT_EQ(Pixel(picture->geometry().center()), expected);
        // The margins are (160 - 100) / 2 = 30 and (200 - 120) / 2 = 40. A point 2 pixels inside
        // that corner must have the placeholder's colour, and a point 2 pixels outside it must
        // not.
        if (missing) {
            // The 100x120 placeholder stands in the middle of its place.
            EXPECT_EQ(Pixel(picture->pos() + QPoint(30 + 2, 40 + 2)), expected);
            EXPECT_NE(Pixel(picture->pos() + QPoint(28, 38)), expected);
        }
    }
}

TEST_F(PictureScreen, AMissingRecordingPlaysNothingAndSaysNothing) {
    course.remove("rozumienia_wav_r/r1.wav");
    // Without this a path remembered from before the removal could still be used.
    ClearPathCache();
    Open();
    EXPECT_TRUE(log->Loaded.isEmpty());
    QTest::mouseClick(screen->btn_play, Qt::LeftButton);
    EXPECT_TRUE(log->Loaded.isEmpty());
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("|").toStdString();
    // The next item has its recording.
    ClickPicture(RightPlace());
    Next();
    // A single name shows that neither opening item 1 nor its replay button loaded anything.
    EXPECT_EQ(Played(), QStringList({"r2.wav"}));
}

// ---- Answers ----------------------------------------------------------------------------------

TEST_F(PictureScreen, FourRightAnswersScoreHundredAndTheNextButtonClosesWithTheScore) {
    Open();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // Items solved at once come up in the order of the key list, so the item number equals the
        // round.
        ASSERT_EQ(screen->State.Current(), n);
        const int right = RightPlace();
        ClickPicture(right);
        EXPECT_TRUE(screen->shape1->isVisible());
        EXPECT_EQ(screen->shape1->pos(), MarkCorner(right));
        EXPECT_FALSE(screen->shape2->isVisible());
        EXPECT_TRUE(screen->btn_next->isVisible());
        EXPECT_TRUE(screen->lbl_polskie->isVisible());
        EXPECT_EQ(screen->lbl_polskie->text(), QString::fromUtf8("Zdanie polskie %1").arg(n));
        EXPECT_EQ(screen->lbl_angielskie2->text(), QString("English sentence %1").arg(n));
        for (int place = 1; place <= 3; ++place)
            EXPECT_EQ(screen->Picture(place)->cursor().shape(), Qt::ArrowCursor);
        // The answered item takes no more clicks.
        ClickPicture(WrongPlace());
        EXPECT_EQ(screen->State.Wrong(), 0);
        Next();
    }
    // Only a wrong click pauses.
    EXPECT_TRUE(pauses.empty());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(screen->State.Completed());
    // The lines are right answers, wrong answers, the score in per cent and the number of items.
    // The score is right / (items + wrong), here 4 / (4 + 0).
    EXPECT_EQ(scoreLines, QStringList({"4", "0", "100", "4"}));
    EXPECT_FALSE(scoreBackShown);
    EXPECT_EQ(Record().Score, 100);
    EXPECT_EQ(Record().Done, 1);
    EXPECT_EQ(Record().Attempts, 1);
    ASSERT_EQ(RepetitionStore.size(), 1u);
    EXPECT_EQ(RepetitionStore[0].Name, "rpg_1");
    EXPECT_EQ(RepetitionStore[0].TypeCode, 54);
    EXPECT_EQ(RepetitionStore[0].Position, 0);
    // The pictures are released.
    EXPECT_TRUE(screen->img_1->Picture().isNull());
    EXPECT_TRUE(screen->img_tlo->Picture().isNull());
}

TEST_F(PictureScreen, AWrongClickIsMarkedThroughThePauseAndTheItemComesBack) {
    Open();
    const int wrong = WrongPlace();
    bool markedDuringPause = false;
    // Runs inside ClickPicture(wrong), so the click made in it is nested in a handler that has not
    // finished yet. That is the case being tested: a second click arriving while the first is
    // still being dealt with.
    onPause = [&] {
        markedDuringPause =
            screen->shape2->isVisible() && screen->shape2->pos() == MarkCorner(wrong);
        // Clicks during the pause count for nothing, and the next button is not offered yet.
        ClickPicture(RightPlace());
        EXPECT_FALSE(screen->btn_next->isVisible());
    };
    ClickPicture(wrong);
    onPause = nullptr;
    // One entry only: the nested click started no pause of its own.
    EXPECT_EQ(pauses, std::vector<int>({1500}));
    EXPECT_TRUE(markedDuringPause);
    // Still 1 after the nested click, so the item was neither solved by it nor charged twice.
    EXPECT_EQ(screen->State.CurrentItem().Tries, 1);
    EXPECT_FALSE(screen->shape2->isVisible());
    EXPECT_FALSE(screen->shape1->isVisible());
    EXPECT_TRUE(screen->btn_next->isVisible());
    EXPECT_FALSE(screen->lbl_polskie->isVisible()) << "one miss: the item stays in the round";

    std::vector<int> items;
    // The missed item is already answered, so each turn steps on first. Items 2, 3 and 4 follow,
    // and only then does the round come back to 1.
    for (int k = 0; k < 4; ++k) {
        Next();
        items.push_back(screen->State.Current());
        ClickPicture(RightPlace());
    }
    EXPECT_EQ(items, std::vector<int>({2, 3, 4, 1}));
    Next();
    EXPECT_FALSE(screen->isVisible());
    // All four items were solved in the end, but the miss stays in the divisor: 4 / (4 + 1) = 80.
    EXPECT_EQ(scoreLines, QStringList({"4", "1", "80", "4"}));
    EXPECT_EQ(Record().Score, 80);
}

TEST_F(PictureScreen, ThreeMissesShowBothMarksAndTheTextsAndTakeTheItemOut) {
    Open();
    // Miss item 1 twice, answering the others on the way.
    ClickPicture(WrongPlace());
    for (int n = 2; n <= 4; ++n) {
        Next();
        ClickPicture(RightPlace());
    }
    Next();
    ClickPicture(WrongPlace());
    Next();
    // With the others solved, stepping on from item 1 leads back to item 1, ready to be answered
    // again.
    ASSERT_EQ(screen->State.Current(), 1) << "the only item left";
    ASSERT_EQ(screen->State.CurrentItem().Tries, 2);

    const int wrong = WrongPlace();
    const TPicturePlace* right = screen->Picture(RightPlace());
    bool bothMarks = false;
    onPause = [&] {
        // On the third miss the right mark sits 3 pixels above and to the left of the right
        // picture's top left corner. After a right click it stands at the top right instead, where
        // MarkCorner points.
        bothMarks = screen->shape2->isVisible() && screen->shape2->pos() == MarkCorner(wrong) &&
                    screen->shape1->isVisible() &&
                    screen->shape1->pos() == right->pos() - QPoint(3, 3);
    };
    ClickPicture(wrong);
    EXPECT_TRUE(bothMarks);
    EXPECT_TRUE(screen->shape1->isVisible()) << "the right picture stays marked";
    EXPECT_FALSE(screen->shape2->isVisible());
    EXPECT_TRUE(screen->lbl_polskie->isVisible());
    EXPECT_TRUE(screen->lbl_angielskie2->isVisible());
    EXPECT_EQ(screen->lbl_angielskie2->text(), "English sentence 1");
    // The right mark is painted over the right picture's corner.
    const QImage shot = screen->grab().toImage();
    // The mark starts at (-3, -3) from the picture, so the point (17, 17) of the picture lies
    // under the mark's own pixel (20, 20).
    EXPECT_EQ(shot.pixelColor(right->pos() + QPoint(17, 17)),
              PictureRightMark().pixelColor(20, 20));

    Next();
    EXPECT_FALSE(screen->isVisible());
    // Complete means that no item is left in the round. An item taken out after three misses
    // counts towards that just as a solved one does, which is why Done is 1 below.
    EXPECT_TRUE(screen->State.Completed());
    EXPECT_EQ(scoreLines, QStringList({"3", "3", "43", "4"})); // 3 / 7
    EXPECT_EQ(Record().Done, 1);
}

TEST_F(PictureScreen, TheEnglishTextShowsOnlyInTheEnglishEditionOutsideLanguageTwo) {
    struct Case {
        int edition;
        int lang;
        bool english;
    };
    // The same screen is closed and opened again for each case, so this also relies on Open
    // starting the exercise afresh. English is expected only where the edition is 1 and the
    // language is not 2.
    for (const Case& c : {Case{1, 0, true}, Case{1, 1, true}, Case{1, 2, false}, Case{2, 0, false},
                          Case{2, 1, false}, Case{3, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.edition) + "/" + std::to_string(c.lang));
        G.Edition = c.edition;
        G.LangNumber = c.lang;
        Open();
        ClickPicture(RightPlace());
        EXPECT_TRUE(screen->lbl_polskie->isVisible());
        EXPECT_EQ(screen->lbl_angielskie2->isVisible(), c.english);
        // Three misses on the next item show the texts the same way.
        Next();
        for (int miss = 1; miss <= 3; ++miss) {
            ClickPicture(WrongPlace());
            if (miss < 3) {
                Next();
                // After the first miss items 3 and 4 are still open and are solved on the way back
                // to item 2. After the second miss item 2 is the only one left, so the loop is not
                // entered.
                while (screen->State.Current() != 2) {
                    ClickPicture(RightPlace());
                    Next();
                }
            }
        }
        EXPECT_TRUE(screen->lbl_polskie->isVisible());
        EXPECT_EQ(screen->lbl_angielskie2->isVisible(), c.english);
        // Closes through the screen's own handler, and the score window it brings up is answered
        // by the timer, so the next case can open the screen.
        screen->lbl_koniecClick();
        ASSERT_FALSE(screen->isVisible());
    }
}

// ---- Storing and the score window -------------------------------------------------------------

TEST_F(PictureScreen, LeavingATouchedExerciseStoresItUnfinishedIntoBothStoresAndFiles) {
    Open();
    ClickPicture(RightPlace());
    Next();
    ClickPicture(WrongPlace());
    QTest::mouseClick(screen->lbl_koniec, Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
    // The two items never reached still count in the divisor: 1 / (4 items + 1 miss) = 20.
    EXPECT_EQ(scoreLines, QStringList({"1", "1", "20", "4"})); // 1 / 5
    EXPECT_FALSE(scoreBackShown);
    EXPECT_TRUE(screenVisibleUnderScore) << "the score shows as the screen closes";
    EXPECT_EQ(Record().Score, 20);
    // The missed item and the two unseen ones are still in the round, so the exercise is stored as
    // not done.
    EXPECT_EQ(Record().Done, 0);
    EXPECT_EQ(player->Mode(), TMPMode::NotReady);

    // Both files are read while the program is still running, so closing the screen must write
    // them itself.
    const std::vector<TCW_Info> results = ResultsFile();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Key, "rpg_1");
    EXPECT_EQ(results[0].Type, 54);
    EXPECT_EQ(results[0].Score, 20);
    EXPECT_EQ(results[0].Done, 0);
    const std::vector<RepetitionEntry> repetitions = RepetitionFile();
    ASSERT_EQ(repetitions.size(), 1u);
    EXPECT_EQ(repetitions[0].Name, "rpg_1");
    EXPECT_EQ(repetitions[0].TypeCode, 54);
}

TEST_F(PictureScreen, LeavingAnUntouchedExerciseStoresNothingButShowsTheScore) {
    Open();
    // Playing the recording does not count as touching the exercise; a click on a picture does.
    QTest::mouseClick(screen->btn_play, Qt::LeftButton);
    QTest::mouseClick(screen->lbl_koniec, Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(scoreLines, QStringList({"0", "0", "0", "4"}));
    EXPECT_EQ(Record().Attempts, 0);
    EXPECT_TRUE(RepetitionStore.empty());
    // The files are not even created, so an earlier result would not be replaced by a zero.
    EXPECT_FALSE(course.exists("1/lwa2_55"));
    EXPECT_FALSE(course.exists("1/powt_lwa2_55"));
}

// ---- Key lists the course gets wrong ----------------------------------------------------------

TEST_F(PictureScreen, KeysWithoutItemsAreLeftOutAndAnExerciseWithNoneDoesNotOpen) {
    // Gives the exercise named P0001 a title, which the message about an exercise without items
    // then shows. Where no title is known the message falls back to P0001 itself.
    Course._nazwy_cw = {TNazwa{"P0001", Cp1250("Pogoda")}};
    Course._kurs_cwicz = {Exercise("k1=zz=k2="), Exercise("xx=yy=")};
    Open(1);
    EXPECT_EQ(screen->State.ItemCount(), 2);
    EXPECT_EQ(screen->State.Item(2).Key, "k2");
    // Leaving out a key is silent as long as at least one item is found.
    EXPECT_TRUE(watcher.texts.isEmpty());
    screen->hide();

    // Two different failures: exercise 2 exists but none of its keys has an entry, and exercise 3
    // is past the end of the list. The messages are expected in the order of these calls.
    EXPECT_FALSE(screen->Open(2));
    EXPECT_FALSE(screen->Open(3));
    EXPECT_EQ(watcher.texts,
              QStringList({QString::fromUtf8("Ćwiczenie Pogoda nie ma żadnego przykładu w pliku "
                                             "rozum_pig.txt."),
                           QString::fromUtf8("Kurs nie ma ćwiczenia rozumienia ze zdjęć nr 3.")}));
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(PictureScreen, AnExerciseOfMoreThanTwentyItemsIsToldAndItsFirstTwentyAreUsed) {
    std::string keys;
    for (int k = 1; k <= 22; ++k) {
        // Every new entry borrows item 1's pictures and recording, so all the files needed are
        // there and the number of keys is the only unusual thing.
        TRozumienieZdanie entry = Entry(1);
        entry.Key = "m" + std::to_string(k);
        Course._RozumieniaKurs_zdania.push_back(entry);
        keys += entry.Key + "=";
    }
    Course._kurs_cwicz = {Exercise(keys)};
    Open();
    // The message comes up during Open and is closed by the watcher, after which the opening
    // carries on.
    EXPECT_EQ(watcher.texts,
              QStringList({QString::fromUtf8("Ćwiczenie P0001 ma 22 przykładów; ćwiczy się "
                                             "pierwsze 20.")}));
    EXPECT_EQ(screen->State.ItemCount(), 20);
    EXPECT_EQ(screen->State.Item(20).Key, "m20");
    EXPECT_TRUE(screen->isVisible()) << "the program goes on";
}

// ---- The voice analyser and help --------------------------------------------------------------

TEST_F(PictureScreen, TheAnalyserOpensOnTheItemsRecordingAndF1OnTheHelpPage) {
    std::vector<std::string> pages;
    Navigation.OpenHelpPage = [&](const std::string& page) { pages.push_back(page); };
    TWavWievForm analyser;
    analyser.AnalyserDir = G.ProgramDir;
    Open();
    std::string opened;
    // Declared after the analyser and the string its callback uses, so it is destroyed before them
    // and cannot tick on objects that are gone.
    QTimer closer;
    connect(&closer, [&] {
        // The click below returns only once the analyser is closed, so its file is noted and the
        // window closed from the timer.
        if (!analyser.isVisible()) return;
        opened = analyser.ModelFile();
        analyser.Close();
    });
    QTest::mouseClick(screen->btn_analizator, Qt::LeftButton);
    // The path keeps the Windows backslash as the program builds it, so it is compared as text and
    // not as a normalised path.
    EXPECT_EQ(opened, G.ProgramDir + "rozumienia_wav_r\\r1.wav");

    QTest::keyClick(screen.get(), Qt::Key_F1);
    EXPECT_EQ(pages, std::vector<std::string>({G.ProgramDir + "Htm_r\\h_comp.html#zdj"}));
}

// ---- On the demo course, with screenshots -----------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(PictureScreen, ScreenshotsOfAnExerciseOfTheDemoCourse) {
    const std::string demo = std::string(VANDOREL_DEMO_COURSE) + "/";
    if (!QFile::exists(QString::fromStdString(demo + "rozum_pig.txt")))
        GTEST_SKIP() << "no demo course at " << demo;
    // Points the program from the fixture's folder to the demo course. The path cache, interface
    // texts and button pictures that SetUp took from the fixture all have to be renewed after
    // this.
    G.ProgramDir = demo;
    G.MediaDir = demo + "cd\\";
    G.LangDir = "Lang_r\\0\\";
    G.EditionLetter = "a";
    ClearPathCache();
    LoadInterfaceTexts();
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    ASSERT_TRUE(LoadPictureCatalogue());
    LoadPictureItems();
    LoadNames();
    ASSERT_GE(Course._kurs_cwicz.size(), 3u);
    const QString shots = QStringLiteral(VANDOREL_SCREENSHOTS);
    QDir().mkpath(shots);
    const auto shoot = [&](const char* name) {
        QApplication::processEvents();
        EXPECT_TRUE(screen->grab().save(shots + "/" + name)) << name;
    };

    Lesson.LessonKey = "rpg_3";
    Open(3);
    ASSERT_EQ(screen->State.ItemCount(), 5);
    // Compares the middle of each place with the pixel just left of it at height 300, which is
    // within the places' span of 130 to 330 but outside the picture. Equal colours would mean that
    // only the background was drawn.
    for (int place = 1; place <= 3; ++place)
        EXPECT_NE(Pixel(screen->Picture(place)->geometry().center()),
                  Pixel(QPoint(screen->Picture(place)->x() - 1, 300)))
            << "no picture at place " << place;
    shoot("picture_comprehension_item.png");
    // A miss on the first item (shot while its mark stands), then the right picture on the
    // second.
    onPause = [&] { shoot("picture_comprehension_wrong.png"); };
    ClickPicture(WrongPlace());
    onPause = nullptr;
    Next();
    ClickPicture(RightPlace());
    shoot("picture_comprehension_right.png");
    screen->lbl_koniecClick();
    // One right and one wrong answer among five items: 1 / (5 + 1) = 16.7, rounded to 17.
    EXPECT_EQ(scoreLines, QStringList({"1", "1", "17", "5"})); // 1 / 6
}
#endif
