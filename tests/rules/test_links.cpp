// Links in the detail text: the character table, colouring and the link
// under the pointer.
#include "rulestestsupport.h"
#include "links.h"

#include <gtest/gtest.h>

// The expected answer for each code from 0x21 to 0x7E is computed from the same list of ranges and
// compared with isLinkChar; the second loop feeds sample codes outside that span, every one of
// which must be rejected.
TEST(Links, LinkCharacterTable)
{
    QString expected;
    for (int code = 0x21; code <= 0x7E; ++code) {
        const bool inRanges = code == 0x21 || (code >= 0x23 && code <= 0x26) || (code >= 0x28 && code <= 0x2A)
                              || (code >= 0x2C && code <= 0x3B) || code == 0x3D || (code >= 0x3F && code <= 0x5A)
                              || code == 0x5F || (code >= 0x61 && code <= 0x7A) || code == 0x7E;
        EXPECT_EQ(isLinkChar(QChar(code)), inRanges) << code;
    }
    for (char16_t code : {0x00, 0x09, 0x0A, 0x20, 0x7F, 0x80, 0xFF, 0x3042, 0xFF21})
        EXPECT_FALSE(isLinkChar(QChar(code))) << int(code);
}

TEST(Links, HighlightLinks)
{
    // long300 is the 19-character prefix plus 281 letters, 300 characters in all. long1100 is 1100
    // characters long, so the blank appended after it sits at index 1100 and the next link starts
    // at 1101.
    const QString long300 = QStringLiteral("http://example.org/") + QString(281, QLatin1Char('a'));
    const QString long1100 = QStringLiteral("http://example.org/") + QString(1081, QLatin1Char('b'));
    const struct {
        const char *name;
        QString text;
        QList<LinkRange> expected;
    } cases[] = {
        {"empty text", QString(), {}},
        {"no link", QStringLiteral("hello http:/ world"), {}},
        {"plain link", QStringLiteral("see http://a.jp/x?y=1&z=2#f now"), {{4, 23}}},
        {"https", QStringLiteral("https://a.jp"), {{0, 12}}},
        {"ends before a plus sign", QStringLiteral("http://a.jp/a+b"), {{0, 13}}},
        {"ends before a blank", QStringLiteral("http://a.jp b"), {{0, 11}}},
        {"ends before >", QStringLiteral("http://a.jp>b"), {{0, 11}}},
        {"ends before a Japanese character", QStringLiteral("http://a.jp日本"), {{0, 11}}},
        {"capital prefix is no link", QStringLiteral("HTTP://a.jp Http://b.jp"), {}},
        {"two links", QStringLiteral("http://a.jp http://b.jp"), {{0, 11}, {12, 11}}},
        {"links run together are one", QStringLiteral("http://a.jphttp://b.jp"), {{0, 22}}},
        {"the bare prefix is a link", QStringLiteral("x http://"), {{2, 7}}},
        {"300 characters coloured whole", long300, {{0, 300}}},
        {"1024 at most, then the rest starts no new link", long1100 + QStringLiteral(" http://c.jp"),
         {{0, 1024}, {1101, 11}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(highlightLinks(c.text), c.expected) << c.name;
}

// The position is counted from 1, while the returned start is counted from 0: position 4 lands on
// index 3, the first prefix's h, and gives start 3. The hit reaches back to the nearest prefix on
// the left and forward to the end of the run of link characters. So position 25 returns the whole
// doubled run from 19, while position 35 (index 34) returns only the second prefix at 31. Position
// 0 and any position past the end give an empty hit.
TEST(Links, FindLinkAt)
{
    const QString text = QStringLiteral("go http://a.jp/x+y http://b.jp/http://c.jp 日本");
    //                                   0123456789012345678901234567890123456789012345
    const QString long300 = QStringLiteral("http://example.org/") + QString(281, QLatin1Char('a'));
    const struct {
        const char *name;
        QString text;
        int position;
        LinkHit expected;
    } cases[] = {
        {"empty text", QString(), 1, {}},
        {"before any link", text, 1, {}},
        {"on the h of the prefix", text, 4, {3, QStringLiteral("http://a.jp/x")}},
        {"inside the link", text, 12, {3, QStringLiteral("http://a.jp/x")}},
        {"last character", text, 16, {3, QStringLiteral("http://a.jp/x")}},
        {"on the plus sign", text, 17, {}},
        {"after the plus sign, no prefix to the left", text, 18, {}},
        {"on the blank after a link", text, 19, {}},
        {"first part of a doubled link", text, 25, {19, QStringLiteral("http://b.jp/http://c.jp")}},
        {"second prefix is the nearest", text, 35, {31, QStringLiteral("http://c.jp")}},
        {"Japanese character", text, 44, {}},
        {"position 0", text, 0, {}},
        {"past the end", text, int(text.size()) + 1, {}},
        {"a long link opens only 256 characters", long300, 290, {0, long300.left(256)}},
        {"capital prefix", QStringLiteral("HTTP://a.jp"), 5, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findLinkAt(c.text, c.position), c.expected) << c.name;
}

TEST(Links, OnlyWebAddressesAreOpened)
{
    EXPECT_TRUE(isOpenableUrl(QStringLiteral("http://timelog.jp/?bob")));
    EXPECT_TRUE(isOpenableUrl(QStringLiteral("https://a.jp")));
    EXPECT_TRUE(isOpenableUrl(QStringLiteral("HTTP://a.jp")));
    for (const char *url : {"", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b", "ftp://a.jp",
                            " http://a.jp", "httpx://a.jp", "/usr/bin/xterm"})
        EXPECT_FALSE(isOpenableUrl(QString::fromLatin1(url))) << url;
}
