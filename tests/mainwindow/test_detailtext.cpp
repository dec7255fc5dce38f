// The entry text of the detail pane: link colouring, the pointer over links,
// and the double click that opens a link.
#include "UnitDetailText.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

const QColor Navy(0, 0, 128);

class DetailTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Edit.resize(520, 320);
        Edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit));
    }

    // The format of the character at a 0-based index.
    QTextCharFormat FormatAt(int index) const
    {
        QTextCursor cursor(Edit.document());
        cursor.setPosition(index + 1);
        return cursor.charFormat();
    }

    bool IsLink(int index) const
    {
        const QTextCharFormat format = FormatAt(index);
        return format.foreground().color() == Navy && format.fontUnderline();
    }

    // The middle of the character at a 0-based index, in viewport coordinates.
    QPoint PointOf(int index) const
    {
        QTextCursor cursor(Edit.document());
        cursor.setPosition(index);
        const QRect left = Edit.cursorRect(cursor);
        cursor.setPosition(index + 1);
        const QRect right = Edit.cursorRect(cursor);
        EXPECT_EQ(left.top(), right.top()) << "character " << index << " ends its line";
        return {(left.x() + right.x()) / 2, left.center().y()};
    }

    void MoveTo(const QPoint &pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, Edit.viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Edit.viewport(), &move);
    }

    Qt::CursorShape Pointer() const { return Edit.viewport()->cursor().shape(); }

    void DoubleClick(const QPoint &pos)
    {
        QTest::mouseClick(Edit.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(Edit.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(Edit.viewport(), Qt::LeftButton, {}, pos);
    }

    TDetailTextEdit Edit;
};

} // namespace

TEST(NormalizeLineBreaks, EveryBreakIsOneCharacter)
{
    EXPECT_EQ(NormalizeLineBreaks(QStringLiteral("a\r\nb\rc\nd\r\n\r\ne")), QStringLiteral("a\nb\nc\nd\n\ne"));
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
        Edit.SetDetailText(c.text);
        const QString shown = Edit.DetailText();
        EXPECT_EQ(shown, NormalizeLineBreaks(c.text));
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
            if (shown[i] == QLatin1Char('\n'))
                continue;
            EXPECT_EQ(IsLink(i), expected[i]) << "at " << i;
        }
        // The selection stays on the last coloured link.
        const QTextCursor caret = Edit.textCursor();
        if (c.links.isEmpty()) {
            EXPECT_FALSE(caret.hasSelection());
        } else {
            EXPECT_EQ(caret.selectedText(), c.links.last());
        }
    }
}

TEST_F(DetailTextTest, NextTextStartsWithTheDefaultFormat)
{
    Edit.SetDetailText(QStringLiteral("ends with http://a.jp/"));
    Edit.SetDetailText(QStringLiteral("plain words"));
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(IsLink(i) || FormatAt(i).fontUnderline()) << "at " << i;
}

TEST_F(DetailTextTest, UndoCannotTakeBackTheShownTextOrItsColours)
{
    Edit.SetDetailText(QStringLiteral("first http://a.jp/"));
    Edit.SetDetailText(QStringLiteral("second http://b.jp/"));
    Edit.undo();
    EXPECT_EQ(Edit.DetailText(), QStringLiteral("second http://b.jp/"));
    EXPECT_TRUE(IsLink(7));
}

TEST_F(DetailTextTest, MarkupIsShownAsItStands)
{
    const QString text = QStringLiteral("<b>bold</b> &amp; <a href=\"http://a.jp/\">x</a>");
    Edit.SetDetailText(text);
    EXPECT_EQ(Edit.toPlainText(), text);
    EXPECT_FALSE(FormatAt(4).font().bold());
    EXPECT_FALSE(FormatAt(4).isAnchor());
}

TEST_F(DetailTextTest, HandOverALinkArrowElsewhere)
{
    Edit.SetDetailText(QStringLiteral("see http://example.com/page now"));
    const int link = 4;
    const int blankAfter = link + 23;   // "http://example.com/page"
    EXPECT_EQ(Edit.DetailText()[blankAfter], QLatin1Char(' '));

    MoveTo(PointOf(0));
    EXPECT_EQ(Pointer(), Qt::ArrowCursor);
    MoveTo(PointOf(link + 10));
    EXPECT_EQ(Pointer(), Qt::PointingHandCursor);
    MoveTo(PointOf(link));
    EXPECT_EQ(Pointer(), Qt::PointingHandCursor);
    MoveTo(PointOf(blankAfter - 1));
    EXPECT_EQ(Pointer(), Qt::PointingHandCursor);
    MoveTo(PointOf(blankAfter));
    EXPECT_EQ(Pointer(), Qt::ArrowCursor);
    // Below the text there is no character.
    MoveTo(QPoint(PointOf(link + 10).x(), Edit.viewport()->height() - 2));
    EXPECT_EQ(Pointer(), Qt::ArrowCursor);
}

TEST_F(DetailTextTest, DoubleClickOpensTheLinkAndLeavesTheCaretAtItsStart)
{
    Edit.SetDetailText(QStringLiteral("see http://example.com/page now"));
    QSignalSpy open(&Edit, &TDetailTextEdit::OpenLink);

    // A single click does nothing special.
    QTest::mouseClick(Edit.viewport(), Qt::LeftButton, {}, PointOf(12));
    EXPECT_EQ(open.count(), 0);
    EXPECT_FALSE(Edit.textCursor().hasSelection());

    DoubleClick(PointOf(12));
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), QStringLiteral("http://example.com/page"));
    EXPECT_FALSE(Edit.textCursor().hasSelection());
    EXPECT_EQ(Edit.textCursor().position(), 4);
}

TEST_F(DetailTextTest, DoubleClickOnOrdinaryTextSelectsNothing)
{
    Edit.SetDetailText(QStringLiteral("ordinary words HTTP://example.com/ here"));
    QSignalSpy open(&Edit, &TDetailTextEdit::OpenLink);
    for (int index : {3, 20}) {   // a word; the capital prefix, no link
        SCOPED_TRACE(index);
        DoubleClick(PointOf(index));
        EXPECT_FALSE(Edit.textCursor().hasSelection());
    }
    EXPECT_EQ(open.count(), 0);
}

TEST_F(DetailTextTest, LongLinkOpensOnlyItsFirst256Characters)
{
    const QString link = QStringLiteral("http://example.com/") + QString(281, QLatin1Char('b'));
    ASSERT_EQ(link.size(), 300);
    Edit.SetDetailText(link);
    QSignalSpy open(&Edit, &TDetailTextEdit::OpenLink);
    DoubleClick(PointOf(8));
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), link.left(256));
    EXPECT_EQ(Edit.textCursor().position(), 0);
    EXPECT_FALSE(Edit.textCursor().hasSelection());
}

TEST_F(DetailTextTest, PointerTestsFollowTheUsersEdits)
{
    Edit.SetDetailText(QStringLiteral("go http://a.jp/x"));
    QTextCursor cursor(Edit.document());
    cursor.insertText(QStringLiteral("日本語で "));
    const int start = int(Edit.DetailText().indexOf(QStringLiteral("http")));
    ASSERT_EQ(start, 8);
    QSignalSpy open(&Edit, &TDetailTextEdit::OpenLink);
    DoubleClick(PointOf(start + 9));
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), QStringLiteral("http://a.jp/x"));
    EXPECT_EQ(Edit.textCursor().position(), start);
}

TEST_F(DetailTextTest, OnlyTheLeftDoubleClickOpens)
{
    Edit.SetDetailText(QStringLiteral("http://a.jp/x"));
    QSignalSpy open(&Edit, &TDetailTextEdit::OpenLink);
    const QPoint pos = PointOf(5);
    QTest::mouseDClick(Edit.viewport(), Qt::RightButton, {}, pos);
    QTest::mouseRelease(Edit.viewport(), Qt::RightButton, {}, pos);
    EXPECT_FALSE(Edit.RichEditTextMouseDown(Qt::LeftButton, false, pos));
    EXPECT_EQ(open.count(), 0);
}
