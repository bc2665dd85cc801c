/*
 * Builds the results table from a small course held in memory and checks its records, their order
 * and the summaries made from them; then fits stored tables, damaged or older than the course, to
 * that course. BuildResultsTable reads the global Course and fills ResultsStore.
 * FitResultsToCourse compares the stored records with what the course would give, rebuilds the
 * table when they differ, and carries the learner's results over. The fixture sets up Course, the
 * globals and a fixed clock for each test and clears them afterwards, and many checks rely on the
 * record indexes this course yields.
 */
#include "base/globals.h"
#include "base/interface_texts.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course/dialogues.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "results/exercise_types.h"
#include "results/results_build.h"
#include "results/results_store.h"
#include "support/fixture_course.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

TCwiczenie exerciseOf(int text, const std::string& code) {
    TCwiczenie exercise;
    // The exercise refers to its text by number, kept as a decimal string; this is what ties it to
    // a row of _teksty.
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
        // New records are stamped with the current time, which the tests compare exactly.
        FixClock(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
        // The title has 58 characters and the code 16, longer than the 50 and 12 that a record
        // keeps, so both cuts are tested. The literals are split where the next letter could be
        // read as part of a hex escape.
        Course._grupy = {{"Podr\xF3\xBF"
                          "e i miasto, czyli wszystko o podr\xF3\xBF"
                          "owaniu po mie\x9C"
                          "cie",
                          "MIASTO_I_PODROZE"},
                         {"Dom", "DOM"}};
        // Number, level, group and title. The numbers are neither in order nor equal to the places
        // in the table, so a mix-up of the two would show.
        Course._teksty = {{7, 2, 1, "Na dworcu"}, {3, 1, 2, "W kuchni"}};
        // The exercises of the two texts are interleaved; the table has to gather them text by
        // text.
        Course._cwiczenia = {exerciseOf(7, "MC"), exerciseOf(3, "TF"), exerciseOf(7, "DD"),
                             exerciseOf(7, "DV"), exerciseOf(3, "WP")};
        TKursCwicz picture;
        picture.Code = "K001xx0302";
        picture.Name = "PK001";
        picture.Level = 3;
        picture.Group = 2;
        Course._kurs_cwicz = {picture};
        Course._zdania = {sentence(1, "05", 1), sentence(1, "05", 1), sentence(2, "00", 2)};
        // Needs the sentences in place: the first two share level, code and group and form one
        // package, the third forms another.
        BuildPackages();
        TDialog first, second;
        first.NameKey = "DIA_DWORZEC";
        first.Group = 1;
        first.Level = 2;
        // One letter per tab, T for offered and N for not: TNTNT gives the types 70, 72 and 74.
        first.Tabs = "TNTNT";
        second.NameKey = "DIA_KUCHNIA";
        second.Group = 2;
        second.Level = 1;
        second.Tabs = "TT"; // missing letters count as not offered
        Course._Dialogi = {first, second};
        TOtwarte open;
        open.Group = 2;
        open.Level = 4;
        Course._otwarte = {open};
    }
    void TearDown() override {
        SetClockSource({});
        // Course, the results and the globals outlive the fixture, so they are emptied for the
        // tests that follow.
        Course = {};
        ResultsStore.Results.clear();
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
    // Texts come in course order, each with its own exercises, and the slot counts on through all
    // of them: 1 to 3 for tek_7, then 4 and 5 for tek_3. Records of the other kinds have slot 0. A
    // text's key has the text's own number, while the dialogues, which have none, are counted from
    // 1.
    const Expected expected[] = {
        {"tek_7", 40, 1, 2, "MIASTO_I_POD"}, {"tek_7", 42, 2, 2, "MIASTO_I_POD"},
        {"tek_7", 46, 3, 2, "MIASTO_I_POD"}, {"tek_3", 41, 4, 1, "DOM"},
        {"tek_3", 44, 5, 1, "DOM"},          {"rpg_1", 54, 0, 3, "DOM"},
        {"zda_1", 50, 0, 1, "MIASTO_I_POD"}, {"zda_1", 51, 0, 1, "MIASTO_I_POD"},
        {"zda_1", 52, 0, 1, "MIASTO_I_POD"}, {"zda_2", 50, 0, 2, "DOM"},
        {"zda_2", 51, 0, 2, "DOM"},          {"zda_2", 52, 0, 2, "DOM"},
        {"dia_1", 70, 0, 2, "MIASTO_I_POD"}, {"dia_1", 72, 0, 2, "MIASTO_I_POD"},
        {"dia_1", 74, 0, 2, "MIASTO_I_POD"}, {"dia_2", 70, 0, 1, "DOM"},
        {"dia_2", 71, 0, 1, "DOM"},          {"otw_1", 90, 0, 4, "DOM"},
    };
    // Stops the test here, since the loop would read past the end of expected if the table were
    // longer.
    ASSERT_EQ(ResultsStore.Results.size(), std::size(expected));
    for (size_t i = 0; i < ResultsStore.Results.size(); ++i) {
        const TCW_Info& r = ResultsStore.Results[i];
        EXPECT_EQ(r.Key, expected[i].key) << "record " << i + 1;
        EXPECT_EQ(r.Type, expected[i].type) << "record " << i + 1;
        EXPECT_EQ(r.Slot, expected[i].slot) << "record " << i + 1;
        EXPECT_EQ(r.Level, expected[i].level) << "record " << i + 1;
        EXPECT_EQ(r.GroupCode, expected[i].groupCode) << "record " << i + 1;
        EXPECT_EQ(r.Attempts, 0);
        EXPECT_EQ(r.Score, 0);
        EXPECT_EQ(r.ChosenMode, 1);
        EXPECT_EQ(r.ChosenCode, "");
        // A record without attempts already has a moment, the time at which the table was built.
        EXPECT_DOUBLE_EQ(r.LastMoment, DayCountOf(QDateTime(QDate(2026, 12, 15), QTime(9, 30))));
    }
    EXPECT_EQ(ResultsStore.Results[0].StoredName, "Na dworcu");
    EXPECT_EQ(ResultsStore.Results[0].ChosenTitle, Course._grupy[0].Title.substr(0, 50));
    EXPECT_EQ(ResultsStore.Results[5].StoredName, "PK001");
    // The group code is kept whole here, unlike in GroupCode. The sentence code 05 becomes "(5)"
    // and 00 an empty pair of brackets.
    EXPECT_EQ(ResultsStore.Results[6].StoredName, "DZIAL=MIASTO_I_PODROZE=(5)");
    EXPECT_EQ(ResultsStore.Results[9].StoredName, "DZIAL=DOM=()");
    EXPECT_EQ(ResultsStore.Results[12].StoredName, "DIA_DWORZEC");
    EXPECT_EQ(ResultsStore.Results[17].StoredName, "Nazwa1 PL=Nazwa2 ANG=Nazwa3 NIEM=");
}

TEST_F(ResultsBuild, TheGermanEditionHasTwoSentenceModes) {
    G.Edition = 2;
    BuildResultsTable();
    int sentenceRecords = 0;
    for (const TCW_Info& r : ResultsStore.Results)
        if (r.Key.starts_with("zda_")) {
            ++sentenceRecords;
            EXPECT_NE(r.Type, 52);
        }
    // Two packages with two modes each; edition 1 gives six records, with type 52 as the third
    // mode.
    EXPECT_EQ(sentenceRecords, 4);
}

TEST_F(ResultsBuild, SlotsWrapAt256) {
    Course._teksty = {{1, 1, 1, "Długi"}};
    Course._cwiczenia.clear();
    Course._kurs_cwicz.clear();
    Course._zdania.clear();
    Course._paczki.clear();
    Course._Dialogi.clear();
    Course._otwarte.clear();
    // More exercises than one text may have in a course file, which is fine for the table.
    for (int i = 0; i < 300; ++i)
        Course._cwiczenia.push_back(exerciseOf(1, "MC"));
    BuildResultsTable();
    ASSERT_EQ(ResultsStore.Results.size(), 300u);
    // Slots count from 1 and are kept modulo 256: the 256th record gets 0 and the 300th gets 300 -
    // 256 = 44.
    EXPECT_EQ(ResultsStore.Results[255].Slot, 0);
    EXPECT_EQ(ResultsStore.Results[299].Slot, 44);
}

TEST_F(ResultsBuild, ServerOpenExercisesAreRegisteredOnce) {
    BuildResultsTable();
    const int before = static_cast<int>(ResultsStore.Results.size());
    // The return value is the new record's place counted from 1, so it equals the new size of the
    // table.
    EXPECT_EQ(RegisterServerOpenExercise(2005, "Opisz sw\xF3j dom"), before + 1);
    const TCW_Info& r = ResultsStore.Results.back();
    EXPECT_EQ(r.Key, "Otw_2005");
    EXPECT_EQ(r.Type, 90);
    EXPECT_EQ(r.Level, 1);
    EXPECT_EQ(r.GroupCode, "Otw");
    EXPECT_EQ(r.ChosenMode, 2);
    EXPECT_EQ(r.ChosenTitle, "");
    // -1 means nothing was added: the number is known already or, in the next two calls, lies just
    // outside the accepted range. The call with 3999 then returns before + 2, which shows that the
    // refused ones left no record.
    EXPECT_EQ(RegisterServerOpenExercise(2005, "again"), -1);
    EXPECT_EQ(RegisterServerOpenExercise(1999, "low"), -1);
    EXPECT_EQ(RegisterServerOpenExercise(4000, "high"), -1);
    EXPECT_EQ(RegisterServerOpenExercise(3999, std::string(300, 'x')), before + 2);
    // back() is taken afresh because the last registration may have moved the vector's storage,
    // leaving r dangling.
    EXPECT_EQ(ResultsStore.Results.back().StoredName.size(), 250u);
}

TEST_F(ResultsBuild, SummariesListTheExercisesWithTheirResults) {
    // Nothing else in this fixture needs files on disk, so the folder for the interface texts is
    // made here.
    FixtureCourse course;
    std::vector<std::string> texts;
    for (int n = 1; n <= 44; ++n)
        texts.push_back(std::to_string(n) + "==Typ " + std::to_string(n) + "=");
    course.write("Lang_r/0/infa_r.txt", texts);
    // ProgramDir must be set and the path cache emptied before the texts are loaded from that
    // folder.
    G.ProgramDir = course.dir();
    ClearPathCache();
    LoadInterfaceTexts();
    BuildResultsTable();
    // tek_7: multiple choice attempted once, 80 %, not finished; sorting finished at 100 %.
    ResultsStore.Results[0].Attempts = 1;
    ResultsStore.Results[0].Score = 80;
    ResultsStore.Results[0].Done = 0;
    ResultsStore.Results[1].Attempts = 2;
    ResultsStore.Results[1].Score = 100;
    ResultsStore.Results[1].Done = 1;

    // Types and text numbers do not differ by a fixed amount: type 40 is named by text 29, 54 by
    // 39 and 70 by 40.
    EXPECT_EQ(TypeName(40), "Typ 29");
    // For a text, all its exercises are listed whichever type is asked for. The number in brackets
    // is the attempts, "!" marks an unfinished exercise, and one never attempted shows its name
    // alone.
    EXPECT_EQ(UnitSummary("TEK_7", 40),
              "Typ 29, 2026-12-15, 80%, (1)  !\rTyp 31, 2026-12-15, 100%, (2) \rTyp 35\r");
    // Covers the one exercise asked for, and puts a comma before the mark where UnitSummary has a
    // space.
    EXPECT_EQ(ExerciseSummary("tek_7", 40), "Typ 29, 2026-12-15, 80%, (1) , !\r");
    EXPECT_EQ(UnitSummary("rpg_1", 54), "Typ 39\r");
    EXPECT_EQ(UnitSummary("rpg_1", 50), "") << "other units keep to their type";
    // A dialogue lists all the tabs it offers, even for type 0, which none of its records has.
    EXPECT_EQ(UnitSummary("dia_1", 0), "Typ 40\rTyp 42\rTyp 44\r");
}

namespace {

// A learner's result on a record: everything fitting must carry over.
void putResult(TCW_Info& r, int score) {
    // Sets what belongs to the learner. Key, type, slot, level, group code and stored name are
    // left alone, because they say which exercise the record stands for.
    r.Score = score;
    r.Attempts = 3;
    r.Done = 1;
    r.LastMoment = 46000.5;
    r.LastTime = 0.5;
    r.ChosenTitle = "Wybrany";
    r.ChosenMode = 3;
    r.ChosenCode = "K7";
    r.Reserved = "r";
    r.ReservedInt1 = 5;
    r.ReservedInt2 = 6;
}

TCW_Info serverRecord() {
    // Has the key, type, group code and mode that RegisterServerOpenExercise gives number 2005,
    // plus a score to be kept.
    TCW_Info r;
    r.Key = "Otw_2005";
    r.Type = 90;
    r.GroupCode = "Otw";
    r.ChosenMode = 2;
    r.Score = 70;
    return r;
}

void expectResultOf(const TCW_Info& r, int score) {
    // Starts from a copy of the record itself, so just the fields set by putResult are compared;
    // callers check separately that it is the right exercise.
    TCW_Info expected = r;
    putResult(expected, score);
    EXPECT_EQ(r, expected) << r.Key << " type " << r.Type;
}

} // namespace

TEST_F(ResultsBuild, FittingLeavesATableOfTheCourseAsItIs) {
    BuildResultsTable();
    putResult(ResultsStore.Results[1], 80);
    // The class server's records may stand anywhere: they are its own.
    ResultsStore.Results.insert(ResultsStore.Results.begin() + 5, serverRecord());
    // A full copy, so that a change to any compared field of any record is noticed, not just a
    // change in the counts.
    const std::vector<TCW_Info> before = ResultsStore.Results;
    const ResultsFit fit = FitResultsToCourse();
    EXPECT_FALSE(fit.rebuilt);
    EXPECT_EQ(fit.dropped, 0);
    EXPECT_EQ(fit.added, 0);
    EXPECT_EQ(ResultsStore.Results, before);
}

TEST_F(ResultsBuild, FittingDropsWhatTheCourseCannotHaveAndCarriesTheResultsOver) {
    BuildResultsTable();
    const std::vector<TCW_Info> built = ResultsStore.Results;
    // The indexes and counts in the cases below rest on these 18 records.
    ASSERT_EQ(built.size(), 18u);
    struct Case {
        const char* what;
        std::function<void(std::vector<TCW_Info>&)> damage;
        int dropped;
        int added;
        bool serverKept;
    };
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(55);
    std::string garbage(kCW_InfoSize, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    // dropped counts stored records that were thrown away, added those the course needs but the
    // table lacked. A foreign record costs one drop. A score of 101 spoils a record of the course,
    // which is dropped and made anew: one of each. Cutting the table to 10 loses eight course
    // records and the server's, with nothing to drop. A mere change of order is neither.
    const Case cases[] = {
        {"unknown key prefix", [](auto& t) { t.push_back(t[0]), t.back().Key = "xyz_7"; }, 1, 0,
         true},
        {"unknown type", [](auto& t) { t.push_back(t[0]), t.back().Type = 47; }, 1, 0, true},
        {"score over 100", [](auto& t) { t[3].Score = 101; }, 1, 1, true},
        {"a unit the course lacks", [](auto& t) { t.push_back(t[0]), t.back().Key = "tek_99"; }, 1,
         0, true},
        {"random bytes", [&](auto& t) { t.insert(t.begin() + 4, DecodeCW_Info(garbage)); }, 1, 0,
         true},
        {"cut at a record boundary", [](auto& t) { t.resize(10); }, 0, 8, false},
        {"an earlier copy of an exercise",
         [](auto& t) {
             // The insertion pushes the record with the learner's 80 points from index 1 to 2, and
             // the copy at the front gets 10. Keeping the first match instead of the last would
             // bring back the 10.
             t.insert(t.begin(), t[1]);
             t[0].Score = 10; // stale: only the later copy ever received results
         },
         1, 0, true},
        {"exercises out of order", [](auto& t) { std::swap(t[0], t[2]); }, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the clean table. The result goes in before the damage, while index
        // 1 is still the right record.
        ResultsStore.Results = built;
        putResult(ResultsStore.Results[1], 80);
        ResultsStore.Results.push_back(serverRecord());
        c.damage(ResultsStore.Results);

        const ResultsFit fit = FitResultsToCourse();
        EXPECT_TRUE(fit.rebuilt);
        EXPECT_EQ(fit.dropped, c.dropped);
        EXPECT_EQ(fit.added, c.added);
        // Counts the course records found again, with or without a result: 17 after the bad score
        // and 10 after the cut.
        EXPECT_EQ(fit.carried, static_cast<int>(built.size()) - c.added);
        ASSERT_EQ(ResultsStore.Results.size(), built.size() + (c.serverKept ? 1 : 0));
        for (size_t i = 0; i < built.size(); ++i) {
            EXPECT_EQ(ResultsStore.Results[i].Key, built[i].Key) << "record " << i + 1;
            EXPECT_EQ(ResultsStore.Results[i].Type, built[i].Type) << "record " << i + 1;
            EXPECT_EQ(ResultsStore.Results[i].Slot, built[i].Slot) << "record " << i + 1;
            // Just record 2 had a result, so attempts elsewhere would mean a result landed on the
            // wrong exercise.
            if (i != 1) {
                EXPECT_EQ(ResultsStore.Results[i].Attempts, 0) << "record " << i + 1;
            }
        }
        expectResultOf(ResultsStore.Results[1], 80);
        if (c.serverKept) {
            // Wherever it stood, the server's record ends up behind those of the course.
            EXPECT_EQ(ResultsStore.Results.back(), serverRecord());
        }
        // 3 is the index of tek_3's true/false exercise, whose slot is 4.
        EXPECT_EQ(StoreResult(90, "tek_3", 41, 4, true), 3) << "every exercise can take a result";
    }
}

TEST_F(ResultsBuild, ANewTextOfTheCourseJoinsTheTableAndTheResultsStay) {
    BuildResultsTable();
    // One result stands before the place where the new records will go and one after it: the first
    // keeps its index, the second moves from 5 to 7.
    putResult(ResultsStore.Results[3], 40); // tek_3, true/false
    putResult(ResultsStore.Results[5], 60); // the picture exercise
    // The course is updated: a new text with two exercises after the others.
    Course._teksty.push_back({9, 1, 2, "Nowy"});
    Course._cwiczenia.push_back(exerciseOf(9, "MC"));
    Course._cwiczenia.push_back(exerciseOf(9, "HH"));

    const ResultsFit fit = FitResultsToCourse();
    EXPECT_TRUE(fit.rebuilt);
    EXPECT_EQ(fit.dropped, 0) << "nothing of the learner's is lost";
    EXPECT_EQ(fit.added, 2);
    ASSERT_EQ(ResultsStore.Results.size(), 20u);
    EXPECT_EQ(ResultsStore.Results[5].Key, "tek_9");
    // The new text continues the count after the five slots in use, with 6 and 7.
    EXPECT_EQ(ResultsStore.Results[6].Slot, 7);
    EXPECT_EQ(ResultsStore.Results[6].Attempts, 0);
    expectResultOf(ResultsStore.Results[3], 40);
    EXPECT_EQ(ResultsStore.Results[7].Key, "rpg_1");
    expectResultOf(ResultsStore.Results[7], 60);
}

TEST_F(ResultsBuild, ANewTextBeforeTheOthersMovesTheirSlotsAndTheirResultsGoWithThem) {
    BuildResultsTable();
    // tek_7's records come first: MC, DD, DV (slots 1 to 3), then tek_3's TF and WP.
    ASSERT_EQ(ResultsStore.Results[2].Key, "tek_7");
    ASSERT_EQ(ResultsStore.Results[2].Type, 46);
    putResult(ResultsStore.Results[2], 70); // tek_7, ordering
    putResult(ResultsStore.Results[3], 40); // tek_3, true/false
    // The course is updated: a new text with two exercises before the others.
    Course._teksty.insert(Course._teksty.begin(), TTekst{9, 1, 2, "Nowy"});
    Course._cwiczenia.insert(Course._cwiczenia.begin(), {exerciseOf(9, "MC"), exerciseOf(9, "HH")});

    const ResultsFit fit = FitResultsToCourse();
    EXPECT_TRUE(fit.rebuilt);
    EXPECT_EQ(fit.dropped, 0) << "nothing of the learner's is lost";
    EXPECT_EQ(fit.added, 2);
    ASSERT_EQ(ResultsStore.Results[4].Key, "tek_7");
    ASSERT_EQ(ResultsStore.Results[4].Type, 46);
    EXPECT_EQ(ResultsStore.Results[4].Slot, 5) << "the slot is the record's new place";
    EXPECT_EQ(ResultsStore.Results[4].Score, 70);
    EXPECT_EQ(ResultsStore.Results[4].Attempts, 3);
    ASSERT_EQ(ResultsStore.Results[5].Key, "tek_3");
    EXPECT_EQ(ResultsStore.Results[5].Score, 40);
    EXPECT_EQ(ResultsStore.Results[5].Slot, 6);
    // The first record is the new text's and must not inherit anything from the one that stood
    // there before.
    EXPECT_EQ(ResultsStore.Results[0].Attempts, 0);
}

TEST(TypeNames, BuiltInNamesFollowTheEdition) {
    // This test has no fixture, so it clears the globals itself, both here and at the end; the
    // edition set below would otherwise reach later tests.
    ResetGlobals();
    G.Edition = 2;
    // TypeName returns Windows-1250 bytes, converted here for comparison. The edition picks the
    // letter of the foreign language, n for 2 and f for 3, while 13 and 14 differ in the direction
    // of translation.
    EXPECT_EQ(FromCp1250(TypeName(13)), QString::fromUtf8("Zdania - tłumaczenie (n->p)"));
    EXPECT_EQ(FromCp1250(TypeName(14)), QString::fromUtf8("Zdania - tłumaczenie (p->n)"));
    G.Edition = 3;
    EXPECT_EQ(FromCp1250(TypeName(14)), QString::fromUtf8("Zdania - tłumaczenie (p->f)"));
    EXPECT_EQ(FromCp1250(TypeName(9)), QString::fromUtf8("Ćwiczenie wymowy"));
    EXPECT_EQ(FromCp1250(TypeName(90)), QString::fromUtf8("Ćwiczenie otwarte")); // not a number
    // A number without a name, even a negative one, is put into a stock text instead of causing an
    // error.
    EXPECT_EQ(TypeName(99), "CW numer99");
    EXPECT_EQ(TypeName(-3), "CW numer-3");
    EXPECT_EQ(TypeOfCode("DV"), 46);
    EXPECT_EQ(TypeOfCode("XX"), -1);
    ResetGlobals();
}
