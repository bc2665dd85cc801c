/*
 * Checks the functions that turn the results table into unit lists, sort texts, group percentages
 * and the HTML of the results document. The table and the course data are globals, so a test fills
 * ResultsStore and Course by hand, calls a function and compares what it returns. A TUnitEntry
 * pairs a record's number in the table, counted from 1, with a percentage, so the expected lists
 * depend on the order in which the records were put in. The fixture empties the globals again
 * after each test.
 */
#include "base/globals.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "platform/codepage.h"
#include "results/exercise_types.h"
#include "results/results_document.h"
#include "results/results_store.h"

#include <gtest/gtest.h>

namespace {

TCW_Info record(const std::string& key, int type, int level, int score, const std::string& group,
                const std::string& name = "") {
    TCW_Info r;
    r.Key = key;
    r.Type = type;
    r.Level = level;
    r.Score = score;
    r.GroupCode = group;
    r.StoredName = name.empty() ? key : name;
    return r;
}

class UnitLists : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override {
        ResultsStore.Results.clear();
        Course = {};
        ResetGlobals();
    }
    // The keys of the entries' records.
    static std::vector<std::string> keysOf(const std::vector<TUnitEntry>& units) {
        std::vector<std::string> keys;
        // Record counts from 1 and the vector from 0, hence the minus one. An entry with number 0
        // would index far outside the table.
        for (const TUnitEntry& u : units)
            keys.push_back(ResultsStore.Results[static_cast<size_t>(u.Record - 1)].Key);
        return keys;
    }
};

} // namespace

TEST_F(UnitLists, RunsOfOneUnitBecomeOneEntryWithTheIntegerMean) {
    ResultsStore.Results = {
        record("tek_1", 40, 1, 100, "DOM"),
        record("tek_1", 41, 1, 50, "DOM"), // a text of four exercises
        record("tek_1", 42, 1, 25, "DOM"),
        record("tek_1", 46, 1, 0, "DOM"),     // mean 175 / 4 = 43
        record("tek_2", 40, 1, 70, "MIASTO"), // another group
        record("rpg_1", 54, 2, 30, "DOM"),
        record("rpg_2", 54, 2, 40, "DOM"), // each its own entry
        record("zda_1", 50, 1, 10, "DOM"),
        record("zda_1", 51, 1, 21, "DOM"), // (10 + 21) / 2 = 15
        record("dia_3", 70, 2, 90, "DOM"),
        record("dia_3", 74, 2, 81, "DOM"), // 171 / 2 = 85
        record("otw_1", 90, 1, 60, "DOM"),
        record("otw_1", 90, 1, 61, "DOM"), // not merged
    };
    // An entry carries the number of its run's last record: tek_1 fills records 1 to 4, so it is
    // entry 4. The mean is cut, not rounded: 175 / 4 = 43.75 gives 43.
    const std::vector<TUnitEntry> expected = {{4, 43},  {6, 30},  {7, 40}, {9, 15},
                                              {11, 85}, {12, 60}, {13, 61}};
    EXPECT_EQ(GroupUnits("DOM"), expected);
    EXPECT_EQ(GroupUnits("MIASTO"), (std::vector<TUnitEntry>{{5, 70}}));
    EXPECT_TRUE(GroupUnits("NIC").empty());
}

// A group's mean is rounded, with halves going to the even neighbour, while the mean of a unit in
// GroupUnits is cut. The same 85.5 would be 86 here and is 85 there.
TEST_F(UnitLists, GroupMeansRoundHalfToEven) {
    struct Case {
        std::vector<int> scores;
        int mean;
    };
    const Case cases[] = {
        {{62, 63}, 62},              // 62.5 -> 62
        {{63, 64}, 64},              // 63.5 -> 64
        {{0, 1}, 0},                 // 0.5 -> 0
        {{1, 2}, 2},                 // 1.5 -> 2
        {{10, 20, 31}, 20},          // 20.33 -> 20
        {{100}, 100},       {{}, 0}, // no record: 0
    };
    for (const Case& c : cases) {
        ResultsStore.Results.clear();
        for (int score : c.scores)
            ResultsStore.Results.push_back(record("rpg_1", 54, 1, score, "G"));
        // A record of another group must not count: with its 99 the first case would give 224 / 3,
        // rounded 75, instead of 62.
        ResultsStore.Results.push_back(record("rpg_9", 54, 1, 99, "OTHER"));
        EXPECT_EQ(GroupMeanPercent("G"), c.mean) << "scores of " << c.scores.size() << " records";
    }
}

TEST_F(UnitLists, AGroupCodeLongerThanTwelveCharactersMatchesOnItsFirstTwelve) {
    // The results table keeps the first 12 characters of a group's code.
    ResultsStore.Results = {record("tek_1", 40, 1, 80, "MIASTO_I_POD"),
                            record("tek_2", 40, 1, 40, "MIASTO_I_POD")};
    EXPECT_EQ(GroupMeanPercent("MIASTO_I_PODROZE"), 60);
    EXPECT_EQ(GroupUnits("MIASTO_I_PODROZE").size(), 2u);
    EXPECT_TRUE(GroupUnits("MIASTO_I_POX").empty());
}

// The sort text is a module digit, the level in plain decimal and the display name. Type 72 at
// level 3 with the name DIA_A gives "2", "3" and "Przy kasie". Types 90 and 12 have no digit, so
// their text starts with the level.
TEST_F(UnitLists, SortTextsAreModuleLevelAndDisplayName) {
    Course._nazwy_cw = {{"Na dworcu", "Na dworcu"}, {"DIA_A", "Przy kasie"}};
    Course._grupy = {{"Dom", "DOM"}};
    struct Case {
        TCW_Info r;
        std::string text;
    };
    const Case cases[] = {
        {record("tek_1", 44, 2, 0, "DOM", "Na dworcu"), "12Na dworcu"},
        {record("dia_1", 72, 3, 0, "DOM", "DIA_A"), "23Przy kasie"},
        {record("rpg_1", 54, 1, 0, "DOM", "PK001"), "31"}, // no display name: empty
        {record("zda_1", 52, 4, 0, "DOM", "DZIAL=DOM=(5)"), "44Dom (5)"},
        {record("otw_1", 90, 1, 0, "DOM", "Nazwa1 PL=Nazwa2 ANG=Nazwa3 NIEM="),
         "1"}, // no module digit
        {record("xyz_1", 12, 10, 0, "DOM"), "10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitSortText(c.r), c.text) << c.r.Key;
}

TEST_F(UnitLists, ALocalOpenExerciseShowsAndSortsUnderTheFirstWordsOfItsTask) {
    // The number in the key picks the entry by position from 1: otw_1 is the first one here, otw_2
    // the second, whose task is empty, and otw_3 is past the end.
    Course._otwarte = {
        TOtwarte{101, 1, 2, "", "Look at the picture. What are the people in the park doing?"},
        TOtwarte{102, 1, 1, "park.bmp", ""}};
    const std::string placeholder = "Nazwa1 PL=Nazwa2 ANG=Nazwa3 NIEM=";
    const TCW_Info first = record("otw_1", 90, 2, 0, "DOM", placeholder);
    // The byte 0x85 is the ellipsis in Windows-1250; it marks that the task goes on after the
    // words shown.
    EXPECT_EQ(UnitShownName(first), "Look at the picture. What are the\x85");
    EXPECT_EQ(UnitSortText(first), "2Look at the picture. What are the\x85");
    // Without a task, beyond the course's exercises, or held by the class server: the
    // stored name, as before.
    EXPECT_EQ(UnitShownName(record("otw_2", 90, 1, 0, "DOM", placeholder)), placeholder);
    EXPECT_EQ(UnitShownName(record("otw_3", 90, 1, 0, "DOM", placeholder)), placeholder);
    EXPECT_EQ(UnitShownName(record("Otw_2001", 90, 1, 0, "Otw", "Wypracowanie o wakacjach")),
              "Wypracowanie o wakacjach");
    // The type's own name in the summaries.
    EXPECT_EQ(TypeName(90), ToCp1250(QString::fromUtf8("Ćwiczenie otwarte")));
    Course._otwarte.clear();
}

TEST_F(UnitLists, TheRightListIsSortedByteByByteAndKeepsEqualTextsInTableOrder) {
    // Display names with Windows-1250 letters: 0x8C (Ś) sorts after "Z", as bytes do.
    Course._nazwy_cw = {{"t1", "Zoo"},
                        {"t2", "\x8C"
                               "niadanie"},
                        {"t3", "Apteka"},
                        {"t4", "Apteka"},
                        {"d1", "Bank"},
                        {"p1", "Obraz"}};
    ResultsStore.Results = {
        record("dia_1", 70, 1, 0, "G", "d1"), record("tek_1", 40, 2, 0, "G", "t1"),
        record("tek_2", 40, 2, 0, "G", "t2"), record("tek_3", 40, 2, 0, "G", "t3"),
        record("tek_4", 40, 2, 0, "G", "t4"), record("tek_5", 40, 1, 0, "G", "t1"),
        record("rpg_1", 54, 1, 0, "G", "p1"), record("zda_1", 50, 1, 0, "G", "DZIAL=G=(1)"),
    };
    // tek_3 and tek_4 both sort as "12Apteka", so the sort has to be stable to keep them in table
    // order. The byte 0x8C must compare as 140; as a negative char it would put tek_2 before
    // tek_3.
    EXPECT_EQ(keysOf(SortedGroupUnits("G")),
              (std::vector<std::string>{"tek_5", "tek_3", "tek_4", "tek_1", "tek_2", "dia_1",
                                        "rpg_1", "zda_1"}));
}

TEST_F(UnitLists, TheLeadingRunOfTextsIsOrderedByLevelWhenOtherUnitsFollow) {
    // Levels as sort text put level 10 before level 2; the leading texts are then put in
    // level order, equal levels keeping their order.
    ResultsStore.Results = {
        record("tek_1", 40, 10, 0, "G", "a"),
        record("tek_2", 40, 2, 0, "G", "b"),
        record("tek_3", 40, 2, 0, "G", "c"),
        record("dia_1", 70, 1, 0, "G", "d"),
    };
    // The sort texts begin with "110" and "12", and "1" sorts before "2", so tek_1 of level 10
    // comes first until the leading run is reordered.
    EXPECT_EQ(keysOf(SortedGroupUnits("G")),
              (std::vector<std::string>{"tek_2", "tek_3", "tek_1", "dia_1"}));

    // Texts only: the order stays.
    std::vector<TUnitEntry> textsOnly = {{1, 0}, {2, 0}, {3, 0}};
    // Record 1 has level 10 and still stays first, because the reordering needs a unit of another
    // kind after the texts.
    SortLeadingTextsByLevel(textsOnly);
    EXPECT_EQ(textsOnly, (std::vector<TUnitEntry>{{1, 0}, {2, 0}, {3, 0}}));

    // Only the leading run is reordered: a text after another unit stays where it is.
    ResultsStore.Results.push_back(record("tek_9", 40, 1, 0, "G", "e"));
    // Record 4 is a dia_ unit and ends the run, so record 5 stays last although its level 1 is the
    // lowest.
    std::vector<TUnitEntry> mixed = {{1, 0}, {2, 0}, {4, 0}, {5, 0}};
    SortLeadingTextsByLevel(mixed);
    EXPECT_EQ(mixed, (std::vector<TUnitEntry>{{2, 0}, {1, 0}, {4, 0}, {5, 0}}));
}

TEST_F(UnitLists, ALessonListsItsRecordsWithTheMeanOfATextUpToTheNamedRecord) {
    ResultsStore.Results = {
        record("tek_1", 40, 3, 90, "G"), record("tek_1", 41, 3, 60, "G"),
        record("tek_1", 42, 3, 31, "G"), record("tek_2", 40, 1, 50, "G"),
        record("rpg_1", 54, 1, 77, "G"), record("dia_1", 70, 2, 40, "G"),
        record("dia_1", 71, 2, 80, "G"),
    };
    // The text's last record gets the mean of all three (181 / 3 = 60); its second one of
    // the first two (75); references outside the table are left out; the leading texts are
    // put by level (tek_2 has level 1).
    const std::vector<TUnitEntry> units = LessonUnits({3, 2, 0, 4, 99, 5, 7});
    // Only texts get a mean: record 7 keeps its own 80, not the 60 that dia_1's two records would
    // average. Records 3 and 2 share level 3 and keep the order of the call.
    EXPECT_EQ(units, (std::vector<TUnitEntry>{{4, 50}, {3, 60}, {2, 75}, {5, 77}, {7, 80}}));
}

TEST_F(UnitLists, TheResultsDocumentForAllGroupsAndForTheChosenGroup) {
    Course._grupy = {{"Dom", "DOM"}, {"Miasto", "MIASTO"}, {"Puste", "PUSTE"}};
    ResultsStore.Results = {
        record("tek_1", 40, 1, 100, "DOM", "W kuchni"),
        record("tek_1", 41, 1, 51, "DOM", "W kuchni"),
        record("rpg_1", 54, 1, 20, "DOM", "PK001"),
        record("dia_2", 70, 1, 30, "MIASTO", "DIA_B"),
    };
    const std::string head =
        "Obecnie wyniki sa drukowane bez sortowania - kolejnosc brana jest z CW_Info;<br><br>";
    // DOM: (100 + 51 + 20) / 3 = 57; the text's entry (100 + 51) / 2 = 75.
    EXPECT_EQ(ResultsDocument(true, false, "", "", {}),
              head + "<B>Dom - 57%</B><BR><B>Miasto - 30%</B><BR><B>Puste - 0%</B><BR>");
    // The group's percentage is a mean over records, not over entries: averaging the entries 75
    // and 20 would give 47 or 48 instead of 57. Course has no display names here, so the stored
    // names are printed.
    EXPECT_EQ(
        ResultsDocument(true, true, "", "", {}),
        head + "<B>Dom - 57%</B><BR>"
               "&nbsp;&nbsp;&nbsp;&nbsp;W kuchni - 75%<br>&nbsp;&nbsp;&nbsp;&nbsp;PK001 - 20%<br>"
               "<B>Miasto - 30%</B><BR>&nbsp;&nbsp;&nbsp;&nbsp;DIA_B - 30%<br>"
               "<B>Puste - 0%</B><BR>");
    // The chosen group: its heading and the right list's entries as given, details or not.
    const std::vector<TUnitEntry> rightList = {{3, 20}, {2, 75}};
    const std::string chosen =
        head + "<b>Dom - 57%</b><br>"
               "&nbsp;&nbsp;&nbsp;&nbsp;PK001 - 20%<br>&nbsp;&nbsp;&nbsp;&nbsp;W kuchni - 75%<br>";
    // The entries come in the order passed in, record 3 before record 2, and the second argument
    // changes nothing once a single group is chosen.
    EXPECT_EQ(ResultsDocument(false, true, "Dom", "DOM", rightList), chosen);
    EXPECT_EQ(ResultsDocument(false, false, "Dom", "DOM", rightList), chosen);
}
