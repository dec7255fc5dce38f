// The link colouring of the entry text with many links, read back from the
// document's character formats, and the pointer's link lookup against the
// rule on the whole text.
#include "entrytextedit.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The link colour. Every marked fragment must have it, together with an underline.
const QColor navy(0, 0, 128);

// A text as the service sends it and the links it holds, as positions in the
// shown text (each line break one character).
struct Entry {
    // Each piece added through plain or link appends its raw text. shownLength counts it after
    // line-break normalisation, so "\r\n" adds one.
    explicit Entry(const QString &name) : name(name) {}

    QString name;
    QString text;
    QList<LinkRange> links;
    int shownLength = 0;

    Entry &plain(const QString &piece)
    {
        text += piece;
        shownLength += int(normalizeLineBreaks(piece).size());
        return *this;
    }
    // Records the link at the current shown position before appending. The length is the raw piece
    // size, which equals its shown size because no link piece holds a line break.
    Entry &link(const QString &piece)
    {
        links.append({shownLength, int(piece.size())});
        return plain(piece);
    }
};

// Coloured stretches; links that touch show as one.
QList<LinkRange> joined(const QList<LinkRange> &links)
{
    // Merges ranges that touch end to start. {0,10} followed by {10,5} becomes {0,15}, while
    // {0,10} followed by {11,5} stays as two ranges.
    QList<LinkRange> runs;
    for (const LinkRange &link : links) {
        if (!runs.isEmpty() && runs.last().start + runs.last().length == link.start)
            runs.last().length += link.length;
        else
            runs.append(link);
    }
    return runs;
}

// Every stretch of characters with a colour or an underline of its own, from
// the document's fragments; each of them must be the link format.
QList<LinkRange> markedRuns(const QTextDocument &document)
{
    // Walks every fragment of every block. A document can split one coloured stretch into several
    // fragments, and joining afterwards makes the result independent of that.
    QList<LinkRange> marked;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Fragments with neither an underline nor a foreground brush of their own count as
            // plain text and are skipped.
            if (!format.fontUnderline() && !format.hasProperty(QTextFormat::ForegroundBrush))
                continue;
            EXPECT_TRUE(format.fontUnderline() && format.foreground().color() == navy)
                << "odd format at " << fragment.position();
            marked.append({fragment.position(), fragment.length()});
        }
    }
    return joined(marked);
}

QString repeated(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

// Builds the stress texts. Each records its expected link ranges as it is built, so the
// expectations follow from the same pieces as the text.
QList<Entry> entries()
{
    QList<Entry> list;
    {
        Entry e(QStringLiteral("3,000 links apart by blanks"));
        for (int i = 0; i < 3000; ++i)
            e.link(QStringLiteral("http://example.jp/p/%1").arg(i)).plain(QStringLiteral(" "));
        list.append(e);
    }
    {
        Entry e(QStringLiteral("every character that ends a link"));
        const QStringList ends = {
            QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("+"), QStringLiteral("<"),
            QStringLiteral(">"), QStringLiteral("["), QStringLiteral("\\"), QStringLiteral("]"),
            QStringLiteral("^"), QStringLiteral("`"), QStringLiteral("{"), QStringLiteral("|"),
            QStringLiteral("}"), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\n"),
            QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\x7f"), QStringLiteral("。"),
            QString(QChar(0x00A0)), QString(QChar(0x3000)), QStringLiteral("😀"), QStringLiteral("é")};
        // 40 rounds over all 24 ending characters give 960 links. The query part of each link
        // holds characters that do not end a link.
        for (int round = 0; round < 40; ++round) {
            for (const QString &end : ends)
                e.link(QStringLiteral("https://a.jp/%1?q=%2&r=~!#$%*()-_.,:;=@/").arg(round).arg(end.size()))
                    .plain(end);
        }
        list.append(e);
    }
    {
        Entry e(QStringLiteral("links that run into each other are one"));
        // The whole piece is expected as one link. A second prefix inside a running link does not
        // start a new range, and the "|" ends the link.
        for (int i = 0; i < 500; ++i)
            e.link(QStringLiteral("http://a.jp/%1https://b.jp/%1http://").arg(i)).plain(QStringLiteral("|"));
        list.append(e);
    }
    {
        // The three cases here are 7 + 1017, 7 + 1013 + 4 and 8 + 1016 characters, each totalling
        // 1024. The last link starts right after the third one ends, so markedRuns sees the two as
        // one joined run.
        Entry e(QStringLiteral("a link is coloured up to 1024 characters"));
        // Cut in the middle of a run: the rest stays plain.
        e.link(QStringLiteral("http://") + repeated('a', 1017)).plain(repeated('a', 500) + QStringLiteral(" "));
        // Cut inside a second prefix, which then is no link either.
        e.link(QStringLiteral("http://") + repeated('b', 1013) + QStringLiteral("http"))
            .plain(QStringLiteral("://c.jp/ "));
        // Exactly 1024, and a link right behind it starts anew.
        e.link(QStringLiteral("https://") + repeated('d', 1016)).link(QStringLiteral("http://e.jp/"));
        e.plain(QStringLiteral(" 終わり"));
        list.append(e);
    }
    {
        Entry e(QStringLiteral("only lower-case whole prefixes start a link"));
        e.plain(QStringLiteral("HTTP://a.jp/ Http://b.jp/ http:/c.jp/ http//d.jp/ ttp://e.jp/ https:/f/ x"))
            .link(QStringLiteral("http://g.jp/"))
            .plain(QStringLiteral(" "))
            .link(QStringLiteral("http://"))
            .plain(QStringLiteral(" "))
            .link(QStringLiteral("https://"))
            .plain(QStringLiteral("\n"));
        list.append(e);
    }
    {
        // Each "\r\n" counts as one shown character. The link starts therefore advance by the
        // link's length plus one per line.
        Entry e(QStringLiteral("500 lines, each a link with CR LF"));
        for (int i = 0; i < 500; ++i)
            e.link(QStringLiteral("http://a.jp/%1").arg(i)).plain(QStringLiteral("\r\n"));
        list.append(e);
    }
    {
        Entry e(QStringLiteral("Japanese text around the links"));
        for (int i = 0; i < 300; ++i)
            e.plain(QStringLiteral("見て")).link(QStringLiteral("http://example.com/a")).plain(QStringLiteral("+b です"));
        list.append(e);
    }
    return list;
}

class LinkColouringTest : public ::testing::Test {
protected:
    void SetUp() override { edit.resize(520, 320); }

    EntryTextEdit edit;
};

} // namespace

// Checks three things on each text: the shown length, the pure rule's ranges on the shown text,
// and the colouring actually found in the document. The last is compared with joined ranges,
// because touching links colour as one run.
TEST_F(LinkColouringTest, ManyLinksGetTheRangesOfTheRules)
{
    for (const Entry &entry : entries()) {
        SCOPED_TRACE(entry.name.toStdString());
        ASSERT_FALSE(entry.links.isEmpty());
        edit.setDetailText(entry.text);
        const QString shown = edit.detailText();
        ASSERT_EQ(shown.size(), entry.shownLength);
        EXPECT_EQ(::highlightLinks(shown), entry.links);
        EXPECT_EQ(markedRuns(*edit.document()), joined(entry.links));
        // No selection stays behind.
        EXPECT_FALSE(edit.textCursor().hasSelection());
    }
}

// Running the colouring a second time over an already coloured document must leave the same runs.
TEST_F(LinkColouringTest, ColouringAgainKeepsTheRanges)
{
    const Entry entry = entries().first();
    edit.setDetailText(entry.text);
    edit.highlightLinks();
    EXPECT_EQ(markedRuns(*edit.document()), joined(entry.links));
}

// The pointer lookup on the widget must agree with the pure ::findLinkAt on the shown text at
// every position. The loop runs from -1 to two past the end, so out-of-range positions are
// compared too.
TEST_F(LinkColouringTest, PointerLookupIsTheRuleOnTheWholeText)
{
    const QString texts[] = {
        QStringLiteral("http://a.jp/x\nhttp://b.jp/y z\r\n\r\nxhttp://c.jp/ ftp://d.jp/"),
        QStringLiteral("見て http://example.com/a+b です\nend http://"),
        QStringLiteral("😀https://a.jp/😀http://b.jp/") + QString(QChar(0x2028)) + QStringLiteral("http://c.jp/"),
        QStringLiteral("http://") + repeated('a', 300) + QStringLiteral("\nhttp://b.jp/"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        edit.setDetailText(text);
        const QString shown = edit.detailText();
        for (int position = -1; position <= shown.size() + 1; ++position)
            EXPECT_EQ(edit.findLinkAt(position), ::findLinkAt(shown, position)) << "at " << position;
    }
}

TEST_F(LinkColouringTest, TheScrollBarShowsOnlyForTextBeyondThePane)
{
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    // 20,000 copies of a 25-character piece give 500,000 characters. Going short, long, short
    // checks that the scroll bar hides again after the long text.
    const QString longText = QStringLiteral("http://example.jp/p/0001 ").repeated(20000);
    const QString shortText = QStringLiteral("short http://a.jp/");
    for (const QString &text : {shortText, longText, shortText}) {
        edit.setDetailText(text);
        QApplication::processEvents();
        // The only texts used are shortText and one much longer text. Comparing sizes therefore
        // states that the bar shows only for the long one.
        EXPECT_EQ(edit.verticalScrollBar()->isVisible(), text.size() > shortText.size()) << text.size();
        EXPECT_EQ(edit.detailText(), text);
    }
}
