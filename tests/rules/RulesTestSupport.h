// Small builders for records and a compact picture of a list, shared by the
// rule tests: a list reads as "n2* n1! a3@ a1", ids from the top with the
// mark (* unread, ! reply to me, @ own).
#pragma once

#include "UnitRowList.h"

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
inline TDateTime At(double minutes)
{
    return 45000.0 + minutes / 1440.0;
}

inline TFriendItem Entry(const QString &id, double minutes, const QString &authorId = QStringLiteral("bob"),
                         const QString &memo = QString())
{
    TFriendItem item;
    item.Id = id;
    item.Modified = At(minutes);
    item.AuthorId = authorId;
    item.AuthorName = authorId.toUpper();
    item.Memo = memo.isNull() ? QStringLiteral("text of ") + id : memo;
    return item;
}

inline TMessageItem Message(const QString &id, double minutes, const QString &authorId = QStringLiteral("bob"),
                            const QString &memo = QString())
{
    TMessageItem item;
    item.Id = id;
    item.Modified = At(minutes);
    item.AuthorId = authorId;
    item.AuthorName = authorId.toUpper();
    item.Memo = memo.isNull() ? QStringLiteral("text of ") + id : memo;
    return item;
}

inline const char *Mark(int state)
{
    switch (state) {
    case StateIndexUnread: return "*";
    case StateIndexReplyToMe: return "!";
    case StateIndexOwn: return "@";
    default: return "";
    }
}

template <class TRows>
QString Describe(const TRows &rows)
{
    QStringList parts;
    for (int row = 0; row < rows.Count(); ++row)
        parts << rows.Item(row).Id + QLatin1String(Mark(rows.State(row)));
    return parts.join(QLatin1Char(' '));
}

} // namespace rulestest
