/*
 * Converts between calendar moments and day counts, and supplies the current time from a
 * replaceable source. Now asks g_source when one is set and the system clock otherwise, and Today
 * follows it, while TickMs runs on its own timer and ignores the source.
 */
#include "platform/clock.h"

#include <QElapsedTimer>
#include <cmath>

namespace {

std::function<QDateTime()> g_source;

const QDate kDayZero(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

} // namespace

double Now() {
    return DayCountOf(g_source ? g_source() : QDateTime::currentDateTime());
}

double Today() {
    return std::floor(Now());
}

void SetClockSource(std::function<QDateTime()> source) {
    g_source = std::move(source);
}

void FixClock(const QDateTime& moment) {
    SetClockSource([moment] { return moment; });
}

double DayCountOf(const QDateTime& moment) {
    return DayCountOf(TDateAndTime{moment.date(), moment.time()});
}

double DayCountOf(const TDateAndTime& moment) {
    const double days = static_cast<double>(kDayZero.daysTo(moment.Date));
    const double ms = moment.Time.msecsSinceStartOfDay();
    return days + ms / kMsPerDay;
}

QDateTime DateTimeOfDayCount(double days) {
    const TDateAndTime moment = DateAndTimeOfDayCount(days);
    return QDateTime(moment.Date, moment.Time);
}

TDateAndTime DateAndTimeOfDayCount(double days) {
    // Floor, not truncation, keeps the time of day positive before day zero: -0.25 splits into day
    // -1 and 0.75, which is 18:00 on 1899-12-29.
    const double whole = std::floor(days);
    // Round to the millisecond so that a value written and read back gives the same time.
    auto ms = static_cast<qint64>(std::llround((days - whole) * kMsPerDay));
    QDate date = kDayZero.addDays(static_cast<qint64>(whole));
    // Rounding can reach a full day, which QTime cannot hold, so 86400000 ms becomes midnight of
    // the next date.
    if (ms >= 86400000) {
        ms -= 86400000;
        date = date.addDays(1);
    }
    return {date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))};
}

std::string DateText(double days) {
    return DateAndTimeOfDayCount(days).Date.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

std::string TimeText(double days) {
    return DateAndTimeOfDayCount(days).Time.toString(QStringLiteral("hh-mm-ss")).toStdString();
}

std::int64_t TickMs() {
    // The timer starts on the first call, so only differences between two results carry meaning.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}
