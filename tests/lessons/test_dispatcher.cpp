/*
 * Tests how a text's exercises become the tabs of a lesson and how tabs are opened, refused and
 * closed. The fixture fills the global exercise and results tables by hand and registers counting
 * screens under the exercise codes, so no real exercise window is needed. A test then calls
 * OpenText or OpenPosition and reads the outcome from the global Lesson, from the screens'
 * counters and from the message texts a ModalWatcher collects. Since all of this state is global,
 * it is reset both before and after a test.
 */
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "controls/form.h"
#include "controls/holder.h"
#include "course/content.h"
#include "course/course.h"
#include "lessons/dispatcher.h"
#include "lessons/unit_opening.h"
#include "platform/paths.h"
#include "results/results_store.h"
#include "support/fixture_course.h"
#include "support/modal_watcher.h"
#include "support/printers.h"
#include "support/screen_doubles.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TCwiczenie exercise(int text, const std::string& code, const std::string& parameters = "") {
    TCwiczenie e;
    e.Header = "ST#" + std::to_string(text) + "#pic#a#b#c#";
    e.TextField = std::to_string(text);
    e.Code = code;
    e.Body = code + "#x#";
    e.Parameters = parameters;
    return e;
}

// The type is 40 in all these records, so the 41 expected later for a TF tab cannot be a plain
// copy from the record.
TCW_Info record(const std::string& key, int slot) {
    TCW_Info r;
    r.Key = key;
    r.Slot = slot;
    r.Type = 40;
    return r;
}

class Dispatcher : public ::testing::Test {
protected:
    // The order matters: the interface files are written and G.ProgramDir is set before the button
    // pictures and interface texts are loaded from there.
    void SetUp() override {
        ResetGlobals();
        ResetLesson();
        ClearPathCache();
        course.writeInterface(0);
        G.ProgramDir = course.dir();
        holder.LoadButtonPictures(G.ProgramDir, G.LangDir);
        LoadInterfaceTexts();
        form20 = std::make_unique<TForm20>();
        for (const char* code : {"MC", "TF", "WP", "DD"}) {
            screens[code] = std::make_unique<CountingScreen>();
            RegisterExerciseScreen(code, screens[code].get());
        }
        // Text 5 has four exercises, the typing one third; text 6 one.
        Course._cwiczenia = {exercise(5, "MC"), exercise(6, "TF"), exercise(5, "TF"),
                             exercise(5, "WP"), exercise(5, "DD")};
        // Runs parallel to the exercises above: record i belongs to exercise i, and the slot is
        // its place counted from 1. Text 5 therefore owns places 1, 3, 4 and 5, and text 6 owns
        // place 2.
        ResultsStore.Results = {record("tek_5", 1), record("tek_6", 2), record("tek_5", 3),
                                record("tek_5", 4), record("tek_5", 5)};
    }
    // The screens go first, while the lesson that may still point at one of them exists.
    void TearDown() override {
        screens.clear();
        form20.reset();
        Course._cwiczenia.clear();
        ResultsStore.Results.clear();
        ResetLesson();
        ResetGlobals();
    }
    // The code must be one that is registered and not erased: operator[] would add a null pointer
    // for another code, and the dereference would fail.
    CountingScreen& screen(const char* code) { return *screens[code]; }
    int preparedTotal() {
        int n = 0;
        for (auto& [code, s] : screens)
            n += s->prepared;
        return n;
    }

    FixtureCourse course;
    TForm5 holder;
    std::unique_ptr<TForm20> form20;
    std::map<std::string, std::unique_ptr<CountingScreen>> screens;
};

} // namespace

TEST_F(Dispatcher, OpenTextCollectsTheTextsExercisesAndSlotsAndOpensTheFirst) {
    // Index 2 is the second exercise of text 5. Its slot now differs from its place, so the checks
    // below can tell exercise lines (1, 3, 4, 5) from slots (1, 44, 4, 5).
    ResultsStore.Results[2].Slot = 44; // a record whose place was beyond 255 at build
    OpenText(5);
    EXPECT_EQ(Lesson.TabCount, 4);
    EXPECT_EQ((std::vector<int>(Lesson.LessonTabs.begin(), Lesson.LessonTabs.begin() + 4)),
              (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ((std::vector<int>(Lesson.TabExerciseNumbers.begin(),
                                Lesson.TabExerciseNumbers.begin() + 4)),
              (std::vector<int>{1, 44, 4, 5}));
    EXPECT_EQ(Lesson.CurrentTab, 1);
    EXPECT_EQ(Lesson.CurrentExerciseLine, 1);
    EXPECT_EQ(Lesson.CurrentSlot, 1);
    EXPECT_EQ(Lesson.CurrentType, 40);
    EXPECT_EQ(Lesson.CurrentScreen, &screen("MC"));
    EXPECT_TRUE(Lesson.Opened[0]);
    EXPECT_FALSE(Lesson.Opened[1]);
    EXPECT_EQ(Lesson.FilmAvailable, 2);
    // The first exercise shown: its show handler runs once more.
    EXPECT_EQ(screen("MC").prepared, 1);
    EXPECT_EQ(screen("MC").extraShows, 1);

    // Another tab: the open screen closes (storing its result) and the next one shows.
    OpenPosition(2);
    EXPECT_EQ(screen("MC").closes, 1);
    EXPECT_FALSE(screen("MC").isVisible());
    EXPECT_EQ(screen("TF").preparedLines, std::vector<int>{3});
    EXPECT_EQ(Lesson.CurrentSlot, 44);
    EXPECT_EQ(Lesson.CurrentType, 41);
    EXPECT_EQ(screen("TF").extraShows, 0); // a different window than before
}

TEST_F(Dispatcher, TheFilmAndItsMarksComeFromTheTextsExercises) {
    course.write("Teksty_mpg_r/5.mpg", {"film"});
    // The path cache is emptied after the film is written, so that an earlier lookup cannot hide
    // the new file.
    ClearPathCache();
    Course._cwiczenia[0].HasFilmMarks = true;
    Course._cwiczenia[0].FilmMarks = {12, -1, 40};
    OpenText(5);
    EXPECT_EQ(Lesson.FilmAvailable, 1);
    // The marks come out multiplied by 1000 behind a leading 0, while -1 passes through unchanged:
    // 12, -1, 40 gives 0, 12000, -1, 40000.
    EXPECT_EQ(Lesson.FilmMarks, (std::array<int, 4>{0, 12000, -1, 40000}));

    OpenText(6); // no film, no marks
    EXPECT_EQ(Lesson.FilmAvailable, 2);
    EXPECT_EQ(Lesson.FilmMarks, (std::array<int, 4>{-1, -1, -1, -1}));
}

TEST_F(Dispatcher, TheParametersOfTheExerciseAreReadWithMinusOneForBlanks) {
    // Entry i of the array becomes parameter i + 1: index 3 holds 106 for P4, index 8 holds 600
    // for P9.
    Course._cwiczenia[0].P = {10, 20, -1, 106, 16, -1, -1, -1, 600, -1};
    OpenText(5);
    EXPECT_EQ(Lesson.P1, 10);
    EXPECT_EQ(Lesson.P2, 20);
    EXPECT_EQ(Lesson.P3, -1);
    EXPECT_EQ(Lesson.P4, 106);
    EXPECT_EQ(Lesson.P9, 600);
    EXPECT_EQ(Lesson.P10, -1);
}

TEST_F(Dispatcher, TheTypingTabWaitsUntilTheOtherTabsHaveBeenOpened) {
    G.Settings.TypingAfterOthers = true;
    OpenText(5); // tab 1 opened
    {
        // A new watcher in its own block keeps the texts of one attempt apart from those of the
        // next.
        ModalWatcher watcher;
        OpenPosition(3); // typing, with one of three others opened
        EXPECT_EQ(watcher.texts, QStringList{"Tekst 84"});
    }
    EXPECT_EQ(Lesson.CurrentTab, 1);
    EXPECT_FALSE(Lesson.Opened[2]);
    EXPECT_EQ(screen("WP").prepared, 0);
    EXPECT_TRUE(screen("MC").isVisible());

    OpenPosition(2);
    {
        ModalWatcher watcher;
        OpenPosition(3); // two opened: still refused
        EXPECT_EQ(watcher.texts, QStringList{"Tekst 84"});
    }
    // Tabs 1, 2 and 4 are now opened, which is all of them but the typing tab itself.
    OpenPosition(4); // three opened, the current one among them
    {
        ModalWatcher watcher;
        OpenPosition(3);
        EXPECT_TRUE(watcher.texts.isEmpty());
    }
    EXPECT_EQ(Lesson.CurrentTab, 3);
    EXPECT_EQ(screen("WP").prepared, 1);

    // Without the setting the typing tab opens at once.
    G.Settings.TypingAfterOthers = false;
    OpenText(5);
    OpenPosition(3);
    EXPECT_EQ(Lesson.CurrentTab, 3);
}

TEST_F(Dispatcher, TheClassCanForbidTypingInNetworkMode) {
    G.RunMode = kNetworkMode;
    // This refusal does not need the TypingAfterOthers setting, yet it gives the same message and
    // leaves tab 1 open.
    G.TypingAllowed = false;
    OpenText(5);
    ModalWatcher watcher;
    OpenPosition(3);
    EXPECT_EQ(watcher.texts, QStringList{"Tekst 84"});
    EXPECT_EQ(Lesson.CurrentTab, 1);
}

TEST_F(Dispatcher, ClickingTheOpenTabOrATabBeyondTheLessonDoesNothing) {
    OpenText(5);
    const int before = preparedTotal();
    OpenPosition(1);
    // Text 5 has four tabs, so 5 lies just past the end and 0 just before the start.
    OpenPosition(5);
    OpenPosition(0);
    EXPECT_EQ(preparedTotal(), before);
    EXPECT_EQ(screen("MC").closes, 0);
    EXPECT_EQ(Lesson.CurrentTab, 1);
}

TEST_F(Dispatcher, TheSameWindowShownAgainGetsItsShowHandlerOnceMore) {
    Course._cwiczenia[2].Code = "MC"; // tabs 1 and 2 both multiple choice
    OpenText(5);
    OpenPosition(2);
    EXPECT_EQ(screen("MC").prepared, 2);
    EXPECT_EQ(screen("MC").closes, 1);
    // One extra show comes from opening the text and one from tab 2 reusing the visible window; a
    // switch to a different window adds none.
    EXPECT_EQ(screen("MC").extraShows, 2);
    EXPECT_TRUE(screen("MC").isVisible());
}

TEST_F(Dispatcher, AnUnknownCodeOpensNothingSaysWhereItIsAndKeepsTheOneTimeHintForTheFirstScreen) {
    Course._cwiczenia[0].Code = "XX";
    Course._cwiczenia[0].Line = 4;
    G.Settings.ExerciseHintPending = true;
    {
        ModalWatcher watcher;
        OpenText(5);
        ASSERT_EQ(watcher.texts.size(), 1);
        // The message must quote the unknown code and give the line stored with the exercise, so
        // that the faulty entry can be found in the course file.
        EXPECT_TRUE(watcher.texts[0].contains(QString::fromUtf8("„XX”")))
            << watcher.texts[0].toStdString();
        EXPECT_TRUE(watcher.texts[0].contains("wiersz 4")) << watcher.texts[0].toStdString();
    }
    EXPECT_TRUE(G.Settings.ExerciseHintPending) << "no exercise was shown, so the hint waits";
    EXPECT_EQ(preparedTotal(), 0);
    EXPECT_EQ(Lesson.CurrentScreen, nullptr);
    {
        ModalWatcher watcher;
        OpenPosition(2);
        // Tab 2 is the first exercise really shown, so the pending hint appears now and is used
        // up.
        EXPECT_EQ(watcher.texts, QStringList{"Tekst 63"});
    }
    EXPECT_FALSE(G.Settings.ExerciseHintPending);
    EXPECT_EQ(screen("TF").prepared, 1);
}

TEST_F(Dispatcher, AScreenThatGoesAwayLeavesTheLesson) {
    OpenText(5);
    // Destroying the screen must take it out of both the lesson and the registry; otherwise the
    // next OpenPosition would close a dangling pointer.
    screens.erase("MC");
    EXPECT_EQ(Lesson.CurrentScreen, nullptr);
    EXPECT_EQ(ExerciseScreenOf("MC"), nullptr);
    OpenPosition(2); // nothing to close: no crash
    EXPECT_EQ(screen("TF").prepared, 1);
}

TEST_F(Dispatcher, UnitsAndWindowsWhoseScreensAreNotThereSayThatTheyAreNotAvailable) {
    // With the navigation hooks emptied, each of the six calls below has no screen to go to and
    // must give one message.
    Navigation = {};
    ModalWatcher watcher;
    OpenSentencePackageUnit(1, 50);
    OpenPictureExerciseUnit(1);
    OpenDialogueUnit(1, 0);
    OpenOpenExerciseUnit(1);
    ShowHelpPage(G.ProgramDir + "Htm_r\\h_comp.html#mc");
    ShowInformation("HH_x");
    EXPECT_EQ(watcher.texts, QStringList(6, "Tekst 85"));
    EXPECT_EQ(preparedTotal(), 0);

    // A module screen that is there takes the unit over.
    int opened = 0;
    Navigation.OpenDialogue = [&](int, int) { ++opened; };
    OpenDialogueUnit(2, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(watcher.texts.size(), 6);
    // The hook holds a reference to a local variable, so it must leave the global before the test
    // returns.
    Navigation = {};
}
