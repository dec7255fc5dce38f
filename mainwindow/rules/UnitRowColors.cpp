/*
 * Decides how a list row is coloured relative to the selected row, and maps that kind to a
 * background and text colour. The timeline and message functions pick a kind. ColorOfKind turns
 * the kind into the settings' list colours or the fixed window colours.
 */
#include "UnitRowColors.h"

TRowColor ColorOfKind(TRowColorKind kind, const TListColors &colors)
{
    switch (kind) {
    case TRowColorKind::NoColor:
        return {kind, 0, 0};
    case TRowColorKind::Window:
        return {kind, WindowColor, WindowTextColor};
    case TRowColorKind::Status:
        return {kind, colors.ListStatusColor, colors.ListStatusTextColor};
    case TRowColorKind::Reply:
        return {kind, colors.ListReplyColor, colors.ListReplyTextColor};
    case TRowColorKind::ReplyTo:
        return {kind, colors.ListReplyToColor, colors.ListReplyToTextColor};
    }
    // This is reached only with a value outside the enum.
    return {TRowColorKind::NoColor, 0, 0};
}

TRowColorKind FriendRowColorKind(bool hasSelection, const TFriendItem *selected, const TFriendItem &painted)
{
    // With no selection, every row gets window colours. A selection without a record leaves the
    // row as the list paints it.
    if (!hasSelection)
        return TRowColorKind::Window;
    if (!selected)
        return TRowColorKind::NoColor;
    // The tests run in order: an entry by the selected author is Status even when its text also
    // begins with the reply mark.
    if (painted.AuthorId == selected->AuthorId)
        return TRowColorKind::Status;
    // A prefix test, like the reply mark: ">ab" also catches ">abc".
    if (painted.Memo.startsWith(QLatin1Char('>') + selected->AuthorId))
        return TRowColorKind::Reply;
    // ReplyTo marks the rows written by the person named in the selected entry's ToId.
    if (painted.AuthorId == selected->ToId)
        return TRowColorKind::ReplyTo;
    return TRowColorKind::Window;
}

TRowColorKind MessageRowColorKind(bool hasSelection, const TMessageItem *selected, const TMessageItem &painted)
{
    if (!hasSelection)
        return TRowColorKind::Window;
    if (!selected)
        return TRowColorKind::NoColor;
    if (painted.AuthorId == selected->AuthorId)
        return TRowColorKind::Status;
    return TRowColorKind::Window;
}
