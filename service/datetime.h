// Date-time values as the program keeps them, and the service's time texts.
#pragma once

#include <QDateTime>
#include <QString>

// Date-time as a count of days since 1899-12-30 (local wall clock);
// 0 means no time seen yet.
using DateTime = double;
DateTime dateTimeFromQDateTime(const QDateTime &dt);
QDateTime QDateTimeFromDateTime(DateTime value);
DateTime nowDateTime();

// Fixed-position reading of the service's time texts; a year of 0 gives now.
// Throws ConvertError (textutil.h) when the fields form no valid date and time.
DateTime parseDateTimeText(const QString &text);
