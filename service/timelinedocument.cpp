#include "timelinedocument.h"

#include "entryxml.h"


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
    // Commas and line breaks (CR LF, CR, LF) part the tags; empty ones go.
    QString result;
    result.reserve(tags.size() + 2);
    qsizetype start = 0;
    const qsizetype size = tags.size();
    for (qsizetype at = 0; at <= size; ++at) {
        const bool separator = at == size || tags[at] == u',' || tags[at] == u'\r' || tags[at] == u'\n';
        if (!separator)
            continue;
        if (at > start) {
            result += u'[';
            result += QStringView(tags).mid(start, at - start);
            result += u']';
        }
        start = at + 1;
    }
    return result;
}
