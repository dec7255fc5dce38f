/*
 * Tests the two time-formatting helpers: the long time pattern for a locale with any zone part
 * left out, and formatEntryDateTime, which turns a day-count date-time into short date plus long
 * time text. formatEntryDateTime reports through its return value whether it wrote anything at
 * all.
 */
#include "entrytime.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>

TEST(EntryTime, LongTimeFormatLeavesTheZoneOut)
{
    const struct {
        const char *locale;
        const char *format;
    } cases[] = {
        {"C", "HH:mm:ss"},
        {"en_US", "h:mm:ss AP"},
        {"ja_JP", "H時mm分ss秒"},
        {"de_DE", "HH:mm:ss"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(longTimeFormatWithoutZone(QLocale(QString::fromLatin1(c.locale))), QString::fromUtf8(c.format))
            << c.locale;
}

TEST(EntryTime, ShortDateAndLongTimeWithoutTheTimeAtMidnight)
{
    const QLocale ja(QStringLiteral("ja_JP"));
    const QLocale us(QStringLiteral("en_US"));
    auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return dateTimeFromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
    };
    // Each case gives the value, the locale, whether formatting succeeds and the expected text. At
    // exactly midnight only the date is written, while one second later the time is written too.
    // Value 0 is 1899/12/30. The value one whole day after the start of 9999/12/31 is refused, and
    // so are a large negative value, 1e9, NaN and infinity.
    const struct {
        DateTime value;
        const QLocale &locale;
        bool formatted;
        const char *text;
    } cases[] = {
        {at(2024, 3, 5, 9, 7, 3), ja, true, "2024/03/05 9時07分03秒"},
        {at(2024, 3, 5, 21, 7, 3), us, true, "3/5/24 9:07:03 PM"},
        {at(2024, 3, 5, 0, 0, 0), ja, true, "2024/03/05"},
        {at(2024, 3, 5, 0, 0, 1), ja, true, "2024/03/05 0時00分01秒"},
        {0, ja, true, "1899/12/30"},
        {at(9999, 12, 31, 23, 59, 59), ja, true, "9999/12/31 23時59分59秒"},
        {at(9999, 12, 31, 0, 0, 0) + 1, ja, false, ""},
        {-700000, ja, false, ""},
        {1.0e9, ja, false, ""},
        {std::numeric_limits<double>::quiet_NaN(), ja, false, ""},
        {std::numeric_limits<double>::infinity(), ja, false, ""},
    };
    for (const auto &c : cases) {
        // The text starts as a sentinel and is compared only when formatting succeeds; after a
        // failure its content is not checked.
        QString text = QStringLiteral("unchanged");
        EXPECT_EQ(formatEntryDateTime(c.value, c.locale, text), c.formatted) << c.value;
        if (c.formatted) {
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.value;
        }
    }
}
