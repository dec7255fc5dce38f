// Row colours that follow the selected row: the timeline paints the selected
// author's entries, the replies to that author and the entries of the person
// the selected entry answers; the message list paints the selected author's
// messages only.
#pragma once

#include "colors.h"
#include "directmessagedocument.h"
#include "timelinedocument.h"

// The window's own colours (system colours clWindow and clWindowText).
constexpr BgrColor windowColor = 0xFF000005;
constexpr BgrColor windowTextColor = 0xFF000008;

// The six list colours of the settings.
struct ListColors {
    BgrColor listStatusColor = 0;
    BgrColor listStatusTextColor = 0;
    BgrColor listReplyColor = 0;
    BgrColor listReplyTextColor = 0;
    BgrColor listReplyToColor = 0;
    BgrColor listReplyToTextColor = 0;
};

enum class RowColorKind {
    NoColor,   // leave the row as the list paints it
    Window,    // window background and text
    status,    // the selected author's own rows
    reply,     // replies to the selected author
    ReplyTo,   // rows of the person the selected row answers
};

struct RowColor {
    RowColorKind kind = RowColorKind::NoColor;
    BgrColor background = 0;   // meaningless with NoColor
    BgrColor text = 0;

    bool operator==(const RowColor &) const = default;
};

RowColor colorOfKind(RowColorKind kind, const ListColors &colors);

// hasSelection: the list has a selected row; selected: its record, null when
// it has none; painted: the record of the row being painted.
RowColorKind timelineRowColorKind(bool hasSelection, const TimelineEntry *selected, const TimelineEntry &painted);
RowColorKind messageRowColorKind(bool hasSelection, const DirectMessage *selected, const DirectMessage &painted);

// Either list's rule by the type of its rows, so that both list models colour
// their rows through one function.
inline RowColorKind rowColorKind(bool hasSelection, const TimelineEntry *selected, const TimelineEntry &painted)
{
    return timelineRowColorKind(hasSelection, selected, painted);
}
inline RowColorKind rowColorKind(bool hasSelection, const DirectMessage *selected, const DirectMessage &painted)
{
    return messageRowColorKind(hasSelection, selected, painted);
}
