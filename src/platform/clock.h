#pragma once
// Dates are stored as a double: whole days since 1899-12-30, the time of day as the
// fraction. ResultsStore.Results records and repetitions keep them in this form, and write them as
// text as "yyyy-mm-dd" and "hh-nn-ss" (hours, minutes and seconds joined by "-").
//
// "Now" comes from one injectable clock, so that tests can fix the date.

#include <QDateTime>
#include <cstdint>
#include <functional>
#include <string>

// The current local date and time as a day count.
double Now();
// The current date alone (the whole part of Now()).
double Today();

// Makes Now() return what the function gives (tests); an empty function restores the
// system clock.
void SetClockSource(std::function<QDateTime()> source);
// Makes Now() return this fixed local date and time (tests).
void FixClock(const QDateTime& moment);

double DayCountOf(const QDateTime& moment);
QDateTime DateTimeOfDayCount(double days);
// A wall-clock date and time as they are, without a time zone: a QDateTime in local time
// looks at the zone's file each time it is made, which the server would do for every result.
struct TDateAndTime {
    QDate Date;
    QTime Time;
};
double DayCountOf(const TDateAndTime& moment);
TDateAndTime DateAndTimeOfDayCount(double days);

// "yyyy-mm-dd" of the date part.
std::string DateText(double days);
// "hh-nn-ss" of the time part.
std::string TimeText(double days);

// A monotonic millisecond count for pauses and time limits.
std::int64_t TickMs();
