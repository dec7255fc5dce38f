// The tag chooser's items, "タグ追加", and the search over list rows.
#include "rulestestsupport.h"
#include "tagssearch.h"

#include <gtest/gtest.h>

// splitTagList splits on commas and on line breaks, treating CR LF as one break. It drops one
// trailing empty item ("a,b," gives a and b, while "," gives one empty item). Inner empty items
// are kept, including the one between a comma and a line break, and no item is trimmed.
TEST(Tags, SetTagList)
{
    const struct {
        QString tags;
        QStringList items;
    } cases[] = {
        {QStringLiteral("a,b,c"), {"a", "b", "c"}},
        {QStringLiteral("a,b,"), {"a", "b"}},
        {QString(), {}},
        {QStringLiteral(","), {""}},
        {QStringLiteral("a,,b"), {"a", "", "b"}},
        {QStringLiteral(" a , b "), {" a ", " b "}},
        {QStringLiteral("日記,写真"), {"日記", "写真"}},
        {QStringLiteral("a\r\nb,c\n"), {"a", "b", "c"}},
        {QStringLiteral("a,\r\nb"), {"a", "", "b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitTagList(c.tags), c.items) << c.tags.toStdString();
}

// appendTag adds "[tag]" straight after the text. It adds nothing when the tag is empty or when
// "[tag]" already appears anywhere in the text; "[ab]" does not contain "[a]", so "a" is still
// added.
TEST(Tags, AddTag)
{
    const struct {
        const char *name;
        QString input, tag, expected;
    } cases[] = {
        {"appended without a blank", QStringLiteral("hello"), QStringLiteral("日記"), QStringLiteral("hello[日記]")},
        {"empty tag does nothing", QStringLiteral("hello"), QString(), QStringLiteral("hello")},
        {"already present anywhere", QStringLiteral("[a] hello"), QStringLiteral("a"), QStringLiteral("[a] hello")},
        {"a longer tag is another tag", QStringLiteral("[ab]"), QStringLiteral("a"), QStringLiteral("[ab][a]")},
        {"empty input", QString(), QStringLiteral("a"), QStringLiteral("[a]")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(appendTag(c.input, c.tag), c.expected) << c.name;
    // A second append of the same tag finds "[t]" and leaves the text alone.
    EXPECT_EQ(appendTag(appendTag(QStringLiteral("x"), QStringLiteral("t")), QStringLiteral("t")), QStringLiteral("x[t]"));
}

// Only a to z are raised; Latin-1 letters, full-width letters and kana come back unchanged.
TEST(Search, AsciiUpper)
{
    EXPECT_EQ(asciiUpper(QStringLiteral("abcXYZ09 äöü ａｂｃ あ")), QStringLiteral("ABCXYZ09 äöü ａｂｃ あ"));
}

// findRow starts at the row after the selected one (down) or before it (up), never tests the
// selected row, and does not wrap, returning -1 when nothing matches. Each row is caption plus
// text joined with nothing between them. Without match case both sides are ASCII-uppercased:
// "carol" plus "Hello again" becomes "CAROLHELLO AGAIN", which contains "OLHEL". With match case
// "bHELLO" matches no row. An empty search or no selection (-1) finds nothing.
TEST(Search, FindRow)
{
    // Rows as caption + text.
    const QStringList captions = {"ALICE", "Bob", "carol", "DAVE", "日本"};
    const QStringList texts = {"first", "hello world", "Hello again", "bye", "テスト"};
    // Rows are read through this callback by index, so findRow never sees the lists themselves.
    const auto rowText = [&](int row) { return captions[row] + texts[row]; };
    const int count = int(captions.size());
    using D = SearchDirection;
    const struct {
        const char *name;
        int selected;
        SearchOptions options;
        int expected;
    } cases[] = {
        {"down finds the next match", 0, {"hello", D::down, false}, 1},
        {"down skips the selected row", 1, {"hello", D::down, false}, 2},
        {"match case", 0, {"Hello", D::down, true}, 2},
        {"without match case capitals match", 0, {"dave", D::down, false}, 3},
        {"up finds the row above", 3, {"hello", D::Up, false}, 2},
        {"up reaches row 0", 1, {"alice", D::Up, false}, 0},
        {"down from the second-to-last row reaches the last", 3, {"テスト", D::down, false}, 4},
        {"last row and down: nothing", 4, {"bob", D::down, false}, -1},
        {"row 0 and up: nothing", 0, {"bob", D::Up, false}, -1},
        {"no wrap-around", 2, {"alice", D::down, false}, -1},
        {"caption and text run together", 0, {"bobhello", D::down, false}, 1},
        {"across the boundary", 0, {"olhel", D::down, false}, 2},
        {"across the boundary, case kept", 0, {"bHELLO", D::down, true}, -1},
        {"empty search never matches", 0, {"", D::down, false}, -1},
        {"no selection", -1, {"bob", D::down, false}, -1},
        {"Japanese compared unchanged", 0, {"日本テ", D::down, false}, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findRow(count, c.selected, c.options, rowText), c.expected) << c.name;
}
