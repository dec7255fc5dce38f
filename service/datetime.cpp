#include "datetime.h"

#include "textutil.h"

#include <cmath>

// ---------------------------------------------------------------------------
// Date-time values

namespace {

const QDate &epochDate()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

constexpr double MSecsPerDay = 86400000.0;

// Days and a time of day combine the way the runtime does: before the epoch
// the time of day still counts forward from midnight, so it is subtracted.
DateTime Combine(qint64 days, qint64 msecsOfDay)
{
    const double time = double(msecsOfDay) / MSecsPerDay;
    return days < 0 ? double(days) - time : double(days) + time;
}

} // namespace

DateTime dateTimeFromQDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0;
    const QDateTime local = dt.toLocalTime();
    return Combine(epochDate().daysTo(local.date()), local.time().msecsSinceStartOfDay());
}

QDateTime QDateTimeFromDateTime(DateTime value)
{
    // Beyond year 9999 either way the value names no date the program uses.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return {};
    const double whole = std::trunc(value);
    qint64 days = qint64(whole);
    qint64 msecs = qint64(std::llround(std::fabs(value - whole) * MSecsPerDay));
    if (msecs >= qint64(MSecsPerDay)) {
        msecs = 0;
        days += value < 0 ? -1 : 1;
    }
    return QDateTime(epochDate().addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

DateTime nowDateTime()
{
    return dateTimeFromQDateTime(QDateTime::currentDateTime());
}

DateTime parseDateTimeText(const QString &text)
{
    // 1-based position and length of each field; the characters between them
    // and everything after the seconds (a zone designator) are ignored.
    auto field = [&text](int pos, int len) {
        qint32 value = 0;
        if (!strToIntDef(text.mid(pos - 1, len), value))
            value = 0;
        return value;
    };
    const qint32 year = field(1, 4);
    const qint32 month = field(6, 2);
    const qint32 day = field(9, 2);
    const qint32 hour = field(12, 2);
    const qint32 minute = field(15, 2);
    const qint32 second = field(18, 2);

    if (year == 0)
        return nowDateTime();
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day) || hour < 0 || hour > 23
        || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ConvertError("Invalid argument to date encode");
    }
    const qint64 days = epochDate().daysTo(QDate(year, month, day));
    const qint64 msecs = (qint64(hour) * 3600 + minute * 60 + second) * 1000;
    return Combine(days, msecs);
}
