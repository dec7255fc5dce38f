// The row colour rules as tables of (selected row, painted row) → colour.
#include "rulestestsupport.h"
#include "rowcolors.h"

#include <gtest/gtest.h>

using namespace rulestest;

namespace {

// Every row shares the id "x" and the time 1; the cases vary only the author, the memo and the
// reply target.
TimelineEntry row(const QString &authorId, const QString &memo, const QString &toId = QString())
{
    TimelineEntry item = entryOf("x", 1, authorId, memo);
    item.toId = toId;
    return item;
}

// The six values are three background and text pairs, in the order status, reply and ReplyTo, as
// ColourPairs checks. The text values 1, 2 and 3 differ, so a swapped pair would show.
const ListColors colors{0x0000FF, 0x000001, 0x00FF00, 0x000002, 0xFF0000, 0x000003};

} // namespace

// The cases fix a priority. With no selection every row paints Window, and with a selection but no
// record the result is NoColor. After that the same author gives status, a memo starting with ">"
// plus the selected author gives reply, and an author equal to the selected row's toId gives
// ReplyTo. Anything else paints Window.
TEST(RowColors, Timeline)
{
    const TimelineEntry selected = row("ab", "hello", "carol");
    const struct {
        const char *name;
        bool hasSelection;
        const TimelineEntry *selected;
        TimelineEntry painted;
        RowColorKind expected;
    } cases[] = {
        {"no selection paints window colours", false, nullptr, row("ab", "x"), RowColorKind::Window},
        {"selected row without record sets nothing", true, nullptr, row("ab", "x"), RowColorKind::NoColor},
        {"same author, the selected row included", true, &selected, selected, RowColorKind::status},
        {"same author wins over a reply", true, &selected, row("ab", ">ab me", "ab"), RowColorKind::status},
        {"reply to the selected author", true, &selected, row("dave", ">ab hi"), RowColorKind::reply},
        {"reply test is a prefix test", true, &selected, row("dave", ">abc hi"), RowColorKind::reply},
        {"reply wins over reply-to", true, &selected, row("carol", ">ab hi"), RowColorKind::reply},
        {"\">ab\" later in the text is no reply", true, &selected, row("dave", "re >ab"), RowColorKind::Window},
        {"the person the selected row answers", true, &selected, row("carol", "hi"), RowColorKind::ReplyTo},
        {"author ids are case-sensitive", true, &selected, row("AB", "hi"), RowColorKind::Window},
        {"someone else", true, &selected, row("dave", "hi"), RowColorKind::Window},
    };
    for (const auto &c : cases)
        EXPECT_EQ(timelineRowColorKind(c.hasSelection, c.selected, c.painted), c.expected) << c.name;
}

TEST(RowColors, TimelineWithoutReplyTarget)
{
    // A selected entry that answers nobody paints an author with an empty id
    // as its reply target; ordinary authors stay in window colours.
    const TimelineEntry selected = row("ab", "hello");
    // Here the selected toId is empty, and "dave" is not empty, so the ReplyTo rule does not match
    // and the row keeps window colours.
    EXPECT_EQ(timelineRowColorKind(true, &selected, row("dave", "hi")), RowColorKind::Window);
}

// Messages use the two selection cases and the same-author rule only. A memo starting with ">ab"
// gets no reply colour.
TEST(RowColors, Messages)
{
    const DirectMessage selected = Message("m", 1, "ab", "hello");
    const struct {
        const char *name;
        bool hasSelection;
        const DirectMessage *selected;
        DirectMessage painted;
        RowColorKind expected;
    } cases[] = {
        {"no selection paints window colours", false, nullptr, Message("a", 1, "ab"), RowColorKind::Window},
        {"selected row without record sets nothing", true, nullptr, Message("a", 1, "ab"), RowColorKind::NoColor},
        {"same author", true, &selected, Message("a", 2, "ab"), RowColorKind::status},
        {"replies are not coloured here", true, &selected, Message("a", 2, "dave", ">ab hi"), RowColorKind::Window},
        {"case-sensitive", true, &selected, Message("a", 2, "Ab"), RowColorKind::Window},
    };
    for (const auto &c : cases)
        EXPECT_EQ(messageRowColorKind(c.hasSelection, c.selected, c.painted), c.expected) << c.name;
}

// Window takes the fixed windowColor and windowTextColor rather than entries from the list.
// NoColor is compared by kind alone, since its colour values are not checked.
TEST(RowColors, ColourPairs)
{
    EXPECT_EQ(colorOfKind(RowColorKind::Window, colors), (RowColor{RowColorKind::Window, windowColor, windowTextColor}));
    EXPECT_EQ(colorOfKind(RowColorKind::status, colors), (RowColor{RowColorKind::status, 0x0000FF, 0x000001}));
    EXPECT_EQ(colorOfKind(RowColorKind::reply, colors), (RowColor{RowColorKind::reply, 0x00FF00, 0x000002}));
    EXPECT_EQ(colorOfKind(RowColorKind::ReplyTo, colors), (RowColor{RowColorKind::ReplyTo, 0xFF0000, 0x000003}));
    EXPECT_EQ(colorOfKind(RowColorKind::NoColor, colors).kind, RowColorKind::NoColor);
}
