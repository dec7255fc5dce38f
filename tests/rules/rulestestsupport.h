// Small builders for records and a compact picture of a list, shared by the
// rule tests: a list reads as "n2* n1! a3@ a1", ids from the top with the
// mark (* unread, ! reply to me, @ own).
#pragma once

#include "rowlist.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace rulestest {

// Minutes after a fixed day, as a date-time.
inline DateTime at(double minutes)
{
    return 45000.0 + minutes / 1440.0;
}

inline TimelineEntry entryOf(const QString &id, double minutes, const QString &authorId = QStringLiteral("bob"),
                         const QString &memo = QString())
{
    TimelineEntry item;
    item.id = id;
    item.modified = at(minutes);
    item.authorId = authorId;
    item.authorName = authorId.toUpper();
    item.memo = memo.isNull() ? QStringLiteral("text of ") + id : memo;
    return item;
}

inline DirectMessage Message(const QString &id, double minutes, const QString &authorId = QStringLiteral("bob"),
                            const QString &memo = QString())
{
    DirectMessage item;
    item.id = id;
    item.modified = at(minutes);
    item.authorId = authorId;
    item.authorName = authorId.toUpper();
    item.memo = memo.isNull() ? QStringLiteral("text of ") + id : memo;
    return item;
}

inline const char *mark(int state)
{
    switch (state) {
    case StateIndexUnread: return "*";
    case StateIndexReplyToMe: return "!";
    case StateIndexOwn: return "@";
    default: return "";
    }
}

template <class Rows>
QString describe(const Rows &rows)
{
    QStringList parts;
    for (int row = 0; row < rows.count(); ++row)
        parts << rows.item(row).id + QLatin1String(mark(rows.state(row)));
    return parts.join(QLatin1Char(' '));
}

} // namespace rulestest
