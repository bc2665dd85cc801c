/*
 * Fills the global course tables by hand, builds the results table from them and checks it record
 * by record, then the summaries and type names that rest on it. The fixture stops the clock at a
 * fixed moment, so the time stamped on each new record can be compared exactly. Tables, settings
 * and clock are global, so whatever a test puts there is cleared before the next one. The results
 * table has to be built before a summary is asked for; some work is then imitated by altering
 * records directly.
 */
#include "app/globals.h"
#include "app/interface_texts.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/dialogues.h"
#include "lessons/exercise_types.h"
#include "lessons/results_build.h"
#include "lessons/results_store.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "support/fixture_course.h"

#include <gtest/gtest.h>

namespace {

// TextField holds the text's number as a string, and that is what ties an exercise to its text:
// exerciseOf(7, "MC") belongs to the text numbered 7, wherever that text stands in _teksty.
TCwiczenie exerciseOf(int text, const std::string& code) {
    TCwiczenie exercise;
    exercise.TextField = std::to_string(text);
    exercise.Code = code;
    return exercise;
}

TZdanie sentence(int level, const std::string& code, int group) {
    TZdanie s;
    s.Level = level;
    s.Code = code;
    s.Group = group;
    return s;
}

// A small course in the tables themselves: two groups, two texts (three exercises, then
// two), one picture exercise, two packages, two dialogues and one open exercise.
class ResultsBuild : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        FixClock(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
        // The title has 58 characters and the code 16, longer than the 50 and 12 that a record
        // keeps, so both cuts are exercised. The literal is split after \xBF and \x9C because a
        // following e or c would be read as another hex digit.
        _grupy = {{"Podr\xF3\xBF" "e i miasto, czyli wszystko o podr\xF3\xBF" "owaniu po mie\x9C" "cie",
                   "MIASTO_I_PODROZE"},
                  {"Dom", "DOM"}};
        // Text 7 stands before text 3 and the exercises of the two are mixed, so the test can tell
        // table order from number order. The fields are number, level, group and title.
        _teksty = {{7, 2, 1, "Na dworcu"}, {3, 1, 2, "W kuchni"}};
        _cwiczenia = {exerciseOf(7, "MC"), exerciseOf(3, "TF"), exerciseOf(7, "DD"), exerciseOf(7, "DV"),
                      exerciseOf(3, "WP")};
        TKursCwicz picture;
        picture.Code = "K001xx0302";
        picture.Name = "PK001";
        picture.Level = 3;
        picture.Group = 2;
        _kurs_cwicz = {picture};
        // Packages are made from these sentences, so BuildPackages has to come after them. The two
        // alike fall into one package and the third forms another, which gives zda_1 and zda_2.
        _zdania = {sentence(1, "05", 1), sentence(1, "05", 1), sentence(2, "00", 2)};
        BuildPackages();
        TDialog first, second;
        first.NameKey = "DIA_DWORZEC";
        first.Group = 1;
        first.Level = 2;
        // Each T offers the mode at its position, counted from type 70: TNTNT gives 70, 72 and 74,
        // while TT gives 70 and 71.
        first.Tabs = "TNTNT";
        second.NameKey = "DIA_KUCHNIA";
        second.Group = 2;
        second.Level = 1;
        second.Tabs = "TT"; // missing letters count as not offered
        _Dialogi = {first, second};
        TOtwarte open;
        open.Group = 2;
        open.Level = 4;
        _otwarte = {open};
    }
    void TearDown() override {
        SetClockSource({});
        _grupy.clear();
        _teksty.clear();
        _cwiczenia.clear();
        _kurs_cwicz.clear();
        _zdania.clear();
        _paczki.clear();
        _Dialogi.clear();
        _otwarte.clear();
        Results.clear();
        ResetGlobals();
    }
};

struct Expected {
    std::string key;
    int type;
    int slot;
    int level;
    std::string groupCode;
};

} // namespace

TEST_F(ResultsBuild, RecordsFollowTheDocumentedOrder) {
    G.Edition = 1;
    BuildResultsTable();
    // Slots count on across the texts, 1 to 3 for tek_7 and then 4 and 5 for tek_3; units of the
    // other kinds have slot 0. Inside a text the exercises keep their order in _cwiczenia.
    const Expected expected[] = {
        {"tek_7", 40, 1, 2, "MIASTO_I_POD"}, {"tek_7", 42, 2, 2, "MIASTO_I_POD"}, {"tek_7", 46, 3, 2, "MIASTO_I_POD"},
        {"tek_3", 41, 4, 1, "DOM"},          {"tek_3", 44, 5, 1, "DOM"},          {"rpg_1", 54, 0, 3, "DOM"},
        {"zda_1", 50, 0, 1, "MIASTO_I_POD"}, {"zda_1", 51, 0, 1, "MIASTO_I_POD"}, {"zda_1", 52, 0, 1, "MIASTO_I_POD"},
        {"zda_2", 50, 0, 2, "DOM"},          {"zda_2", 51, 0, 2, "DOM"},          {"zda_2", 52, 0, 2, "DOM"},
        {"dia_1", 70, 0, 2, "MIASTO_I_POD"}, {"dia_1", 72, 0, 2, "MIASTO_I_POD"}, {"dia_1", 74, 0, 2, "MIASTO_I_POD"},
        {"dia_2", 70, 0, 1, "DOM"},          {"dia_2", 71, 0, 1, "DOM"},          {"otw_1", 90, 0, 4, "DOM"},
    };
    ASSERT_EQ(Results.size(), std::size(expected));
    for (size_t i = 0; i < Results.size(); ++i) {
        const TCW_Info& r = Results[i];
        EXPECT_EQ(r.Key, expected[i].key) << "record " << i + 1;
        EXPECT_EQ(r.Type, expected[i].type) << "record " << i + 1;
        EXPECT_EQ(r.Slot, expected[i].slot) << "record " << i + 1;
        EXPECT_EQ(r.Level, expected[i].level) << "record " << i + 1;
        EXPECT_EQ(r.GroupCode, expected[i].groupCode) << "record " << i + 1;
        EXPECT_EQ(r.Attempts, 0);
        EXPECT_EQ(r.Score, 0);
        EXPECT_EQ(r.ChosenMode, 1);
        EXPECT_EQ(r.ChosenCode, "");
        EXPECT_DOUBLE_EQ(r.LastMoment, DayCountOf(QDateTime(QDate(2026, 12, 15), QTime(9, 30))));
    }
    EXPECT_EQ(Results[0].StoredName, "Na dworcu");
    EXPECT_EQ(Results[0].ChosenTitle, _grupy[0].Title.substr(0, 50));
    EXPECT_EQ(Results[5].StoredName, "PK001");
    // The package code loses its leading zero: "05" is stored as (5), and "00" leaves the brackets
    // empty. The full group code is kept here, unlike in GroupCode.
    EXPECT_EQ(Results[6].StoredName, "DZIAL=MIASTO_I_PODROZE=(5)");
    EXPECT_EQ(Results[9].StoredName, "DZIAL=DOM=()");
    EXPECT_EQ(Results[12].StoredName, "DIA_DWORZEC");
    EXPECT_EQ(Results[17].StoredName, "Nazwa1 PL=Nazwa2 ANG=Nazwa3 NIEM=");
}

TEST_F(ResultsBuild, TheGermanEditionHasTwoSentenceModes) {
    G.Edition = 2;
    BuildResultsTable();
    int sentenceRecords = 0;
    for (const TCW_Info& r : Results)
        if (r.Key.starts_with("zda_")) {
            ++sentenceRecords;
            EXPECT_NE(r.Type, 52);
        }
    // Two packages with two modes each; edition 1 has three modes and would give six.
    EXPECT_EQ(sentenceRecords, 4);
}

TEST_F(ResultsBuild, SlotsWrapAt256) {
    _teksty = {{1, 1, 1, "Długi"}};
    _cwiczenia.clear();
    _kurs_cwicz.clear();
    _zdania.clear();
    _paczki.clear();
    _Dialogi.clear();
    _otwarte.clear();
    // More exercises than one text may have in a course file, which is fine for the table.
    for (int i = 0; i < 300; ++i) _cwiczenia.push_back(exerciseOf(1, "MC"));
    BuildResultsTable();
    ASSERT_EQ(Results.size(), 300u);
    // The slot is the exercise's running number modulo 256: number 256 gives 0, and number 300
    // gives 300 - 256 = 44.
    EXPECT_EQ(Results[255].Slot, 0);
    EXPECT_EQ(Results[299].Slot, 44);
}

TEST_F(ResultsBuild, ServerOpenExercisesAreRegisteredOnce) {
    BuildResultsTable();
    const int before = static_cast<int>(Results.size());
    // The result is the new record's number counted from 1, or -1 when nothing was added.
    EXPECT_EQ(RegisterServerOpenExercise(2005, "Opisz sw\xF3j dom"), before + 1);
    const TCW_Info& r = Results.back();
    EXPECT_EQ(r.Key, "Otw_2005");
    EXPECT_EQ(r.Type, 90);
    EXPECT_EQ(r.Level, 1);
    EXPECT_EQ(r.GroupCode, "Otw");
    EXPECT_EQ(r.ChosenMode, 2);
    EXPECT_EQ(r.ChosenTitle, "");
    // A number already registered is refused even under another name. Of the numbers tried, 1999
    // and 4000 are refused as out of range, while 3999 is still accepted.
    EXPECT_EQ(RegisterServerOpenExercise(2005, "again"), -1);
    EXPECT_EQ(RegisterServerOpenExercise(1999, "low"), -1);
    EXPECT_EQ(RegisterServerOpenExercise(4000, "high"), -1);
    EXPECT_EQ(RegisterServerOpenExercise(3999, std::string(300, 'x')), before + 2);
    EXPECT_EQ(Results.back().StoredName.size(), 250u);
}

TEST_F(ResultsBuild, SummariesListTheExercisesWithTheirResults) {
    FixtureCourse course;
    std::vector<std::string> texts;
    for (int n = 1; n <= 44; ++n) texts.push_back(std::to_string(n) + "==Typ " + std::to_string(n) + "=");
    course.write("Lang_r/0/infa_r.txt", texts);
    G.ProgramDir = course.dir();
    // The path cache is cleared after the file is written and before it is read, so that an
    // earlier lookup cannot answer for it.
    ClearPathCache();
    LoadInterfaceTexts();
    BuildResultsTable();
    // tek_7: multiple choice attempted once, 80 %, not finished; sorting finished at 100 %.
    Results[0].Attempts = 1;
    Results[0].Score = 80;
    Results[0].Done = 0;
    Results[1].Attempts = 2;
    Results[1].Score = 100;
    Results[1].Done = 1;

    EXPECT_EQ(TypeName(40), "Typ 29");
    // The unit is found whatever the case of its key, and all its records are listed although type
    // 40 was asked for. An untried record shows its name alone; " !" marks tried but unfinished
    // work. ExerciseSummary keeps to the one record of the given type.
    EXPECT_EQ(UnitSummary("TEK_7", 40), "Typ 29, 2026-12-15, 80%, (1)  !\rTyp 31, 2026-12-15, 100%, (2) \rTyp 35\r");
    EXPECT_EQ(ExerciseSummary("tek_7", 40), "Typ 29, 2026-12-15, 80%, (1) , !\r");
    EXPECT_EQ(UnitSummary("rpg_1", 54), "Typ 39\r");
    EXPECT_EQ(UnitSummary("rpg_1", 50), "") << "other units keep to their type";
    // Type 0 still lists all three modes of the dialogue, whereas rpg_1 with a type it does not
    // have gives an empty text.
    EXPECT_EQ(UnitSummary("dia_1", 0), "Typ 40\rTyp 42\rTyp 44\r");
}

TEST(TypeNames, BuiltInNamesFollowTheEdition) {
    // Without the fixture, the settings have to be reset here at both ends. The names come back in
    // code page 1250 and are converted before comparing; a type without a name falls back to "CW
    // numer" and its number.
    ResetGlobals();
    G.Edition = 2;
    EXPECT_EQ(FromCp1250(TypeName(13)), QString::fromUtf8("Zdania - tłumaczenie (n->p)"));
    EXPECT_EQ(FromCp1250(TypeName(14)), QString::fromUtf8("Zdania - tłumaczenie (p->n)"));
    G.Edition = 3;
    EXPECT_EQ(FromCp1250(TypeName(14)), QString::fromUtf8("Zdania - tłumaczenie (p->f)"));
    EXPECT_EQ(FromCp1250(TypeName(9)), QString::fromUtf8("Ćwiczenie wymowy"));
    EXPECT_EQ(TypeName(90), "CW numer90");
    EXPECT_EQ(TypeName(99), "CW numer99");
    EXPECT_EQ(TypeName(-3), "CW numer-3");
    EXPECT_EQ(TypeOfCode("DV"), 46);
    EXPECT_EQ(TypeOfCode("XX"), -1);
    ResetGlobals();
}
