#include "timelinedocument.h"

#include "entryxml.h"

#include <QRegularExpression>

namespace {

void replaceFirst(QString &text, QStringView from, QStringView to)
{
    const qsizetype at = text.indexOf(from);
    if (at >= 0)
        text.replace(at, from.size(), to.toString());
}

// The memo as the lists show it: the service's mark codes, the reply target
// in front, the tags behind.
void rewriteMemo(TimelineEntry &item)
{
    replaceFirst(item.memo, u"{@J|0}", u"○");
    replaceFirst(item.memo, u"{@J|1}", u"×");
    if (!item.toId.isEmpty())
        item.memo = u'>' + item.toId + u' ' + item.memo;
    if (!item.tag.isEmpty())
        item.memo += u' ' + TimelineDocument::FormatTags(item.tag);
}

} // namespace

bool TimelineDocument::parseXml(const QByteArray &body)
{
    clear();
    return entryXml::readEntries<TimelineEntry>(
        body, rewriteMemo, [this](const TimelineEntry &item) { add(item); });
}

QString TimelineDocument::FormatTags(const QString &tags)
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
