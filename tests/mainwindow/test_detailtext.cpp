// The entry text of the detail pane: link colouring, the pointer over links,
// and the double click that opens a link.
#include "entrytextedit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Links are drawn in this colour, and isLink also requires an underline.
const QColor navy(0, 0, 128);

class DetailTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.resize(520, 320);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }

    // The format of the character at a 0-based index.
    QTextCharFormat formatAt(int index) const
    {
        // QTextCursor::charFormat gives the format of the character before the cursor, so the
        // character at index i is read at position i + 1.
        QTextCursor cursor(edit.document());
        cursor.setPosition(index + 1);
        return cursor.charFormat();
    }

    bool isLink(int index) const
    {
        const QTextCharFormat format = formatAt(index);
        return format.foreground().color() == navy && format.fontUnderline();
    }

    // The middle of the character at a 0-based index, in viewport coordinates.
    QPoint pointOf(int index) const
    {
        QTextCursor cursor(edit.document());
        cursor.setPosition(index);
        const QRect left = edit.cursorRect(cursor);
        cursor.setPosition(index + 1);
        const QRect right = edit.cursorRect(cursor);
        EXPECT_EQ(left.top(), right.top()) << "character " << index << " ends its line";
        return {(left.x() + right.x()) / 2, left.center().y()};
    }

    void moveTo(const QPoint &pos)
    {
        // The move carries no buttons and goes straight to the viewport, so hover handling has run
        // by the time sendEvent returns.
        QMouseEvent move(QEvent::MouseMove, pos, edit.viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &move);
    }

    Qt::CursorShape pointer() const { return edit.viewport()->cursor().shape(); }

    void doubleClick(const QPoint &pos)
    {
        // A full click comes first, then QTest's double click, then a release, which gives the
        // widget a complete double-click sequence.
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, pos);
    }

    EntryTextEdit edit;
};

} // namespace

TEST(normalizeLineBreaks, EveryBreakIsOneCharacter)
{
    // A CRLF pair, a lone CR and a lone LF each become one LF. So "d\r\n\r\ne" becomes "d\n\ne",
    // keeping both breaks.
    EXPECT_EQ(normalizeLineBreaks(QStringLiteral("a\r\nb\rc\nd\r\n\r\ne")), QStringLiteral("a\nb\nc\nd\n\ne"));
}

TEST_F(DetailTextTest, LinksAreNavyAndUnderlinedAndNothingElse)
{
    const QString longLink = QStringLiteral("http://example.com/") + QString(281, QLatin1Char('a'));
    struct Case {
        QString text;
        QStringList links;   // as they stand in the shown text
    };
    const Case cases[] = {
        {QStringLiteral("見て http://example.com/a+b です"), {QStringLiteral("http://example.com/a")}},
        {QStringLiteral("<http://a.jp/x>y"), {QStringLiteral("http://a.jp/x")}},
        {QStringLiteral("http://a.jp/x y"), {QStringLiteral("http://a.jp/x")}},
        {QStringLiteral("http://a.jp/xテスト"), {QStringLiteral("http://a.jp/x")}},
        {QStringLiteral("HTTP://example.com/ と https://s.jp/?q=1"), {QStringLiteral("https://s.jp/?q=1")}},
        {QStringLiteral("line\r\nhttp://a.jp/\rnext http://b.jp/"),
         {QStringLiteral("http://a.jp/"), QStringLiteral("http://b.jp/")}},
        {QStringLiteral("no link at all"), {}},
        {longLink + QStringLiteral(" end"), {longLink}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        edit.setDetailText(c.text);
        const QString shown = edit.detailText();
        EXPECT_EQ(shown, normalizeLineBreaks(c.text));
        // The expected mask marks each listed link. Each search starts after the previous match,
        // so a repeated text finds its next occurrence.
        QList<bool> expected(shown.size(), false);
        int from = 0;
        for (const QString &link : c.links) {
            const int start = int(shown.indexOf(link, from));
            ASSERT_GE(start, 0);
            for (int i = start; i < start + link.size(); ++i)
                expected[i] = true;
            from = start + int(link.size());
        }
        for (int i = 0; i < shown.size(); ++i) {
            // Line breaks are skipped, so only visible characters are checked.
            if (shown[i] == QLatin1Char('\n'))
                continue;
            EXPECT_EQ(isLink(i), expected[i]) << "at " << i;
        }
        // No selection stays behind; the caret is at the top.
        EXPECT_FALSE(edit.textCursor().hasSelection());
        // After every setDetailText the caret is at position 0 with nothing selected.
        EXPECT_EQ(edit.textCursor().position(), 0);
    }
}

TEST_F(DetailTextTest, NextTextStartsWithTheDefaultFormat)
{
    edit.setDetailText(QStringLiteral("ends with http://a.jp/"));
    edit.setDetailText(QStringLiteral("plain words"));
    // "plain words" has 11 characters, and none of them may keep the link format from the text
    // before it.
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(isLink(i) || formatAt(i).fontUnderline()) << "at " << i;
}

TEST_F(DetailTextTest, UndoCannotTakeBackTheShownTextOrItsColours)
{
    edit.setDetailText(QStringLiteral("first http://a.jp/"));
    edit.setDetailText(QStringLiteral("second http://b.jp/"));
    // An undo right after two texts leaves the second text and its link colour in place. The link
    // starts at index 7, after "second ".
    edit.undo();
    EXPECT_EQ(edit.detailText(), QStringLiteral("second http://b.jp/"));
    EXPECT_TRUE(isLink(7));
}

TEST_F(DetailTextTest, MarkupIsShownAsItStands)
{
    // Tags and entities stay as literal characters. Index 4 lies inside the bold tag pair, yet it
    // is neither bold nor an anchor.
    const QString text = QStringLiteral("<b>bold</b> &amp; <a href=\"http://a.jp/\">x</a>");
    edit.setDetailText(text);
    EXPECT_EQ(edit.toPlainText(), text);
    EXPECT_FALSE(formatAt(4).font().bold());
    EXPECT_FALSE(formatAt(4).isAnchor());
}

TEST_F(DetailTextTest, HandOverALinkArrowElsewhere)
{
    edit.setDetailText(QStringLiteral("see http://example.com/page now"));
    const int link = 4;
    // "see " puts the link at index 4. It is 23 characters long, so index 27 is the space after
    // it.
    const int blankAfter = link + 23;   // "http://example.com/page"
    EXPECT_EQ(edit.detailText()[blankAfter], QLatin1Char(' '));

    // The hand pointer shows over the link's first, middle and last characters, and the arrow
    // shows over the text before the link, over the space after it, and below the text.
    moveTo(pointOf(0));
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    moveTo(pointOf(link + 10));
    EXPECT_EQ(pointer(), Qt::PointingHandCursor);
    moveTo(pointOf(link));
    EXPECT_EQ(pointer(), Qt::PointingHandCursor);
    moveTo(pointOf(blankAfter - 1));
    EXPECT_EQ(pointer(), Qt::PointingHandCursor);
    moveTo(pointOf(blankAfter));
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    // Below the text there is no character.
    moveTo(QPoint(pointOf(link + 10).x(), edit.viewport()->height() - 2));
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
}

TEST_F(DetailTextTest, DoubleClickOpensTheLinkAndLeavesTheCaretAtItsStart)
{
    edit.setDetailText(QStringLiteral("see http://example.com/page now"));
    QSignalSpy open(&edit, &EntryTextEdit::openLink);

    // A single click does nothing special.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, pointOf(12));
    EXPECT_EQ(open.count(), 0);
    EXPECT_FALSE(edit.textCursor().hasSelection());

    doubleClick(pointOf(12));
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), QStringLiteral("http://example.com/page"));
    EXPECT_FALSE(edit.textCursor().hasSelection());
    // A double click on a link opens it without selecting a word and leaves the caret at the
    // link's start, index 4.
    EXPECT_EQ(edit.textCursor().position(), 4);
}

TEST_F(DetailTextTest, DoubleClickOnOrdinaryTextSelectsNothing)
{
    edit.setDetailText(QStringLiteral("ordinary words HTTP://example.com/ here"));
    QSignalSpy open(&edit, &EntryTextEdit::openLink);
    // "ordinary words " is 15 characters long, so index 20 lies inside the capital-prefixed text,
    // which is not a link.
    for (int index : {3, 20}) {   // a word; the capital prefix, no link
        SCOPED_TRACE(index);
        doubleClick(pointOf(index));
        EXPECT_FALSE(edit.textCursor().hasSelection());
    }
    EXPECT_EQ(open.count(), 0);
}

TEST_F(DetailTextTest, LongLinkOpensOnlyItsFirst256Characters)
{
    const QString link = QStringLiteral("http://example.com/") + QString(281, QLatin1Char('b'));
    // 19 characters of prefix plus 281 make a 300-character link, of which only the first 256 are
    // opened.
    ASSERT_EQ(link.size(), 300);
    edit.setDetailText(link);
    QSignalSpy open(&edit, &EntryTextEdit::openLink);
    doubleClick(pointOf(8));
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), link.left(256));
    EXPECT_EQ(edit.textCursor().position(), 0);
    EXPECT_FALSE(edit.textCursor().hasSelection());
}

TEST_F(DetailTextTest, PointerTestsFollowTheUsersEdits)
{
    edit.setDetailText(QStringLiteral("go http://a.jp/x"));
    QTextCursor cursor(edit.document());
    // The inserted text is 5 characters long and moves the link from index 3 to index 8. The
    // double click still opens it, so link positions follow the current document rather than the
    // text that was set.
    cursor.insertText(QStringLiteral("日本語で "));
    const int start = int(edit.detailText().indexOf(QStringLiteral("http")));
    ASSERT_EQ(start, 8);
    QSignalSpy open(&edit, &EntryTextEdit::openLink);
    doubleClick(pointOf(start + 9));
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), QStringLiteral("http://a.jp/x"));
    EXPECT_EQ(edit.textCursor().position(), start);
}

TEST_F(DetailTextTest, OnlyTheLeftDoubleClickOpens)
{
    edit.setDetailText(QStringLiteral("http://a.jp/x"));
    QSignalSpy open(&edit, &EntryTextEdit::openLink);
    const QPoint pos = pointOf(5);
    // Neither a right double click nor a single left click opens the link.
    QTest::mouseDClick(edit.viewport(), Qt::RightButton, {}, pos);
    QTest::mouseRelease(edit.viewport(), Qt::RightButton, {}, pos);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, pos);   // a single left click neither
    EXPECT_EQ(open.count(), 0);
}
