/*
 * Removes line feeds for the rows' second column and compares timeline entries and direct messages
 * newest first, with both comparisons sharing one template.
 */
#include "rowlist.h"

QString removeLineFeeds(const QString &text)
{
    // Most texts have no LF: hand back the shared text without a copy.
    if (!text.contains(QLatin1Char('\n')))
        return text;
    QString result = text;
    result.remove(QLatin1Char('\n'));
    return result;
}

namespace {
template <class Record>
int compareModifiedDesc(const Record *a, const Record *b)
{
    // A null record counts as time 0, so comparing an entry at time 5 with null gives -1, and two
    // nulls give 0.
    const DateTime ta = a ? a->modified : 0;
    const DateTime tb = b ? b->modified : 0;
    if (ta > tb)
        return -1;
    if (ta < tb)
        return 1;
    return 0;
}
} // namespace

int compareByModifiedDesc(const TimelineEntry *a, const TimelineEntry *b)
{
    return compareModifiedDesc(a, b);
}

int compareMessagesByModifiedDesc(const DirectMessage *a, const DirectMessage *b)
{
    return compareModifiedDesc(a, b);
}
