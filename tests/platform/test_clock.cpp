/*
 * Checks the conversion between date-times and day counts, whose whole part is the number of days
 * since 1899-12-30 and whose fraction is the part of the day, and then the texts and the
 * replaceable clock built on it.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(Clock, DayCountsStartOn1899_12_30) {
    struct Case {
        QDateTime moment;
        double days;
    };
    // 6:00 is a quarter of a day and 18:00 three quarters. 1900 had no 29 February, so 1 March is
    // 2 + 31 + 28 = 61.
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 31), QTime(0, 0)), 1.0},
        {QDateTime(QDate(1900, 3, 1), QTime(0, 0)), 61.0},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), 36526.0},
        {QDateTime(QDate(2000, 1, 1), QTime(6, 0)), 36526.25},
        {QDateTime(QDate(2026, 12, 15), QTime(18, 0)), 46371.75},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DayCountOf(c.moment), c.days) << c.moment.toString().toStdString();
        EXPECT_EQ(DateTimeOfDayCount(c.days), c.moment);
    }
}

TEST(Clock, TextFormsUseDashesForDatesAndTimes) {
    const double moment = DayCountOf(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)));
    EXPECT_EQ(DateText(moment), "2026-03-07");
    EXPECT_EQ(TimeText(moment), "09-05-03");
    // A time a hair before midnight stays on its day.
    const double lateEvening = DayCountOf(QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59, 999)));
    EXPECT_EQ(DateText(lateEvening), "2026-03-07");
    EXPECT_EQ(TimeText(lateEvening), "23-59-59");
}

TEST(Clock, AFixedClockGivesItsMomentAndTodayDropsTheTime) {
    FixClock(QDateTime(QDate(2026, 12, 15), QTime(13, 30)));
    EXPECT_DOUBLE_EQ(Now(), 46371.5625);
    EXPECT_DOUBLE_EQ(Today(), 46371.0);
    // The clock source outlives the test, so it is put back or later tests would read the fixed
    // moment.
    SetClockSource({});
    EXPECT_GT(Now(), 46000.0); // the system clock again
}

TEST(Clock, TickCountGoesForward) {
    const auto first = TickMs();
    // Equal is allowed, since both calls may fall in one millisecond.
    EXPECT_GE(TickMs(), first);
}
