/*
 * Reads the friends timeline document into TFriends: ParseXml clears the list, the shared entry
 * reader fills each TFriendItem, RewriteMemo puts the memo into its list form, and only then is
 * the record appended.
 */
#include "UnitFriends.h"

#include "UnitEntryXml.h"

#include <QRegularExpression>

namespace {

// Only the first occurrence is replaced; a text without `from` stays as it is.
void ReplaceFirst(QString &text, QStringView from, QStringView to)
{
    const qsizetype at = text.indexOf(from);
    if (at >= 0)
        text.replace(at, from.size(), to.toString());
}

// The memo as the lists show it: the service's mark codes, the reply target
// in front, the tags behind.
void RewriteMemo(TFriendItem &item)
{
    ReplaceFirst(item.Memo, u"{@J|0}", u"○");
    ReplaceFirst(item.Memo, u"{@J|1}", u"×");
    if (!item.ToId.isEmpty())
        item.Memo = u'>' + item.ToId + u' ' + item.Memo;
    if (!item.Tag.isEmpty())
        item.Memo += u' ' + TFriends::FormatTags(item.Tag);
}

} // namespace

bool TFriends::ParseXml(const QByteArray &body)
{
    Clear();
    return EntryXml::ReadEntries<TFriendItem>(
        body, RewriteMemo, [this](const TFriendItem &item) { Add(item); });
}

// Commas and line breaks of any kind both separate tags, and empty pieces are dropped; "a,b\r\n,c"
// becomes "a\nb\r\n\nc", splits into "a", "b", "", "c" and gives "[a][b][c]".
QString TFriends::FormatTags(const QString &tags)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString text = tags;
    text.replace(u',', u'\n');
    QString result;
    for (const QString &line : text.split(lineBreak)) {
        if (!line.isEmpty())
            result += u'[' + line + u']';
    }
    return result;
}
