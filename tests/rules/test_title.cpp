// The window title and the byte limits of the tray texts.
#include "rulestestsupport.h"
#include "windowtitle.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

// With the flag set, the name and " - " go in front of the base title, even when the name is
// empty.
TEST(WindowTitle, Rule)
{
    EXPECT_EQ(mainWindowTitle(false, QStringLiteral("bob")), QStringLiteral("Wrenlet Ver0.61"));
    EXPECT_EQ(mainWindowTitle(true, QStringLiteral("bob")), QStringLiteral("bob - Wrenlet Ver0.61"));
    EXPECT_EQ(mainWindowTitle(true, QString()), QStringLiteral(" - Wrenlet Ver0.61"));
}

// cutToAnsiBytes keeps the longest prefix whose CP932 encoding fits in max bytes and never cuts a
// character in half. Forty kana at two bytes each against 63 keep 31 characters (62 bytes), and
// "a" plus 31 kana fills exactly 63. Half-width katakana take one byte each, so 63 of them fit.
// After 62 'x' the emoji does not fit in the one byte left and is dropped whole.
TEST(WindowTitle, CutToAnsiBytes)
{
    const QString ascii70(70, QLatin1Char('x'));
    const QString kana40(40, QChar(0x3042));   // two bytes each
    const struct {
        const char *name;
        QString text;
        int max;
        QString expected;
    } cases[] = {
        {"short text stays", QStringLiteral("Wrenlet Ver0.61"), 63, QStringLiteral("Wrenlet Ver0.61")},
        {"ASCII cut at 63", ascii70, 63, ascii70.left(63)},
        {"double-byte characters never halved", kana40, 63, kana40.left(31)},
        {"exact fit", kana40, 62, kana40.left(31)},
        {"mixed", QStringLiteral("a") + kana40, 63, QStringLiteral("a") + kana40.left(31)},
        {"half-width katakana is one byte", QString(70, QChar(0xFF71)), 63, QString(63, QChar(0xFF71))},
        {"a surrogate pair is never split", QString(62, QLatin1Char('x')) + QStringLiteral("😀"), 63,
         QString(62, QLatin1Char('x'))},
        {"CR LF count two", QStringLiteral("ab\r\ncd"), 4, QStringLiteral("ab\r\n")},
        {"nothing fits", QStringLiteral("abc"), 0, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutToAnsiBytes(c.text, c.max), c.expected) << c.name;

    // The cut text always fits when encoded.
    QStringEncoder encoder("CP932");
    ASSERT_TRUE(encoder.isValid());
    const QString notice = QStringLiteral("山田 : こんにちは http://a.jp ①髙\r\n").repeated(20);
    for (int max : {63, 255}) {
        const QString cut = cutToAnsiBytes(notice, max);
        const QByteArray bytes = encoder.encode(cut);
        EXPECT_LE(bytes.size(), max);
        EXPECT_GT(bytes.size(), max - 2);
    }
}
