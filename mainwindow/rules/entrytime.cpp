/*
 * Formats an entry time for the detail pane, taking the zone field out of the locale's long time
 * format.
 */
#include "entrytime.h"

#include <QDateTime>

QString longTimeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // Quote marks switch a quoted run on and off and are themselves kept, so a literal 't'
        // inside quotes survives. "HH:mm:ss t" becomes "HH:mm:ss ", and trimming drops the blank.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    return result.trimmed();
}

bool formatEntryDateTime(DateTime value, const QLocale &locale, QString &text)
{
    const QDateTime when = QDateTimeFromDateTime(value);
    if (!when.isValid() || when.date().year() < 1 || when.date().year() > 9999)
        return false;
    text = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(when.time(), longTimeFormatWithoutZone(locale));
    return true;
}
