// The row colour rules as tables of (selected row, painted row) → colour.
#include "RulesTestSupport.h"
#include "UnitRowColors.h"

#include <gtest/gtest.h>

using namespace rulestest;

namespace {

TFriendItem Row(const QString &authorId, const QString &memo, const QString &toId = QString())
{
    TFriendItem item = Entry("x", 1, authorId, memo);
    item.ToId = toId;
    return item;
}

const TListColors Colors{0x0000FF, 0x000001, 0x00FF00, 0x000002, 0xFF0000, 0x000003};

} // namespace

TEST(RowColors, Timeline)
{
    const TFriendItem selected = Row("ab", "hello", "carol");
    const struct {
        const char *Name;
        bool HasSelection;
        const TFriendItem *Selected;
        TFriendItem Painted;
        TRowColorKind Expected;
    } cases[] = {
        {"no selection paints window colours", false, nullptr, Row("ab", "x"), TRowColorKind::Window},
        {"selected row without record sets nothing", true, nullptr, Row("ab", "x"), TRowColorKind::NoColor},
        {"same author, the selected row included", true, &selected, selected, TRowColorKind::Status},
        {"same author wins over a reply", true, &selected, Row("ab", ">ab me", "ab"), TRowColorKind::Status},
        {"reply to the selected author", true, &selected, Row("dave", ">ab hi"), TRowColorKind::Reply},
        {"reply test is a prefix test", true, &selected, Row("dave", ">abc hi"), TRowColorKind::Reply},
        {"reply wins over reply-to", true, &selected, Row("carol", ">ab hi"), TRowColorKind::Reply},
        {"\">ab\" later in the text is no reply", true, &selected, Row("dave", "re >ab"), TRowColorKind::Window},
        {"the person the selected row answers", true, &selected, Row("carol", "hi"), TRowColorKind::ReplyTo},
        {"author ids are case-sensitive", true, &selected, Row("AB", "hi"), TRowColorKind::Window},
        {"someone else", true, &selected, Row("dave", "hi"), TRowColorKind::Window},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FriendRowColorKind(c.HasSelection, c.Selected, c.Painted), c.Expected) << c.Name;
}

TEST(RowColors, TimelineWithoutReplyTarget)
{
    // A selected entry that answers nobody paints an author with an empty id
    // as its reply target; ordinary authors stay in window colours.
    const TFriendItem selected = Row("ab", "hello");
    EXPECT_EQ(FriendRowColorKind(true, &selected, Row("dave", "hi")), TRowColorKind::Window);
}

TEST(RowColors, Messages)
{
    const TMessageItem selected = Message("m", 1, "ab", "hello");
    const struct {
        const char *Name;
        bool HasSelection;
        const TMessageItem *Selected;
        TMessageItem Painted;
        TRowColorKind Expected;
    } cases[] = {
        {"no selection paints window colours", false, nullptr, Message("a", 1, "ab"), TRowColorKind::Window},
        {"selected row without record sets nothing", true, nullptr, Message("a", 1, "ab"), TRowColorKind::NoColor},
        {"same author", true, &selected, Message("a", 2, "ab"), TRowColorKind::Status},
        {"replies are not coloured here", true, &selected, Message("a", 2, "dave", ">ab hi"), TRowColorKind::Window},
        {"case-sensitive", true, &selected, Message("a", 2, "Ab"), TRowColorKind::Window},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageRowColorKind(c.HasSelection, c.Selected, c.Painted), c.Expected) << c.Name;
}

TEST(RowColors, ColourPairs)
{
    EXPECT_EQ(ColorOfKind(TRowColorKind::Window, Colors), (TRowColor{TRowColorKind::Window, WindowColor, WindowTextColor}));
    EXPECT_EQ(ColorOfKind(TRowColorKind::Status, Colors), (TRowColor{TRowColorKind::Status, 0x0000FF, 0x000001}));
    EXPECT_EQ(ColorOfKind(TRowColorKind::Reply, Colors), (TRowColor{TRowColorKind::Reply, 0x00FF00, 0x000002}));
    EXPECT_EQ(ColorOfKind(TRowColorKind::ReplyTo, Colors), (TRowColor{TRowColorKind::ReplyTo, 0xFF0000, 0x000003}));
    EXPECT_EQ(ColorOfKind(TRowColorKind::NoColor, Colors).Kind, TRowColorKind::NoColor);
}
