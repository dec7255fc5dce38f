#include "rowcolors.h"

RowColor colorOfKind(RowColorKind kind, const ListColors &colors)
{
    switch (kind) {
    case RowColorKind::NoColor:
        return {kind, 0, 0};
    case RowColorKind::Window:
        return {kind, windowColor, windowTextColor};
    case RowColorKind::status:
        return {kind, colors.listStatusColor, colors.listStatusTextColor};
    case RowColorKind::reply:
        return {kind, colors.listReplyColor, colors.listReplyTextColor};
    case RowColorKind::ReplyTo:
        return {kind, colors.listReplyToColor, colors.listReplyToTextColor};
    }
    return {RowColorKind::NoColor, 0, 0};
}

namespace {

// What both lists share: no selection paints every row in the window's
// colours, a selected row without record leaves them alone, and the selected
// author's own rows stand out.
template <class Record>
RowColorKind authorColorKind(bool hasSelection, const Record *selected, const Record &painted)
{
    if (!hasSelection)
        return RowColorKind::Window;
    if (!selected)
        return RowColorKind::NoColor;
    if (painted.authorId == selected->authorId)
        return RowColorKind::status;
    return RowColorKind::Window;
}

} // namespace

RowColorKind timelineRowColorKind(bool hasSelection, const TimelineEntry *selected, const TimelineEntry &painted)
{
    const RowColorKind own = authorColorKind(hasSelection, selected, painted);
    if (own != RowColorKind::Window || !selected)
        return own;
    // A prefix test, like the reply mark: ">ab" also catches ">abc".
    if (painted.memo.startsWith(QLatin1Char('>') + selected->authorId))
        return RowColorKind::reply;
    if (painted.authorId == selected->toId)
        return RowColorKind::ReplyTo;
    return RowColorKind::Window;
}

RowColorKind messageRowColorKind(bool hasSelection, const DirectMessage *selected, const DirectMessage &painted)
{
    return authorColorKind(hasSelection, selected, painted);
}
