// The entry time as the detail pane shows it.
#pragma once

#include "datetime.h"

#include <QLocale>
#include <QString>

// The locale's long time format without its time-zone field: an entry time
// is a wall-clock time and carries no zone.
QString longTimeFormatWithoutZone(const QLocale &locale);

// The locale's short date, one blank and its long time; the time is left
// out when it is exactly midnight. False when the value names no date
// between the years 1 and 9999 (the label is then hidden).
bool formatEntryDateTime(DateTime value, const QLocale &locale, QString &text);
