// Row colours that follow the selected row: the timeline paints the selected
// author's entries, the replies to that author and the entries of the person
// the selected entry answers; the message list paints the selected author's
// messages only.
#pragma once

#include "UnitFriends.h"
#include "UnitMessages.h"
#include "UnitUtil.h"

// The window's own colours (system colours clWindow and clWindowText).
constexpr TColor WindowColor = 0xFF000005;
constexpr TColor WindowTextColor = 0xFF000008;

// The six list colours of the settings.
struct TListColors {
    TColor ListStatusColor = 0;
    TColor ListStatusTextColor = 0;
    TColor ListReplyColor = 0;
    TColor ListReplyTextColor = 0;
    TColor ListReplyToColor = 0;
    TColor ListReplyToTextColor = 0;
};

enum class TRowColorKind {
    NoColor,   // leave the row as the list paints it
    Window,    // window background and text
    Status,    // the selected author's own rows
    Reply,     // replies to the selected author
    ReplyTo,   // rows of the person the selected row answers
};

struct TRowColor {
    TRowColorKind Kind = TRowColorKind::NoColor;
    TColor Background = 0;   // meaningless with NoColor
    TColor Text = 0;

    bool operator==(const TRowColor &) const = default;
};

TRowColor ColorOfKind(TRowColorKind kind, const TListColors &colors);

// hasSelection: the list has a selected row; selected: its record, null when
// it has none; painted: the record of the row being painted.
TRowColorKind FriendRowColorKind(bool hasSelection, const TFriendItem *selected, const TFriendItem &painted);
TRowColorKind MessageRowColorKind(bool hasSelection, const TMessageItem *selected, const TMessageItem &painted);
