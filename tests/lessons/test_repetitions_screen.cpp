/*
 * Tests the screen that lists the repetitions due today, from building the list to opening,
 * removing and clearing entries. A test fills the global ResultsStore and RepetitionStore, shows
 * the screen under a fixed clock, then drives it with mouse and key events. Outcomes are read from
 * the screen's own fields, from pixels of a grabbed picture, from the repetition file and from
 * navigation hooks that log their calls. Modal questions block the test, so their answer has to be
 * queued before the key or click that opens them.
 */
#include "app/course_loading.h"
#include "base/fonts.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/windows.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course/dialogues.h"
#include "lessons/dispatcher.h"
#include "lessons/repetitions_screen.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_build.h"
#include "results/results_store.h"
#include "support/fixture_course.h"
#include "support/fixture_learner.h"
#include "support/screen_doubles.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Noon leaves room for a time that is later but still today, which the due test needs.
const QDateTime kNow(QDate(2026, 12, 15), QTime(12, 0));

// The key, type and slot are what a repetition has to agree with to find its record; the name is
// what the tests read back through rowNames.
TCW_Info record(const std::string& key, int type, int slot, const std::string& name) {
    TCW_Info r;
    r.Key = key;
    r.Type = type;
    r.Slot = slot;
    r.Level = 1;
    r.StoredName = name;
    return r;
}

// A repetition of an exercise due `days` from today (negative: overdue).
RepetitionEntry due(const std::string& name, int type, int slot, int position, int days) {
    // The two dates fit the interval of 2 days. With days = -1 the next date is yesterday at noon
    // and the last one is three days ago at midnight.
    RepetitionEntry entry;
    entry.Name = name;
    entry.TypeCode = type;
    entry.ExerciseNumber = slot;
    entry.Position = position;
    entry.IntervalDays = 2;
    entry.NextDate = DayCountOf(kNow.addDays(days));
    entry.LastDate = DayCountOf(QDateTime(kNow.date().addDays(days - 2), QTime(0, 0)));
    return entry;
}

// The three lines of a text exercise of text n.
std::vector<std::string> exerciseLines(int n, const std::string& code) {
    // The text number goes into the header line and the exercise code into the line after it, so
    // one call per code gives a text several exercises.
    return {"ST#" + std::to_string(n) + "#pic#a#b#c#-####", code + "#content=x=T_y#", "10=10="};
}

// Whether every opaque pixel of the picture is found at `at` in the shot (its bottom rows
// left out: the focus frame may cover them).
bool showsPicture(const QImage& shot, QPoint at, const QImage& picture) {
    // Counts the pixels really compared, so that a picture with no opaque pixel gives false and
    // not an empty success. The picture has to lie wholly inside the shot, as positions are not
    // checked here.
    int compared = 0;
    for (int y = 0; y < picture.height() - 2; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) != 255) continue;
            ++compared;
            // The mask drops the alpha byte, leaving red, green and blue to be compared exactly.
            if ((shot.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (p & 0xFFFFFF)) return false;
        }
    return compared > 0;
}

class RepetitionsScreen : public ::testing::Test {
protected:
    // The order matters: the clock is fixed before anything can ask for the time, the
    // installation, learner and pictures are in place before the windows are made, and the hooks
    // are set before a test can open an exercise.
    void SetUp() override {
        ResetGlobals();
        ResetLesson();
        ClearPathCache();
        FixClock(kNow);
        course.writeInstallation("Kurs", "1", "a");
        UseFixtureLearner(course);
        course.writePicture("Lang_r/0/gfx_r/powtorki.bmp", 800, 600, QColor(225, 235, 245));
        course.writePicture("Lang_r/0/gfx_r/skasowacpowtorke.bmp", 300, 100, QColor(240, 220, 200));
        course.writePicture("Lang_r/0/gfx_r/skasowacpowtorki.bmp", 300, 100, QColor(240, 200, 200));
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        form20 = std::make_unique<TForm20>();
        // The hooks stand in for the module screens: they log the call and its arguments as text,
        // and a test compares that log.
        Navigation.OpenHelpPage = [this](const std::string& page) { helpPages.push_back(page); };
        Navigation.OpenPictureExercise = [this](int n) {
            opened.push_back("rpg " + std::to_string(n));
        };
        Navigation.OpenSentencePackage = [this](int n, int mode) {
            opened.push_back("zda " + std::to_string(n) + " " + std::to_string(mode));
        };
        Navigation.OpenDialogue = [this](int n, int tab) {
            opened.push_back("dia " + std::to_string(n) + " " + std::to_string(tab));
        };
        removeOne = std::make_unique<TKasPowtForm>();
        clearAll = std::make_unique<Tkas_powt_Form>();
        screen = std::make_unique<TPowtorkiForm>();
        screen->OnRepetitionsCleared = [this] { ++clearedCalls; };
        // Puts the pointer at the same spot for all tests, so that its position does not depend on
        // what ran before.
        QCursor::setPos(QPoint(1000, 1000));
    }
    void TearDown() override {
        // Windows are destroyed before the global tables they read are emptied.
        screen.reset();
        clearAll.reset();
        removeOne.reset();
        screens.clear();
        form20.reset();
        holder.reset();
        // The hooks captured this fixture, so they have to go before it does.
        Navigation = {};
        ResultsStore = {};
        RepetitionStore.clear();
        Course = {};
        ResetLesson();
        ResetGlobals();
        // Takes the fixed time away again, so that it does not reach tests outside this fixture.
        SetClockSource({});
    }

    // A failed ASSERT leaves this helper but not the test that called it, so a test that depends
    // on its rows checks DueCount itself.
    void show() {
        screen->ShowScreen();
        ASSERT_TRUE(screen->isVisible());
    }

    // The stored names of the due rows, in order.
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        // Record counts from 1, hence the minus 1 to index the results.
        for (const TPowtorkiForm::DueRow& row : screen->DueList)
            names.push_back(ResultsStore.Results[static_cast<size_t>(row.Record - 1)].StoredName);
        return names;
    }

    // The next modal window is answered with the button `pick` gives, once it is up.
    void answerNext(std::function<TTransparentButton*()> pick, std::function<TForm*()> window) {
        // The timer fires once an event loop runs, which is the modal window's own loop, so this
        // must be called before the action that opens the window. Both functions are captured by
        // value because the timer outlives this call, and they are evaluated at that moment, when
        // the window is up. A test sets modalSeen back to false before it relies on it a second
        // time.
        QTimer::singleShot(0, [this, pick, window] {
            modalSeen = window() && window()->isVisible();
            QTest::mouseClick(pick(), Qt::LeftButton, {}, QPoint(5, 5));
        });
    }

    // Rows are 18 pixels high and count from 1: row 2 has its centre at 1 * 18 + 9 = 27, measured
    // from the top of the list.
    static QPoint rowCentre(int r) { return QPoint(100, (r - 1) * 18 + 9); }

    FixtureCourse course;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TKasPowtForm> removeOne;
    std::unique_ptr<Tkas_powt_Form> clearAll;
    std::unique_ptr<TPowtorkiForm> screen;
    // Kept in the order of registration, so an index here matches the tab of the exercise with
    // that code.
    std::vector<std::unique_ptr<CountingScreen>> screens;
    std::vector<std::string> helpPages, opened;
    int clearedCalls = 0;
    bool modalSeen = false;
};

// ---- The due list
// ---------------------------------------------------------------------------------

TEST_F(RepetitionsScreen, OnlyEntriesDueByTodayWithAResultsRecordAreListed) {
    // Four records face six repetitions below, of which two pass; the other four each fail for a
    // different reason.
    ResultsStore.Results = {record("dia_1", 70, 0, "Wczoraj"), record("dia_2", 71, 0, "Jutro"),
                            record("rpg_3", 54, 0, "Dzisiaj"), record("tek_4", 41, 7, "Tekst")};
    ResultsStore.Results[0].Attempts = 2;
    ResultsStore.Results[0].Score = 65;
    RepetitionStore = {
        due("dia_2", 71, 0, 2, 1),  // tomorrow
        due("dia_1", 70, 0, 1, -1), // yesterday
        due("rpg_3", 54, 0, 0, 0),  // later today: due, whatever the time
        due("dia_9", 70, 0, 1, -3), // no results record
        due("tek_4", 41, 8, 2, -1), // another slot than the record's
        due("dia_2", 71, 0, 2, -1), // due, but removed since the load
    };
    // This is eleven hours after the fixed clock but on the same day, so a comparison by time
    // instead of by day would lose the row.
    RepetitionStore[2].NextDate = DayCountOf(QDateTime(kNow.date(), QTime(23, 0)));
    RepetitionStore[5].Name.clear();
    show();

    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Wczoraj", "Dzisiaj"}));
    // Both numbers of a row count from 1: first the results record, then the place in the
    // repetition store. The first row is record 1 and entry 2, as the entry for tomorrow stands
    // before it.
    EXPECT_EQ(screen->DueList, (std::vector<TPowtorkiForm::DueRow>{{1, 2}, {3, 3}}));
    EXPECT_TRUE(screen->B_OK->isVisible());
    EXPECT_TRUE(screen->k_kasuj_powt->isVisible());
    EXPECT_TRUE(screen->Shape3->isVisible());
    EXPECT_EQ(screen->SelectedRow(), 1);
    // The summary separates its lines with carriage returns, which the label shows as line feeds,
    // so the expected text is converted in the same way.
    EXPECT_EQ(screen->lbl_info->text(),
              FromCp1250(UnitSummary("dia_1", 70)).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    EXPECT_TRUE(screen->lbl_info->text().contains(QStringLiteral("65%")));

    // A click on the second row moves the selection and the summary; below the last row nothing.
    // (The selected row's frame covers the top pixels of its icon and mark.)
    QImage shot = screen->grab().toImage();
    // The list starts at y = 120 and an icon sits one pixel into its row, so row 2 has its icon at
    // 120 + 18 + 1 = 139 and a third row would have it at 157.
    EXPECT_TRUE(showsPicture(shot, QPoint(60, 139), BuiltinPicture("img_rpg")));
    EXPECT_FALSE(showsPicture(shot, QPoint(60, 157), BuiltinPicture("img_rpg"))) << "two rows only";
    QTest::mouseClick(screen->pb, Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(screen->SelectedRow(), 2);
    EXPECT_EQ(screen->Shape3->geometry().top(), 120 + 18);
    EXPECT_EQ(screen->lbl_info->text(),
              FromCp1250(UnitSummary("rpg_3", 54)).replace(QLatin1Char('\r'), QLatin1Char('\n')));

    // The dialogue's icon, then its tab mark after its name.
    shot = screen->grab().toImage();
    EXPECT_TRUE(showsPicture(shot, QPoint(60, 121), BuiltinPicture("img_dia")));
    const int nameWidth = QFontMetrics(FontOf(QStringLiteral("Arial"), 10))
                              .horizontalAdvance(QStringLiteral("Wczoraj"));
    // The name starts 25 pixels right of the icon's left edge and the mark follows 5 pixels after
    // the name, so its place depends on the measured width. The entry's position is 1, which
    // selects picture 0.
    const QPoint markAt(60 + 25 + nameWidth + 5, 121);
    EXPECT_TRUE(showsPicture(shot, markAt, screen->ex[0]->Picture()));
    EXPECT_FALSE(showsPicture(shot, markAt, screen->ex[1]->Picture()));
    // Row 5 would be centred at 81, well below the 36 pixels that two rows fill.
    QTest::mouseClick(screen->pb, Qt::LeftButton, {}, rowCentre(5));
    EXPECT_EQ(screen->SelectedRow(), 2);
}

TEST_F(RepetitionsScreen, WithNothingDueOnlyHelpAndCloseAct) {
    // The record matches the entry in key, type and slot, so the date alone keeps it off the list.
    ResultsStore.Results = {record("dia_1", 70, 0, "Jutro")};
    RepetitionStore = {due("dia_1", 70, 0, 1, 1)};
    show();
    EXPECT_EQ(screen->DueCount(), 0);
    EXPECT_TRUE(screen->lbl_info->text().isEmpty());
    for (QWidget* hidden :
         {static_cast<QWidget*>(screen->B_OK), static_cast<QWidget*>(screen->k_kasuj_powt),
          static_cast<QWidget*>(screen->Shape3), static_cast<QWidget*>(screen->shp_focus),
          static_cast<QWidget*>(screen->btn_up), static_cast<QWidget*>(screen->btn_dn)})
        EXPECT_FALSE(hidden->isVisible());
    // No answer is queued for these keys, as neither may open anything when no row is selected.
    QTest::keyClick(screen.get(), Qt::Key_Return);
    QTest::keyClick(screen.get(), Qt::Key_Delete);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(removeOne->isVisible());
    EXPECT_EQ(RepetitionStore.size(), 1u);

    QTest::keyClick(screen.get(), Qt::Key_F1);
    EXPECT_EQ(helpPages, std::vector<std::string>{course.dir() + "Htm_r\\h_rep.html"});
    QTest::mouseClick(screen->b_zamknij, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(screen->isVisible());
    // Closing the screen also releases its background picture.
    EXPECT_TRUE(screen->Image1->Picture().isNull());
}

TEST_F(RepetitionsScreen, TwentyRowsShowNineteenAndOneStepShowsRowsTwoToTwenty) {
    // Nineteen picture exercises, then a dialogue: its icon tells the twentieth row apart.
    for (int n = 1; n <= 19; ++n) {
        ResultsStore.Results.push_back(record("rpg_" + std::to_string(n), 54, 0, "P"));
        RepetitionStore.push_back(due("rpg_" + std::to_string(n), 54, 0, 0, -1));
    }
    ResultsStore.Results.push_back(record("dia_1", 70, 0, "D"));
    RepetitionStore.push_back(due("dia_1", 70, 0, 1, -1));
    show();
    ASSERT_EQ(screen->DueCount(), 20);
    EXPECT_TRUE(screen->btn_dn->isVisible());
    EXPECT_FALSE(screen->btn_up->isVisible());
    // Row 19 is the last one in view: 18 rows above it put its icon at 120 + 324 + 1 = 445.
    const QPoint lastRow(60, 120 + 18 * 18 + 1);
    QImage shot = screen->grab().toImage();
    EXPECT_TRUE(showsPicture(shot, lastRow, BuiltinPicture("img_rpg")));

    QTest::mouseClick(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    // With 20 entries and 19 rows in view, 2 is the highest possible top row, so the down button
    // disappears after one step.
    EXPECT_EQ(screen->TopRow, 2);
    EXPECT_FALSE(screen->btn_dn->isVisible());
    EXPECT_TRUE(screen->btn_up->isVisible());
    // The selected first row went out of view: no bar, no opening.
    EXPECT_EQ(screen->SelectedRow(), 0);
    EXPECT_FALSE(screen->Shape3->isVisible());
    EXPECT_FALSE(screen->B_OK->isVisible());
    shot = screen->grab().toImage();
    EXPECT_TRUE(showsPicture(shot, lastRow, BuiltinPicture("img_dia")));
    // No further step down.
    screen->btn_dnClick();
    EXPECT_EQ(screen->TopRow, 2);

    // Back up: the selection comes back with its exercise.
    QTest::mouseClick(screen->btn_up, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen->TopRow, 1);
    EXPECT_EQ(screen->SelectedRow(), 1);
    EXPECT_TRUE(screen->Shape3->isVisible());
    EXPECT_TRUE(screen->B_OK->isVisible());
    EXPECT_TRUE(screen->btn_dn->isVisible());
    EXPECT_FALSE(screen->btn_up->isVisible());

    // The down key walks to row 19, then scrolls to keep the selection on the last row.
    for (int i = 0; i < 19; ++i)
        QTest::keyClick(screen.get(), Qt::Key_Down);
    // Eighteen presses lead from row 1 to row 19; the nineteenth moves the list instead, so the
    // selection stays on row 19 but now means entry 2 + 19 - 1 = 20, the dialogue.
    EXPECT_EQ(screen->TopRow, 2);
    EXPECT_EQ(screen->SelectedRow(), 19);
    EXPECT_EQ(screen->lbl_info->text(),
              FromCp1250(UnitSummary("dia_1", 70)).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QTest::keyClick(screen.get(), Qt::Key_Down);
    EXPECT_EQ(screen->SelectedRow(), 19) << "no row below the twentieth";
    for (int i = 0; i < 19; ++i)
        QTest::keyClick(screen.get(), Qt::Key_Up);
    // The way back mirrors this: eighteen presses reach row 1, which is entry 2, and the
    // nineteenth scrolls to entry 1.
    EXPECT_EQ(screen->TopRow, 1);
    EXPECT_EQ(screen->SelectedRow(), 1);
}

// ---- Removing and clearing
// -----------------------------------------------------------------------

TEST_F(RepetitionsScreen, DeleteRemovesTheOnlyEntryAfterTheQuestionAndRewritesTheFile) {
    ResultsStore.Results = {record("dia_1", 70, 0, "Rozmowa"), record("dia_2", 70, 0, "Jutro")};
    // The second entry is due tomorrow, so it is not on the list and must survive the removal of
    // the first.
    RepetitionStore = {due("dia_1", 70, 0, 2, -1), due("dia_2", 70, 0, 2, 1)};
    SaveRepetitions();
    show();
    ASSERT_EQ(screen->DueCount(), 1);

    // Refused: nothing changes.
    answerNext([this] { return removeOne->B_Zamknij; }, [this] { return removeOne.get(); });
    // The key event returns after the question has been answered, so the checks below see the
    // finished result.
    QTest::keyClick(screen.get(), Qt::Key_Delete);
    EXPECT_TRUE(modalSeen);
    EXPECT_FALSE(removeOne->isVisible());
    EXPECT_TRUE(removeOne->Image1->Picture().isNull()) << "released at closing";
    EXPECT_EQ(screen->DueCount(), 1);

    // Without this reset the value from the refused attempt would let the next check pass even if
    // no question appeared.
    modalSeen = false;
    answerNext([this] { return removeOne->B_OK; }, [this] { return removeOne.get(); });
    QTest::keyClick(screen.get(), Qt::Key_Delete);
    EXPECT_TRUE(modalSeen);
    EXPECT_EQ(screen->DueCount(), 0);
    EXPECT_FALSE(screen->B_OK->isVisible());
    EXPECT_FALSE(screen->k_kasuj_powt->isVisible());
    EXPECT_FALSE(screen->Shape3->isVisible());
    EXPECT_TRUE(screen->lbl_info->text().isEmpty());

    // Reads the store back from the file, which shows that the removal was written and not just
    // made in memory.
    LoadRepetitions();
    ASSERT_EQ(RepetitionStore.size(), 1u);
    EXPECT_EQ(RepetitionStore[0].Name, "dia_2") << "the entry not due stays";
}

TEST_F(RepetitionsScreen, ClearingWritesAnEmptyFileAndStopsTheMenusIndicator) {
    ResultsStore.Results = {record("dia_1", 70, 0, "A"), record("rpg_2", 54, 0, "B")};
    // The second entry is not due, yet clearing has to drop it too: the file ends up empty.
    RepetitionStore = {due("dia_1", 70, 0, 1, -1), due("rpg_2", 54, 0, 0, 3)};
    SaveRepetitions();
    show();

    answerNext([this] { return clearAll->B_Zamknij; }, [this] { return clearAll.get(); });
    QTest::mouseClick(screen->k_kasuj_powt, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(modalSeen);
    // A refusal must not reach the callback, since that would announce a clearing that did not
    // happen.
    EXPECT_EQ(clearedCalls, 0);
    EXPECT_EQ(screen->DueCount(), 1);
    EXPECT_EQ(clearAll->Label1->text(), FromCp1250(InterfaceText(117)));

    modalSeen = false;
    answerNext([this] { return clearAll->B_OK; }, [this] { return clearAll.get(); });
    QTest::mouseClick(screen->k_kasuj_powt, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(modalSeen);
    EXPECT_EQ(clearedCalls, 1);
    EXPECT_EQ(screen->DueCount(), 0);
    EXPECT_FALSE(screen->k_kasuj_powt->isVisible());
    // The expected value is an optional that holds an empty string: the file must exist and have
    // no bytes.
    EXPECT_EQ(ReadFileBytes(RepetitionFilePath()), std::optional<std::string>(std::string()));
}

// ---- Opening and coming back
// ---------------------------------------------------------------------

TEST_F(RepetitionsScreen, TheSelectedExerciseOpensAtItsTabOrMode) {
    // Text 1 with three exercises; the third one's screen counts its loads.
    std::vector<std::string> st;
    for (const char* code : {"MC", "TF", "DD"})
        for (const std::string& line : exerciseLines(1, code))
            st.push_back(line);
    course.write("rozumienie_a.txt", {"1=1=1=Na dworcu="});
    course.write("St_a.txt", st);
    // The course files are new, so cached paths are dropped before the loaders look for them; the
    // results table is built last, from what they loaded.
    ClearPathCache();
    LoadNames();
    LoadTexts();
    LoadTextExercises();
    BuildResultsTable();
    ASSERT_EQ(ResultsStore.Results.size(), 3u);
    // A copy, not a reference: the push_back calls below may move the vector's elements.
    const TCW_Info third = ResultsStore.Results[2];
    for (const char* code : {"MC", "TF", "DD"}) {
        screens.push_back(std::make_unique<CountingScreen>());
        RegisterExerciseScreen(code, screens.back().get());
    }
    ResultsStore.Results.push_back(record("dia_5", 73, 0, "Rozmowa"));
    ResultsStore.Results.push_back(record("zda_6", 51, 0, "Zdania"));
    ResultsStore.Results.push_back(record("rpg_7", 54, 0, "Obrazek"));

    // One repetition together with the call expected from it.
    struct Case {
        RepetitionEntry entry;
        std::string opened; // what the module's hook saw; empty for a text
    };
    // The second number a hook gets differs by kind: a dialogue passes its stored position, 4,
    // while a sentence package passes the type, 51, and not its position, 2.
    const Case cases[] = {
        {due("tek_1", third.Type, third.Slot, 3, -1), ""},
        {due("dia_5", 73, 0, 4, -1), "dia 5 4"},
        {due("zda_6", 51, 0, 2, -1), "zda 6 51"},
        {due("rpg_7", 54, 0, 0, -1), "rpg 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.Name);
        opened.clear();
        // Hides what an earlier case left open, so that the cases start alike.
        for (auto& counting : screens)
            counting->hide();
        // With a single entry in the store, the row selected at showing is the one under test.
        RepetitionStore = {c.entry};
        show();
        ASSERT_EQ(screen->DueCount(), 1);
        QTest::keyClick(screen.get(), Qt::Key_Return);
        // The lesson's key and type are expected for all four kinds, including those where a hook
        // takes over the opening.
        EXPECT_EQ(Lesson.LessonKey, c.entry.Name);
        EXPECT_EQ(Lesson.CurrentType, c.entry.TypeCode);
        if (c.opened.empty()) {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(Lesson.CurrentTab, 3);
            EXPECT_EQ(Lesson.TabCount, 3);
            EXPECT_EQ(Lesson.CurrentExerciseLine, 3);
            // The text has to open straight at the stored position, without passing through tab 1
            // first.
            EXPECT_EQ(Lesson.Opened[0] || Lesson.Opened[1], false) << "only tab 3 was opened";
            EXPECT_EQ(screens[2]->prepared, 1);
            EXPECT_EQ(screens[0]->prepared, 0);
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{c.opened});
        }
        // The screen stays open under the exercise.
        EXPECT_TRUE(screen->isVisible());
    }
}

TEST_F(RepetitionsScreen, ComingBackRebuildsTheDueList) {
    ResultsStore.Results = {record("dia_1", 70, 0, "A"), record("dia_2", 70, 0, "B")};
    RepetitionStore = {due("dia_1", 70, 0, 1, -1), due("dia_2", 70, 0, 1, -1)};
    show();
    ASSERT_EQ(screen->DueCount(), 2);
    // The exercise just done moved its repetition out.
    RepetitionStore[0].NextDate = DayCountOf(kNow.addDays(4));
    // The event is sent directly to the screen and handled before the call returns, so the test
    // does not depend on a window system giving it the focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(screen.get(), &activate);
    EXPECT_EQ(rowNames(), std::vector<std::string>{"B"});
    // Row 1 is selected again, but it now stands for the second entry.
    EXPECT_EQ(screen->SelectedRow(), 1);
}

// ---- Screenshots on the demo course
// ---------------------------------------------------------------

TEST_F(RepetitionsScreen, ScreenshotsOnTheDemoCourse) {
    const QString demo =
        qEnvironmentVariable("VANDOREL_DEMO_COURSE", QStringLiteral(VANDOREL_DEMO_COURSE));
    // Without the demo course there is nothing to draw, so the test is skipped and does not fail.
    if (!QDir(demo).exists()) GTEST_SKIP() << "no demo course at " << demo.toStdString();
    const QString output =
        qEnvironmentVariable("VANDOREL_SCREENSHOTS", QStringLiteral(VANDOREL_SCREENSHOTS));
    QDir().mkpath(output);
    // The paths are built by appending to this directory, so it needs its closing slash.
    // Everything loaded from the fixture course is then loaded again, after the path cache is
    // emptied.
    G.ProgramDir = demo.toStdString() + "/";
    ClearPathCache();
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    LoadInterfaceTexts();
    LoadNames();
    LoadGroups();
    LoadCourse();
    BuildResultsTable();
    // One due repetition of each kind, at a tab or mode where they have one.
    RepetitionStore.clear();
    // Each flag lets the first suitable record of its kind through and turns the later ones away.
    bool text = false, dialogue = false, sentences = false, picture = false;
    for (TCW_Info& r : ResultsStore.Results) {
        const std::string prefix = r.Key.substr(0, 4);
        int position = 0;
        if (prefix == "tek_" && !text && r.Type != 40) {
            text = true;
            position = 2;
        } else if (prefix == "dia_" && !dialogue) {
            dialogue = true;
            position = 4;
        } else if (prefix == "zda_" && !sentences) {
            sentences = true;
            position = 1;
        } else if (prefix == "rpg_" && !picture) {
            picture = true;
        } else {
            // Further records are left before they are changed, so those without a repetition keep
            // their attempts and score.
            continue;
        }
        r.Attempts = 1;
        r.Score = 60;
        RepetitionStore.push_back(due(r.Key, r.Type, r.Slot, position, -1));
    }
    show();
    // Four kinds are possible, but a course that lacks one of them is still accepted.
    EXPECT_GE(screen->DueCount(), 3);
    EXPECT_FALSE(screen->Image1->Picture().isNull()) << "gfx_r\\powtorki.bmp";
    EXPECT_TRUE(screen->grab().save(output + "/repetitions.png"));
    // Shown without a modal loop, so the test goes on and can take the picture before closing the
    // window itself.
    clearAll->show();
    EXPECT_TRUE(clearAll->grab().save(output + "/repetitions_clear_all.png"));
    clearAll->Close();
    removeOne->show();
    EXPECT_TRUE(removeOne->grab().save(output + "/repetitions_remove_one.png"));
    removeOne->Close();
}

} // namespace
