// The common frame of the text-exercise screens, driven through the dispatcher on the
// multiple-choice and true/false screens: tabs, media button, again, percent, help, and what
// closing stores and writes.

#include "exercise_screen_fixture.h"

#include "base/installation.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/catalogue.h"
#include "course/course.h"
#include "platform/files.h"
#include "results/results_store.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <set>

using namespace exercise_test;

namespace {

// Drives the screens with real mouse clicks and reads the two written files back. The helpers that
// read files decode them from disk and never look at the stores in memory, so a test can compare
// one with the other.
class ExerciseFrame : public ExerciseScreenTest {
protected:
    // Clicks the answer of question q (from 0) whose text is `text`.
    void choose(int q, const std::string& text) {
        // Here i counts items from 1 and item 1 is the question itself, so the answers start at 2.
        // For a question with three answers ItemCount is 4: i runs 2 to 4, the text is at Items
        // index 1 to 3 and the place at Answers index 0 to 2.
        for (int i = 2; i <= mc->State.ItemCount()[q]; ++i)
            if (mc->State.Items()[q][i - 1] == text) {
                const TMcAnswer& a = mc->Answers[q][i - 2];
                // The place is in the coordinates of pb_tresc: the middle of the answer's width, 8
                // pixels under its top edge, so the click falls on its first line of text.
                QTest::mouseClick(mc->pb_tresc, Qt::LeftButton, {},
                                  QPoint((a.Left + a.Right) / 2, a.Top + 8));
                return;
            }
        // FAIL leaves only this helper, so the calling test goes on after it. It also needs the
        // helper to return void.
        FAIL() << "no answer " << text;
    }
    // The answers of question q in their present shuffled order. Index 0, the question, is left
    // out, and so is anything stored past ItemCount.
    std::vector<std::string> answersOf(int q) const {
        const auto& items = mc->State.Items()[q];
        return {items.begin() + 1, items.begin() + mc->State.ItemCount()[q]};
    }
    // Cuts the file into entries of a fixed size and decodes each one. A file that cannot be read
    // gives an empty list, just as an empty file does, so a test that cares about the difference
    // has to check PathExists too. A tail shorter than one entry is ignored.
    static std::vector<RepetitionEntry> repetitionFile() {
        std::vector<RepetitionEntry> entries;
        const auto bytes = ReadFileBytes(RepetitionFilePath());
        if (!bytes) return entries;
        for (size_t at = 0; at + kRepetitionEntrySize <= bytes->size(); at += kRepetitionEntrySize)
            entries.push_back(DecodeRepetitionEntry(bytes->substr(at, kRepetitionEntrySize)));
        return entries;
    }
    // Works as repetitionFile does, with the record size of the results: an unreadable file gives
    // no records and an incomplete last record is ignored.
    static std::vector<TCW_Info> resultsFile() {
        std::vector<TCW_Info> records;
        const auto bytes = ReadFileBytes(ResultsFilePath());
        if (!bytes) return records;
        for (size_t at = 0; at + kCW_InfoSize <= bytes->size(); at += kCW_InfoSize)
            records.push_back(DecodeCW_Info(bytes->substr(at, kCW_InfoSize)));
        return records;
    }
};

} // namespace

// The percent is a whole number, and an exact half goes to the even neighbour, not always up.
TEST(ExercisePercent, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        int good, bad, percent;
    };
    // The eighths are the halves: 1 of 8 is 12.5 and gives 12, 7 of 8 is 87.5 and gives 88, 3 of 8
    // is 37.5 and gives 38, 5 of 8 is 62.5 and gives 62. The thirds round as usual. With nothing
    // counted, 0 and 0, the result is 0 and there is no division by zero.
    const Case cases[] = {{1, 2, 33}, {2, 1, 67}, {1, 7, 12}, {7, 1, 88}, {3, 5, 38},
                          {5, 3, 62}, {0, 0, 0},  {0, 4, 0},  {4, 0, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(TExerciseFrame::PercentOf(c.good, c.bad), c.percent)
            << c.good << "/" << c.good + c.bad;
}

TEST_F(ExerciseFrame, ClosingAnUntouchedExerciseStoresNothingButWritesBothFiles) {
    OpenLesson(
        {Exercise("MC", Questions(3)), Exercise("TF", TrueFalseContent({"T_One.", "Two."}))});
    ASSERT_TRUE(mc->isVisible());
    // Neither file may exist yet, or finding them after the close would not prove that the close
    // wrote them.
    ASSERT_FALSE(PathExists(ResultsFilePath()));
    ASSERT_FALSE(PathExists(RepetitionFilePath()));

    QTest::mouseClick(mc->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(mc->isVisible());
    // The paths were looked up above while the files did not exist; the cache is dropped so that
    // the reads below see the disk as it is now.
    ClearPathCache();
    const std::vector<TCW_Info> stored = resultsFile();
    ASSERT_EQ(stored.size(), ResultsStore.Results.size()) << "the whole table is written";
    for (const TCW_Info& record : stored)
        EXPECT_EQ(record.Attempts, 0);
    // Comparing whole records also covers the fields other than Attempts.
    EXPECT_EQ(stored, ResultsStore.Results);
    ASSERT_TRUE(PathExists(RepetitionFilePath()));
    EXPECT_TRUE(RepetitionStore.empty());
    // An empty store still produces a file, of zero bytes. The size is checked on the raw bytes
    // because repetitionFile would also return an empty list for a tail it cannot decode.
    EXPECT_EQ(ReadFileBytes(RepetitionFilePath())->size(), 0u);
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
}

TEST_F(ExerciseFrame, TheResultAndTheRepetitionAreStoredWhenTheScreenCloses) {
    // Three records of another text come first, so the slots are 4 and 5.
    OpenLesson({Exercise("MC", Questions(3)), Exercise("TF", TrueFalseContent({"T_One.", "Two."}))},
               3);
    // Exercise numbers count from 1 over the whole results table: three records come first, so the
    // first tab has number 4 and the second 5.
    ASSERT_EQ(Lesson.TabExerciseNumbers[0], 4);
    choose(0, "right 1");
    choose(1, "right 2");
    choose(2, "wrong 3 a");
    QTest::mouseClick(mc->btn_ok, Qt::LeftButton, {}, QPoint(5, 5));
    // Two right out of three is 66.67, rounded to 67. The label holds the number alone, without a
    // percent sign.
    EXPECT_EQ(mc->lbl_proc->text(), "67");

    // Moving to the true/false tab closes the multiple-choice screen, which records it.
    QTest::mouseClick(mc->MImage[1], Qt::LeftButton, {}, QPoint(50, 12));
    ASSERT_TRUE(tf->isVisible());
    EXPECT_FALSE(mc->isVisible());
    const TCW_Info& mcRecord = ResultOfTab(1);
    EXPECT_EQ(mcRecord.Score, 67);
    EXPECT_EQ(mcRecord.Attempts, 1);
    EXPECT_EQ(mcRecord.Done, 1);
    EXPECT_EQ(mcRecord.Type, 40);
    EXPECT_GT(mcRecord.LastMoment, 0);
    ASSERT_EQ(RepetitionStore.size(), 1u);
    // Position is the tab within the text, from 1, while ExerciseNumber is the slot in the whole
    // results table: tab 1 here is slot 4.
    EXPECT_EQ(RepetitionStore[0].Name, kKey);
    EXPECT_EQ(RepetitionStore[0].TypeCode, 40);
    EXPECT_EQ(RepetitionStore[0].Position, 1);
    EXPECT_EQ(RepetitionStore[0].ExerciseNumber, 4);
    EXPECT_EQ(RepetitionStore[0].IntervalDays, 2);

    // The true/false screen, touched but left without a check: recorded as not done, 0 %.
    Settle(tf.get());
    // One mark is enough to make the screen touched. As btn_ok is never pressed, the score is 0
    // even if this mark happens to be right, but the attempt still counts and goes into the
    // repetitions.
    QTest::mouseClick(tf->L[0], Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(tf->Touched);
    QTest::mouseClick(tf->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    const TCW_Info& tfRecord = ResultOfTab(2);
    EXPECT_EQ(tfRecord.Score, 0);
    EXPECT_EQ(tfRecord.Attempts, 1);
    EXPECT_EQ(tfRecord.Done, 0);
    EXPECT_EQ(tfRecord.Type, 41);
    ASSERT_EQ(RepetitionStore.size(), 2u);
    EXPECT_EQ(RepetitionStore[1].TypeCode, 41);
    EXPECT_EQ(RepetitionStore[1].Position, 2);
    EXPECT_EQ(RepetitionStore[1].ExerciseNumber, 5);

    // Both files hold what memory holds.
    ClearPathCache();
    // Reading back through the decoders proves that both records of this lesson reached the files,
    // in the same order as in memory.
    EXPECT_EQ(resultsFile(), ResultsStore.Results);
    EXPECT_EQ(repetitionFile(), RepetitionStore);
    EXPECT_EQ(ResultsStore.Results[0].Attempts, 0) << "other texts are left alone";
}

TEST_F(ExerciseFrame, FilesThatCannotBeWrittenAreReportedAndTheResultStaysInMemory) {
    OpenLesson({Exercise("MC", Questions(2))});
    choose(0, "right 1");
    // The learner's folder is a file now: nothing can be written into it.
    course.writeBytes("blocked", "a file, not a folder");
    // The folder is changed only after the lesson is open, so opening works as usual and just the
    // writes made on closing fail.
    G.LearnerDir = G.ProgramDir + "blocked\\";
    ClearPathCache();
    QTest::mouseClick(mc->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(mc->isVisible());
    // One message for each file, the results first: the failure of the first write does not stop
    // the second from being tried.
    ASSERT_EQ(watcher.texts.size(), 2);
    EXPECT_TRUE(watcher.texts[0].startsWith(QString::fromUtf8("Nie można zapisać pliku wyników")))
        << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[1].startsWith(QString::fromUtf8("Nie można zapisać pliku powtórek")))
        << watcher.texts[1].toStdString();
    // The stores are updated whether or not the files can be written. The score is 0 although the
    // marked answer is right, because only a check gives a score.
    EXPECT_EQ(ResultOfTab(1).Attempts, 1);
    EXPECT_EQ(ResultOfTab(1).Score, 0) << "closed without a check";
    EXPECT_EQ(ResultOfTab(1).Done, 0);
    EXPECT_EQ(RepetitionStore.size(), 1u);
}

TEST_F(ExerciseFrame, WithoutAFilmTheRecordingOpensAtOnceAndTheMediaButtonIsHidden) {
    OpenLesson({Exercise("MC", Questions(2))});
    // FilmAvailable is 2 when the text has no film, as here, and 1 when the film file is found;
    // both the button and the opening of the recording follow from that.
    EXPECT_EQ(Lesson.FilmAvailable, 2);
    EXPECT_FALSE(mc->btn_media->isVisible());
    ASSERT_TRUE(media->isVisible());
    EXPECT_EQ(media->Kind(), mkRecording);
    EXPECT_TRUE(Windows.MediaWindowShown);
    EXPECT_EQ(media->mp1.FileName, G.MediaDir + "Teksty_wav\\7.wav");
    ASSERT_FALSE(log->Loaded.isEmpty());
    EXPECT_TRUE(log->Loaded.last().endsWith("cd/Teksty_wav/7.wav"))
        << log->Loaded.last().toStdString();
    EXPECT_EQ(log->Loaded.size(), 1) << "the dispatcher's second show opens it no second time";

    // Shown again in its place (again, another tab of the same type), the screen opens the
    // recording once it is up, not from inside the show, where the window is not yet mapped.
    media->hide();
    mc->hide();
    mc->show();
    // Straight after show the count has not moved: the opening is put off and needs the event loop
    // to run.
    EXPECT_EQ(log->Loaded.size(), 1);
    EXPECT_FALSE(media->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return media->isVisible(); }, 2000));
    EXPECT_EQ(log->Loaded.size(), 2);
    // Closed before its turn came: nothing opens.
    media->hide();
    mc->hide();
    mc->show();
    mc->hide();
    // Gives the event loop time to reach an opening that was put off. The screen was hidden before
    // that, so the opening must come to nothing.
    QTest::qWait(50);
    EXPECT_FALSE(media->isVisible());
    // The skipped opening must not block later ones: the next show opens the recording again.
    mc->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return media->isVisible(); }, 2000));

    // Closing the screen closes the media window and clears its flag.
    QTest::mouseClick(mc->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(media->isVisible());
    EXPECT_FALSE(Windows.MediaWindowShown);
}

TEST_F(ExerciseFrame, WithAFilmTheMediaButtonOpensItAtTheParametersWithTheMarks) {
    // The film file has to be there before the lesson opens, since its presence decides
    // FilmAvailable. The path cache is cleared so that the new file is noticed.
    course.writeBytes("Teksty_mpg_r/7.mpg", "a film for the fake engine");
    ClearPathCache();
    TCwiczenie e = Exercise("TF", TrueFalseContent({"T_One.", "Two."}));
    e.HasFilmMarks = true;
    // The marks are given in seconds and the media window keeps milliseconds after a leading 0: 5
    // becomes 5000 and 15 becomes 15000, while -1 is passed on as it is and not multiplied.
    e.FilmMarks = {5, -1, 15};
    // P[0] and P[1] are the left and top of the media button, and the media window takes the same
    // two numbers as its offset.
    e.P[0] = 350;
    e.P[1] = 40;
    OpenLesson({e});
    EXPECT_EQ(Lesson.FilmAvailable, 1);
    ASSERT_TRUE(tf->btn_media->isVisible());
    EXPECT_EQ(tf->btn_media->pos(), QPoint(350, 40));
    EXPECT_FALSE(media->isVisible()) << "the film waits for the button";
    EXPECT_EQ(tf->btn_media->toolTip(), "Tekst 89");

    QTest::mouseClick(tf->btn_media, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(media->isVisible());
    EXPECT_EQ(media->Kind(), mkFilm);
    EXPECT_EQ(media->mp1.FileName, G.ProgramDir + "Teksty_mpg_r\\7.mpg");
    EXPECT_EQ(media->Marks, (std::array<int, 4>{0, 5000, -1, 15000}));
    EXPECT_EQ(media->OffsetLeft, 350);
    EXPECT_EQ(media->OffsetTop, 40);
}

TEST_F(ExerciseFrame, ALessonOfThreeExercisesShowsThreeTabsTheCurrentOneHighlighted) {
    OpenLesson({Exercise("MC", Questions(2)), Exercise("TF", TrueFalseContent({"T_One.", "Two."})),
                Exercise("MC", Questions(3))});
    // Takes one pixel from the middle of a tab of 100 by 24, which is enough to tell the
    // highlighted colour from the plain one.
    auto tabColour = [](TMImage* tab) { return tab->Picture().pixelColor(50, 12).rgb(); };
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(mc->MImage[k]->isVisible(), k < 3) << "tab " << k + 1;
    EXPECT_EQ(tabColour(mc->MImage[0]), kCurrentTabColour.rgb());
    EXPECT_EQ(tabColour(mc->MImage[1]), kTabColour.rgb());
    EXPECT_EQ(tabColour(mc->MImage[2]), kTabColour.rgb());
    EXPECT_EQ(mc->MImage[0]->toolTip(), "Tekst 29"); // the name of type 40
    EXPECT_EQ(mc->MImage[1]->toolTip(), "Tekst 30"); // of type 41
    // Tabs are stacked in steps of 26 from 60: the third one starts at 60 + 52 = 112 and is 24
    // high, which leaves 2 pixels before the next.
    EXPECT_EQ(mc->MImage[2]->geometry(), QRect(700, 60 + 2 * 26, 100, 24));
    EXPECT_EQ(mc->MImage[2]->cursor().shape(), Qt::PointingHandCursor);

    // The third tab: the same screen again, with the third exercise, its tab highlighted.
    QTest::mouseClick(mc->MImage[2], Qt::LeftButton, {}, QPoint(50, 12));
    ASSERT_TRUE(mc->isVisible());
    // CurrentTab counts from 1, while MImage counts from 0, so MImage[2] is tab 3.
    EXPECT_EQ(Lesson.CurrentTab, 3);
    // The first exercise has two questions and the third has three, so the count shows that the
    // same screen has really loaded the other exercise.
    EXPECT_EQ(mc->State.QuestionCount(), 3);
    EXPECT_EQ(tabColour(mc->MImage[0]), kTabColour.rgb());
    EXPECT_EQ(tabColour(mc->MImage[2]), kCurrentTabColour.rgb());
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(mc->MImage[k]->isVisible(), k < 3) << "tab " << k + 1;

    // The second: the true/false screen with the same strip.
    QTest::mouseClick(mc->MImage[1], Qt::LeftButton, {}, QPoint(50, 12));
    ASSERT_TRUE(tf->isVisible());
    EXPECT_FALSE(mc->isVisible());
    EXPECT_EQ(tabColour(tf->MImage[1]), kCurrentTabColour.rgb());
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(tf->MImage[k]->isVisible(), k < 3) << "tab " << k + 1;
}

TEST_F(ExerciseFrame, AgainAfterACheckClearsEveryMarkReshufflesAndHidesTheResult) {
    // Both a right and a wrong answer are marked before the check, so that there are marks and
    // counts of both kinds to clear.
    OpenLesson({Exercise("MC", Questions(5))});
    choose(0, "right 1");
    choose(1, "wrong 2 a");
    QTest::mouseClick(mc->btn_ok, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(mc->CheckDone);
    ASSERT_TRUE(mc->lbl_jeszcze_raz->isVisible());
    ASSERT_TRUE(mc->lbl_komentarz->isVisible());
    ASSERT_TRUE(mc->lbl_proc->isVisible());
    ASSERT_TRUE(mc->ptoc_panel->isVisible());
    ASSERT_FALSE(mc->btn_ok->isVisible());
    EXPECT_EQ(mc->lbl_jeszcze_raz->toolTip(), "Tekst 25");

    // Collects each order seen for question 1, beginning with the one before the first new round.
    std::set<std::vector<std::string>> orders;
    orders.insert(answersOf(0));
    // Three answers have only six orders, so a single new round may well repeat the old one. If
    // each order is equally likely, eight rounds in a row match the first by chance about once in
    // 1.7 million runs.
    for (int round = 0; round < 8; ++round) {
        QTest::qWait(3); // a new moment, so a new seed
        QTest::mouseClick(mc->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
        Settle();
        EXPECT_FALSE(mc->CheckDone);
        EXPECT_FALSE(mc->Touched);
        EXPECT_EQ(mc->GoodCount, 0);
        EXPECT_EQ(mc->BadCount, 0);
        for (int q = 0; q < mc->State.QuestionCount(); ++q)
            for (const TMcMarks& a : mc->State.Marks()[q])
                EXPECT_FALSE(a.Chosen || a.Wrong || a.Flagged);
        EXPECT_FALSE(mc->lbl_komentarz->isVisible());
        EXPECT_TRUE(mc->lbl_komentarz->text().isEmpty());
        EXPECT_FALSE(mc->lbl_proc->isVisible());
        EXPECT_FALSE(mc->ptoc_panel->isVisible());
        EXPECT_FALSE(mc->lbl_jeszcze_raz->isVisible());
        EXPECT_TRUE(mc->btn_ok->isVisible());
        // The same question with the same answers, the marked one still the correct one.
        EXPECT_EQ(mc->State.Items()[0][0], "Question 1");
        auto answers = answersOf(0);
        // The order is recorded before the sort below, which would make all rounds look alike. The
        // sorted copy then shows that the answers themselves are unchanged.
        orders.insert(answers);
        std::sort(answers.begin(), answers.end());
        EXPECT_EQ(answers, (std::vector<std::string>{"right 1", "wrong 1 a", "wrong 1 b"}));
        // CorrectItem counts from 1 with the question as item 1, so one is taken off for the
        // index: if the correct answer is the second one, CorrectItem is 3 and its text is at
        // index 2.
        EXPECT_EQ(mc->State.Items()[0][mc->State.CorrectItem()[0] - 1], "right 1");
    }
    EXPECT_GE(orders.size(), 2u) << "the answers are shuffled again";
}

TEST_F(ExerciseFrame, TheBackgroundPanelAndHintsComeWithTheScreenAndGoWhenItCloses) {
    OpenLesson({Exercise("TF", TrueFalseContent({"T_One.", "Two."}))});
    ASSERT_TRUE(tf->isVisible());
    EXPECT_FALSE(tf->img_tlo->Picture().isNull());
    EXPECT_EQ(tf->img_tlo->objectName(), "img_tlo");
    // Label1 carries the full path of the background picture, made from the name given in the
    // exercise.
    EXPECT_EQ(tf->Label1->text().toStdString(), G.MediaDir + "teksty\\pic.jpg");
    EXPECT_EQ(tf->Image2->Picture().pixelColor(50, 300).rgb(), kPanelColour.rgb());
    EXPECT_EQ(tf->Image2->geometry(), QRect(700, 0, 100, 600));
    EXPECT_EQ(tf->lbl_jeszcze_raz->toolTip(), "Tekst 26");
    EXPECT_EQ(tf->btn_ok->objectName(), "btn_ok");
    // The panel's controls lie on the panel.
    for (QWidget* control : std::initializer_list<QWidget*>{
             tf->btn_ok, tf->lbl_jeszcze_raz, tf->ptoc_panel, tf->lbl_proc, tf->lbl_exit})
        EXPECT_TRUE(QRect(700, 0, 100, 600).contains(control->geometry()))
            << control->objectName().toStdString();

    // Closing drops both pictures, so a closed screen does not hold on to them and each opening
    // has to set them again.
    tf->Close();
    EXPECT_TRUE(tf->img_tlo->Picture().isNull());
    EXPECT_TRUE(tf->Image2->Picture().isNull());
}

TEST_F(ExerciseFrame, F1OpensTheScreensHelpPage) {
    OpenLesson(
        {Exercise("MC", Questions(2)), Exercise("TF", TrueFalseContent({"T_One.", "Two."}))});
    QTest::keyClick(mc.get(), Qt::Key_F1);
    OpenPosition(2);
    Settle(tf.get());
    QTest::keyClick(tf.get(), Qt::Key_F1);
    // Both screens open the same page and differ only in the anchor; the list also keeps the order
    // in which F1 was pressed.
    EXPECT_EQ(helpPages, (std::vector<std::string>{G.ProgramDir + "Htm_r\\h_comp.html#mc",
                                                   G.ProgramDir + "Htm_r\\h_comp.html#tf"}));
}

TEST_F(ExerciseFrame, AgainAfterACheckStoresTheCheckedResultBeforeStartingOver) {
    OpenLesson({Exercise("MC", Questions(3))});
    for (int q = 0; q < 3; ++q)
        choose(q, "right " + std::to_string(q + 1));
    QTest::mouseClick(mc->btn_ok, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(mc->lbl_proc->text(), "100");

    // Again: the finished attempt is stored and written at once, then the exercise is new.
    QTest::mouseClick(mc->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
    Settle();
    EXPECT_FALSE(mc->Touched);
    ClearPathCache();
    const std::vector<TCW_Info> written = resultsFile();
    ASSERT_EQ(written.size(), ResultsStore.Results.size());
    // Exercise numbers start at 1 and the table index at 0.
    const size_t slot = static_cast<size_t>(Lesson.TabExerciseNumbers[0] - 1);
    EXPECT_EQ(written[slot].Score, 100);
    EXPECT_EQ(written[slot].Attempts, 1);
    EXPECT_EQ(written[slot].Done, 1);
    EXPECT_EQ(repetitionFile().size(), RepetitionStore.size());

    // Closed without touching the new round: the checked result stays, one attempt.
    QTest::mouseClick(mc->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    // Leaving the untouched new round stores nothing. If it were stored, the score would fall to 0
    // and the attempts would rise to 2.
    EXPECT_EQ(ResultOfTab(1).Score, 100);
    EXPECT_EQ(ResultOfTab(1).Attempts, 1);
    EXPECT_EQ(ResultOfTab(1).Done, 1);

    // Checked at 67 %, again, then checked at 100 % and closed: two attempts, the last one
    // standing.
    ResultsStore.Results.clear();
    // Both stores are emptied before the lesson is opened again; otherwise the attempt from the
    // first half of the test would be added to the two counted below.
    RepetitionStore.clear();
    OpenLesson({Exercise("MC", Questions(3))});
    choose(0, "right 1");
    choose(1, "right 2");
    choose(2, "wrong 3 a");
    QTest::mouseClick(mc->btn_ok, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(mc->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
    Settle();
    // The again button has already stored the first attempt, before anything in the new round is
    // touched.
    EXPECT_EQ(ResultOfTab(1).Score, 67);
    for (int q = 0; q < 3; ++q)
        choose(q, "right " + std::to_string(q + 1));
    QTest::mouseClick(mc->btn_ok, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(mc->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ResultOfTab(1).Score, 100);
    // One attempt was stored by the again button and one by the close. Checking alone adds none,
    // or the count would be higher.
    EXPECT_EQ(ResultOfTab(1).Attempts, 2);
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
}

TEST_F(ExerciseFrame, AMissingBackgroundIsPaintedPlainAndNamedOnce) {
    OpenLesson({Exercise("MC", Questions(2), "nowhere")});
    // The message comes through the event loop some time after the lesson opens, so the test waits
    // for it instead of looking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.texts.isEmpty(); }, 2000));
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains("teksty/nowhere.jpg")) << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[0].contains("St_a.txt")) << watcher.texts[0].toStdString();

    // Light where the picture would be, so the black questions can be read.
    const QImage shown = Settle(mc.get());
    // A point near the bottom of the picture area, below the two short questions, where only the
    // background is painted.
    const QColor below = shown.pixelColor(350, 590);
    EXPECT_GT(below.lightness(), 200) << below.name().toStdString();
    // The plain picture has the full size of the picture area and ends at 700, where the side
    // panel begins.
    EXPECT_EQ(mc->img_tlo->Picture().size(), QSize(700, 600));

    // Again, and the same exercise opened later: painted plain, named no second time.
    choose(0, "right 1");
    QTest::mouseClick(mc->btn_ok, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(mc->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(mc->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    ResultsStore.Results.clear();
    OpenLesson({Exercise("MC", Questions(2), "nowhere")});
    // A second message would also arrive late, so it gets time to appear before the count is
    // compared.
    QTest::qWait(50);
    EXPECT_EQ(watcher.texts.size(), 1);
    EXPECT_GT(Settle(mc.get()).pixelColor(350, 590).lightness(), 200);
}

// ---- Tabs that lead nowhere -------------------------------------------------------------------

TEST_F(ExerciseFrame, ATabWithoutItsScreenSaysSoAndLeavesTheOpenExerciseAsItIs) {
    // The fixture has the multiple-choice and true/false screens only.
    OpenLesson({Exercise("MC", Questions(2)), Exercise("WP", "a_rain"), Exercise("DD", "2#A#B#")});
    // The open exercise is touched first, so that closing it by mistake would leave a trace: a
    // stored attempt.
    choose(0, "right 1");
    for (int tab : {2, 3}) {
        QTest::mouseClick(mc->MImage[static_cast<size_t>(tab - 1)], Qt::LeftButton, {},
                          QPoint(50, 12));
        EXPECT_TRUE(mc->isVisible()) << "tab " << tab;
        EXPECT_EQ(Lesson.CurrentTab, 1);
        EXPECT_TRUE(mc->Touched) << "the open exercise was not closed";
        EXPECT_EQ(ResultOfTab(1).Attempts, 0) << "nothing was stored";
    }
    // One message for each tab clicked, and no other message with it.
    EXPECT_EQ(watcher.texts, QStringList({"Tekst 85", "Tekst 85"}));
}

TEST_F(ExerciseFrame, AnExerciseWithoutABodyIsNamedByFileAndLineAndNothingCloses) {
    // Two different failures: this exercise has a header but nothing under it, while the other has
    // a body but a type code that is not known. The line numbers 13 and 16 are picked so that each
    // message can be matched to its exercise.
    TCwiczenie headerOnly = Exercise("MC", "");
    headerOnly.Body.clear();
    headerOnly.Code.clear();
    headerOnly.Line = 13;
    TCwiczenie unknown = Exercise("XY", "whatever");
    unknown.Line = 16;
    OpenLesson({Exercise("MC", Questions(2)), headerOnly, unknown});
    QTest::mouseClick(mc->MImage[1], Qt::LeftButton, {}, QPoint(50, 12));
    QTest::mouseClick(mc->MImage[2], Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_TRUE(mc->isVisible());
    EXPECT_EQ(Lesson.CurrentTab, 1);
    ASSERT_EQ(watcher.texts.size(), 2);
    for (const QString& text : watcher.texts)
        EXPECT_TRUE(text.contains("St_a.txt")) << text.toStdString();
    EXPECT_TRUE(watcher.texts[0].contains("wiersz 13")) << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[0].contains(QString::fromUtf8("nie ma treści")))
        << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[1].contains("wiersz 16")) << watcher.texts[1].toStdString();
    EXPECT_TRUE(watcher.texts[1].contains(QString::fromUtf8("„XY”")))
        << watcher.texts[1].toStdString();
}

TEST_F(ExerciseFrame, ATextWithoutExercisesSaysWhatIsMissingAndOpensNothing) {
    Course._teksty = {TTekst{kText, 1, 1, "Text seven", 4}};
    Lesson.LessonKey = kKey;
    OpenText(kText);
    QApplication::processEvents();
    EXPECT_FALSE(mc->isVisible());
    EXPECT_FALSE(tf->isVisible());
    ASSERT_EQ(watcher.texts.size(), 1);
    const QString text = watcher.texts[0];
    EXPECT_TRUE(text.contains("Text seven")) << text.toStdString();
    EXPECT_TRUE(text.contains("wiersz 4")) << text.toStdString();
    EXPECT_TRUE(text.contains("St_a.txt")) << text.toStdString();
    // Takes out the text added above, so that it is not left behind for a later test.
    Course._teksty.clear();
}

// ---- The instruction box --------------------------------------------------------------------

namespace {

// One placement of the instruction box. The value -1 in p3 or p4 keeps the designed place, whereas
// 0 is a real position. Only the corner and the width of expected are compared; its height of 1 is
// a filler.
struct ClampCase {
    const char* name;
    std::string code;
    int p3, p4;
    QRect expected;
};

// GoogleTest finds this by its name and prints the case name on a failure instead of the raw bytes
// of the struct.
void PrintTo(const ClampCase& c, std::ostream* out) {
    *out << c.name;
}

class InstructionBox : public ExerciseScreenTest,
                       public ::testing::WithParamInterface<ClampCase> {};

} // namespace

// The designed box starts at 16 and is 641 wide, so it ends at 657. Moved to 40 it would end at
// 681 and is cut to 617; moved to 0 it would end at 641 and is widened to 657.
TEST_P(InstructionBox, IsPlacedByP3AndP4AndEndsAt657OrIs657Wide) {
    const ClampCase& c = GetParam();
    TCwiczenie e = c.code == "MC" ? Exercise("MC", Questions(2))
                                  : Exercise("TF", TrueFalseContent({"T_A.", "B."}));
    // The two forms are different types, so one branch is cast to the common base to give the
    // conditional a single type.
    TExerciseFrame* screen = c.code == "MC" ? static_cast<TExerciseFrame*>(mc.get()) : tf.get();
    // Each load starts from the designed box, whatever an earlier exercise made of it.
    TCwiczenie earlier = e;
    // The first lesson moves the box to 100. If the second load started from there, the default
    // cases would find it at 100 and not at 16.
    earlier.P[2] = 100;
    OpenLesson({earlier});
    ASSERT_TRUE(screen->isVisible());
    screen->close();
    e.P[2] = c.p3;
    e.P[3] = c.p4;
    OpenLesson({e});
    ASSERT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->InstructionBox->objectName(), "pb_polecenie");
    EXPECT_EQ(screen->InstructionBox->geometry().topLeft(), c.expected.topLeft());
    EXPECT_EQ(screen->InstructionBox->width(), c.expected.width());
}

// The last argument names each test after its case, so the names must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstructionBox,
    ::testing::Values(ClampCase{"McDefault", "MC", -1, -1, QRect(16, 106, 641, 1)},
                      ClampCase{"McRightOf16", "MC", 40, 120, QRect(40, 120, 617, 1)},
                      ClampCase{"McLeftOf16", "MC", 0, -1, QRect(0, 106, 657, 1)},
                      ClampCase{"TfDefault", "TF", -1, -1, QRect(16, 106, 641, 1)},
                      ClampCase{"TfRightOf16", "TF", 40, 90, QRect(40, 90, 617, 1)},
                      // Ending before 657, the box becomes 657 wide.
                      ClampCase{"TfLeftOf16", "TF", 0, -1, QRect(0, 106, 657, 1)}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

// ---- On the English demo course -------------------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(DemoCourseScreen, MultipleChoiceAndTrueFalseOnTheEnglishCourse) {
    // Both forms must exist before OpenText and OpenPosition are called, since a tab whose screen
    // does not exist only gives a message.
    TC_MC_Form mc;
    TC_TF_Form tf;

    Lesson.LessonKey = "tek_1";
    OpenText(1);
    QApplication::processEvents();
    // Rendering the form here makes sure it has been painted before the clicks below use the
    // places of the answers.
    mc.grab();
    ASSERT_TRUE(mc.isVisible());
    EXPECT_EQ(mc.State.QuestionCount(), 5);
    EXPECT_TRUE(mc.btn_dn->isVisible()) << "five questions of four items are taller than the box";
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(mc.MImage[k]->isVisible(), k < 4);
    // Answer the first three, the first of them wrongly, and leave two.
    for (int q = 0; q < 3; ++q) {
        const int correct = mc.State.CorrectItem()[q];
        // Picks an answer that is surely wrong for the first question: item 3 if item 2 is
        // correct, otherwise item 2. Items count the question as 1, so with item 4 correct the
        // wanted item is 2 and its place is Answers[0][0].
        const int wanted = q == 0 ? (correct == 2 ? 3 : 2) : correct;
        const TMcAnswer& a = mc.Answers[q][wanted - 2];
        QTest::mouseClick(mc.pb_tresc, Qt::LeftButton, {}, QPoint(a.Left + 30, a.Top + 8));
    }
    EXPECT_TRUE(mc.grab().save(shots + "/mc_before_check.png"));
    QTest::mouseClick(mc.btn_ok, Qt::LeftButton, {}, QPoint(10, 10));
    // Two of the five questions are right. The two left without an answer count as bad along with
    // the wrong one, so 2 of 5 gives 40.
    EXPECT_EQ(mc.lbl_proc->text(), "40");
    EXPECT_TRUE(mc.grab().save(shots + "/mc_after_check.png"));

    OpenPosition(2);
    QApplication::processEvents();
    tf.grab();
    ASSERT_TRUE(tf.isVisible());
    EXPECT_EQ(tf.State.StatementCount(), 5);
    EXPECT_EQ(tf.State.TrueTitle(), "Prawda");
    // One mark in each column. The statements are shuffled, so how many of these marks are right
    // can vary, and no percent is compared here.
    QTest::mouseClick(tf.L[0], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(tf.R[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(tf.grab().save(shots + "/tf_before_check.png"));
    QTest::mouseClick(tf.btn_ok, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(tf.grab().save(shots + "/tf_after_check.png"));
    tf.Close();
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
}

TEST_F(DemoCourseScreen, BelowAShortTabStripTheSidePanelIsPlain) {
    TC_MC_Form mc;
    TC_TF_Form tf;
    Lesson.LessonKey = "tek_1";
    OpenText(1);
    QApplication::processEvents();
    ASSERT_TRUE(mc.isVisible());
    // With all eight tabs in use the loop below would have no rows to visit and the test would
    // pass without looking at anything.
    ASSERT_LT(Lesson.TabCount, 8);
    const QImage shown = mc.grab().toImage();
    // Where the missing tabs would be, each row of the panel is one colour: no strip of the
    // rail shows beside nothing.
    const int below = kTabTop + Lesson.TabCount * kTabStep;
    // With tabs from 60 in steps of 26, a lesson of four tabs gives rows 164 to 267. In each row
    // the ten leftmost pixels are compared with the one at 50, so the colour may change from row
    // to row but not along a row.
    for (int y = below; y < kTabTop + 8 * kTabStep; ++y)
        for (int x = kPanelLeft; x < kPanelLeft + 10; ++x)
            ASSERT_EQ(shown.pixelColor(x, y).name(), shown.pixelColor(kPanelLeft + 50, y).name())
                << "at " << x << "," << y;
    mc.Close();
}
#endif
