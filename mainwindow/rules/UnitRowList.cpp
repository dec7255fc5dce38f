/*
 * Helpers for the row lists: stripping line feeds from texts, and newest-first comparison by
 * Modified, shared by the timeline and message records through one template.
 */
#include "UnitRowList.h"

QString RemoveLineFeeds(const QString &text)
{
    // Most texts have no LF: hand back the shared text without a copy.
    if (!text.contains(QLatin1Char('\n')))
        return text;
    QString result = text;
    result.remove(QLatin1Char('\n'));
    return result;
}

namespace {
template <class TItem>
int CompareModifiedDesc(const TItem *a, const TItem *b)
{
    // A null record counts as time 0, so it orders after any record with a later time.
    const TDateTime ta = a ? a->Modified : 0;
    const TDateTime tb = b ? b->Modified : 0;
    if (ta > tb)
        return -1;
    if (ta < tb)
        return 1;
    return 0;
}
} // namespace

int CompareByModifiedDesc(const TFriendItem *a, const TFriendItem *b)
{
    return CompareModifiedDesc(a, b);
}

int CompareMessagesByModifiedDesc(const TMessageItem *a, const TMessageItem *b)
{
    return CompareModifiedDesc(a, b);
}
