/*
 * Checks the table of scheduled repetitions: how a score creates, moves, shortens or drops an
 * entry, when an entry is due, and how the table is saved and loaded. RecordRepetition and
 * RemoveRepetition work on the global RepetitionStore, under the settings in G and the current
 * time. The fixture therefore resets these, fixes the clock and gives the learner a folder before
 * each test. Removed entries stay in memory with an empty name until a save and load leaves them
 * out, so tests check the name as well as the size.
 */
#include "base/globals.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_store.h"
#include "support/fixture_course.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 12, 15);
// Moments are day counts with the time of day as the fraction, so adding 3 moves a moment by three
// days.
double at(QDate date, QTime time = QTime(0, 0)) {
    return DayCountOf(QDateTime(date, time));
}

class Repetitions : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first, as the folders and settings below are written into the globals it
        // resets.
        ResetGlobals();
        ClearPathCache();
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        G.LearnerDir = course.dir() + "2\\";
        MakeFolder(G.LearnerDir);
        G.Settings.RepetitionsOn = true;
        G.Settings.RepetitionThreshold = 61;
        G.Settings.FirstRepetitionInterval = 3;
        G.Settings.RepetitionsWhenInterrupted = false;
        RepetitionStore.clear();
        ResultsStore.Results.clear();
        // An hour other than midnight shows which dates keep the time of day and which are cut to
        // the day.
        setNow(kToday, QTime(14, 0));
    }
    void TearDown() override {
        // Drops the fixed clock, which would otherwise stay in force for tests outside this
        // fixture.
        SetClockSource({});
        RepetitionStore.clear();
        ResultsStore.Results.clear();
        ResetGlobals();
    }
    void setNow(QDate date, QTime time) { FixClock(QDateTime(date, time)); }
    // Records a finished multiple-choice exercise of tab 1, slot 1.
    void record(int score, bool completed = true) {
        // The name is given in capitals while the tests expect "tek_5", so each call also checks
        // that case is ignored.
        RecordRepetition(score, "TEK_5", 40, 1, 1, completed);
    }
    FixtureCourse course;
};

} // namespace

TEST(RepetitionEntryBytes, AnEntryIsWrittenAtItsOffsetsAndReadBack) {
    RepetitionEntry e;
    e.Name = "tek_5";
    e.TypeCode = 40;
    e.ExerciseNumber = -2;
    e.IntervalDays = 6;
    e.NextDate = 46374.5;
    e.LastDate = 46371.0;
    e.Position = 3;
    // The 136 bytes of an entry, built by hand: the name's length at 0, its characters from 1,
    // three 4-byte integers at 104, 108 and 112, two doubles at 116 and 124, and the position at
    // 132. The rest must be zero, including the space behind the name.
    std::string hand(136, '\0');
    hand[0] = 5;
    std::memcpy(&hand[1], "tek_5", 5);
    const std::int32_t type = 40, number = -2, interval = 6;
    std::memcpy(&hand[104], &type, 4);
    std::memcpy(&hand[108], &number, 4);
    std::memcpy(&hand[112], &interval, 4);
    const double next = 46374.5, last = 46371.0;
    std::memcpy(&hand[116], &next, 8);
    std::memcpy(&hand[124], &last, 8);
    hand[132] = 3;
    EXPECT_EQ(EncodeRepetitionEntry(e), hand);
    EXPECT_EQ(DecodeRepetitionEntry(hand), e);
}

TEST_F(Repetitions, AFirstResultAlwaysSchedulesARepetition) {
    // 100 is above the threshold of 61 and 5 is below 15; on an existing entry they would drop it
    // or set it back, but the first result does neither.
    for (int score : {100, 5}) {
        RepetitionStore.clear();
        record(score);
        ASSERT_EQ(RepetitionStore.size(), 1u) << score;
        const RepetitionEntry& e = RepetitionStore[0];
        EXPECT_EQ(e.Name, "tek_5");
        EXPECT_EQ(e.IntervalDays, 3) << "FirstRepetitionInterval, whatever the score";
        // The first due moment keeps the time of day (14:00, three days on), while LastDate is cut
        // to midnight.
        EXPECT_DOUBLE_EQ(e.NextDate, at(kToday, QTime(14, 0)) + 3);
        EXPECT_DOUBLE_EQ(e.LastDate, at(kToday));
        EXPECT_EQ(e.Position, 1);
    }
}

TEST_F(Repetitions, LaterResultsMoveShortenOrDropTheEntry) {
    struct Step {
        QDate day;
        int score;
        int interval;   // expected afterwards, -1 when the entry is dropped
        double nextDay; // expected due day (at 00:00) when kept
    };
    // Each step starts from what the one before left: the interval stays 3 on the same day,
    // doubles to 6, falls back to 3 and the entry is then dropped. 61 and 62 stand on either side
    // of the threshold: a score equal to it keeps the entry.
    const Step steps[] = {
        {kToday, 50, 3, at(kToday) + 3},                       // the same day: no doubling
        {kToday.addDays(3), 61, 6, at(kToday.addDays(3)) + 6}, // a new day: doubled; 61 keeps it
        {kToday.addDays(9), 10, 3, at(kToday.addDays(9)) + 3}, // below 15: back to 3
        {kToday.addDays(12), 62, -1, 0},                       // above the threshold: dropped
    };
    record(40); // the first recording
    for (const Step& step : steps) {
        setNow(step.day, QTime(8, 15));
        record(step.score);
        // Still valid after a drop: the entry stays in its place and just loses its name.
        const RepetitionEntry& e = RepetitionStore[0];
        if (step.interval < 0) {
            EXPECT_TRUE(e.Name.empty()) << "dropped at " << step.score;
            continue;
        }
        EXPECT_EQ(e.Name, "tek_5");
        EXPECT_EQ(e.IntervalDays, step.interval) << "score " << step.score;
        EXPECT_DOUBLE_EQ(e.NextDate, step.nextDay) << "score " << step.score;
        EXPECT_DOUBLE_EQ(e.LastDate, at(step.day));
    }
    EXPECT_EQ(RepetitionStore.size(), 1u);
    record(30); // a dropped entry is not found again: a new one is scheduled
    EXPECT_EQ(RepetitionStore.size(), 2u);
}

TEST_F(Repetitions, SettingsDecideWhetherAnythingIsRecorded) {
    record(40, false);
    EXPECT_TRUE(RepetitionStore.empty()) << "interrupted exercises are left alone by default";
    G.Settings.RepetitionsWhenInterrupted = true;
    record(40, false);
    EXPECT_EQ(RepetitionStore.size(), 1u);
    G.Settings.RepetitionsOn = false;
    // With repetitions on, this score would drop tek_5 and the next call would add tek_9.
    record(100);
    RecordRepetition(10, "tek_9", 41, 2, 2, true);
    EXPECT_EQ(RepetitionStore.size(), 1u);
    EXPECT_EQ(RepetitionStore[0].Name, "tek_5") << "nothing created, changed or removed";
    EXPECT_EQ(RepetitionStore[0].IntervalDays, 3);
}

TEST_F(Repetitions, EntriesAreMatchedByNameTypeAndPosition) {
    // Four calls make three entries: the last has the name, type and tab of the first and updates
    // it, although its exercise number is 9 and not 1.
    RecordRepetition(40, "tek_5", 40, 1, 1, true);
    RecordRepetition(40, "tek_5", 40, 2, 7, true); // another tab
    RecordRepetition(40, "tek_5", 41, 1, 1, true); // another type
    RecordRepetition(40, "tek_5", 40, 1, 9, true); // the exercise number is not compared
    EXPECT_EQ(RepetitionStore.size(), 3u);
    // Removal goes by the exercise number instead of the tab: 7 picks the second entry.
    RemoveRepetition("TEK_5", 40, 7);
    EXPECT_TRUE(RepetitionStore[1].Name.empty());
    RemoveRepetition("tek_5", 40, 99); // no such exercise number: nothing
    EXPECT_FALSE(RepetitionStore[0].Name.empty());
}

TEST_F(Repetitions, DueMeansTodayOrEarlierWhateverTheTime) {
    struct Case {
        double next;
        bool due;
    };
    // Only the day counts: 23:59 today is due although the clock stands at 14:00, and midnight
    // tomorrow is not.
    const Case cases[] = {
        {at(kToday, QTime(23, 59)), true},
        {at(kToday, QTime(0, 0)), true},
        {at(kToday.addDays(-40)), true},
        {at(kToday.addDays(1)), false},
    };
    for (const auto& c : cases) {
        RepetitionEntry e;
        e.Name = "tek_5";
        e.NextDate = c.next;
        EXPECT_EQ(IsDue(e), c.due) << DateText(c.next) << " " << TimeText(c.next);
    }
}

TEST_F(Repetitions, AnyRepetitionDueNeedsTheExerciseInTheResults) {
    RepetitionEntry e;
    e.Name = "tek_5";
    e.TypeCode = 40;
    e.NextDate = at(kToday.addDays(-1));
    RepetitionStore = {e};
    EXPECT_FALSE(AnyRepetitionDue()) << "no results record for it";
    TCW_Info record;
    // Spelled in capitals, unlike the entry's name, so the match must ignore case.
    record.Key = "TEK_5";
    record.Type = 41;
    ResultsStore.Results = {record};
    EXPECT_FALSE(AnyRepetitionDue()) << "another type";
    ResultsStore.Results[0].Type = 40;
    ResultsStore.Results[0].Slot = 77; // the slot is not compared
    EXPECT_TRUE(AnyRepetitionDue());
    RepetitionStore[0].NextDate = at(kToday.addDays(1));
    EXPECT_FALSE(AnyRepetitionDue());
}

TEST_F(Repetitions, SaveLeavesOutRemovedEntriesAndLoadReadsTheRest) {
    RecordRepetition(40, "tek_1", 40, 1, 1, true);
    RecordRepetition(40, "tek_2", 40, 1, 1, true);
    RecordRepetition(40, "tek_3", 40, 1, 1, true);
    RemoveRepetition("tek_2", 40, 1);
    SaveRepetitions();
    EXPECT_EQ(RepetitionStore.size(), 3u) << "the count in memory is unchanged until the next load";
    EXPECT_EQ(course.read("2/powt_lwa2_55").size(), 2 * 136u);
    const RepetitionsLoad load = LoadRepetitions();
    EXPECT_FALSE(load.damaged);
    ASSERT_EQ(RepetitionStore.size(), 2u);
    // Loading closes the gap: tek_3 moves from index 2 to 1, so an index taken before a save and
    // load may point to another entry.
    EXPECT_EQ(RepetitionStore[1].Name, "tek_3");
    ClearRepetitions();
    SaveRepetitions();
    EXPECT_EQ(course.read("2/powt_lwa2_55"), "");
}

TEST_F(Repetitions, ADamagedFileIsReadUpToItsLastWholeEntryAndKept) {
    RepetitionEntry e;
    e.Name = "tek_1";
    // Two whole entries and 50 bytes of a third, 322 bytes in all. The odd tail marks the file as
    // damaged, and the kept copy must include it.
    const std::string file =
        EncodeRepetitionEntry(e) + EncodeRepetitionEntry(e) + std::string(50, '\x7F');
    course.writeBytes("2/powt_lwa2_55", file);
    const RepetitionsLoad load = LoadRepetitions();
    EXPECT_TRUE(load.damaged);
    EXPECT_EQ(RepetitionStore.size(), 2u);
    EXPECT_EQ(course.read("2/powt_lwa2_55.damaged"), file);
}

TEST_F(Repetitions, TheTableNeverGrowsBeyond1000) {
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(RecordRepetition(40, "tek_" + std::to_string(i), 40, 1, 1, true));
    EXPECT_FALSE(RecordRepetition(40, "tek_new", 40, 1, 1, true)) << "full: not scheduled";
    EXPECT_EQ(RepetitionStore.size(), 1000u);
    EXPECT_TRUE(RecordRepetition(40, "tek_7", 40, 1, 1, true)) << "an existing entry still moves";
    // Below the limit a removed entry keeps its place and new ones go behind it. In a full table
    // it is taken out first, so the size stays 1000 and the new entry is the last.
    RemoveRepetition("tek_3", 40, 1);
    EXPECT_TRUE(RecordRepetition(40, "tek_new", 40, 1, 1, true)) << "a removed entry makes room";
    EXPECT_EQ(RepetitionStore.size(), 1000u);
    EXPECT_EQ(RepetitionStore.back().Name, "tek_new");

    // A foreign file with more entries than the table holds: the first 1000 are read.
    SaveRepetitions();
    std::string file = course.read("2/powt_lwa2_55");
    RepetitionEntry extra;
    extra.Name = "tek_extra";
    // The file now holds 1002 entries, so two are left out.
    file += EncodeRepetitionEntry(extra) + EncodeRepetitionEntry(extra);
    course.writeBytes("2/powt_lwa2_55", file);
    const RepetitionsLoad load = LoadRepetitions();
    EXPECT_EQ(RepetitionStore.size(), 1000u);
    EXPECT_EQ(load.leftOut, 2);
}
