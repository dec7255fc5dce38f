// Fonts and colours between their stored forms and Qt's.
#include "prefstestutil.h"
#include "guiutil.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// Sets only the four fields the tests vary; colour and charset stay as a default-constructed
// FontSpec has them.
FontSpec spec(const QString &name, int size, quint8 style = 0, quint8 pitch = 0)
{
    FontSpec spec;
    spec.name = name;
    spec.size = size;
    spec.style = style;
    spec.pitch = pitch;
    return spec;
}

} // namespace

TEST(GuiUtilFont, StyleBitsAndSizeBecomeQFontProperties)
{
    // Style bits 1, 2, 4 and 8 map to bold, italic, underline and strike-out, and pitch 2 maps to
    // fixed pitch.
    const QFont font = fontFromSpec(spec(QStringLiteral("IPAGothic"), 11, 1 | 2 | 4 | 8, 2));
    EXPECT_EQ(font.family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(font.pointSize(), 11);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_TRUE(font.fixedPitch());

    // Style 0 and pitch 0 give none of the four style flags.
    const QFont plain = fontFromSpec(spec(QStringLiteral("IPAGothic"), 9));
    EXPECT_FALSE(plain.bold() || plain.italic() || plain.underline() || plain.strikeOut());
}

TEST(GuiUtilFont, MissingWindowsFaceFallsBackToInstalledJapaneseFont)
{
    const QString msPGothic = QStringLiteral("ＭＳ Ｐゴシック");
    const QFont font = fontFromSpec(spec(msPGothic, 9));
    // The stored name stays, so that it goes back into the settings file as it was.
    EXPECT_EQ(font.family(), msPGothic);
    // QFontInfo reports the face actually resolved, which must be an installed IPA or CJK font,
    // while family() still returns the stored name.
    const QString used = QFontInfo(font).family();
    EXPECT_TRUE(used.contains(QStringLiteral("IPA")) || used.contains(QStringLiteral("CJK")))
        << used.toStdString();
    // The fallback goes through Qt's application-wide substitution table, and IPAPGothic must be
    // the first entry, compared case-insensitively.
    const QStringList substitutes = QFont::substitutes(msPGothic);
    ASSERT_FALSE(substitutes.isEmpty());
    EXPECT_EQ(substitutes.first().compare(QStringLiteral("IPAPGothic"), Qt::CaseInsensitive), 0);

    // Repeated use keeps one list of substitutes, not a growing one.
    fontFromSpec(spec(msPGothic, 10));
    // The table persists across calls and tests, so an entry appended a second time would make the
    // lists differ.
    EXPECT_EQ(QFont::substitutes(msPGothic), substitutes);
}

TEST(GuiUtilFont, RoundTripKeepsColourCharsetAndEveryStoredField)
{
    // Colour and charset are set on every base below because a QFont cannot hold them, so the
    // round trip shows that specFromFont copies them from its second argument.
    const struct {
        const char *name;
        int size;
        quint8 style;
        quint8 pitch;
    } cases[] = {
        {"ＭＳ Ｐゴシック", 9, 0, 0},
        {"ＭＳ ゴシック", 12, 1, 2},
        {"IPAGothic", 14, 2 | 8, 1},
        {"IPAPGothic", 8, 4, 0},
    };
    for (const auto &c : cases) {
        FontSpec base = spec(QString::fromUtf8(c.name), c.size, c.style, c.pitch);
        base.color = 0x000000FF;
        base.charset = 1;
        // Every field of the spec rebuilt from the QFont must compare equal to the original,
        // including the full-width names.
        EXPECT_EQ(specFromFont(fontFromSpec(base), base), base) << c.name;
    }
}

TEST(GuiUtilFont, SpecFromFontTakesTheChosenFontAndKeepsWhatQFontLacks)
{
    // Name, size, style and pitch come from the chosen QFont, while colour and the charset 128 of
    // defaultValue() pass through from the base unchanged.
    FontSpec base = FontSpec::defaultValue();
    base.color = 0x00123456;
    QFont chosen(QStringLiteral("IPAGothic"), 16);
    chosen.setBold(true);
    chosen.setFixedPitch(true);
    const FontSpec spec = specFromFont(chosen, base);
    EXPECT_EQ(spec.name, QStringLiteral("IPAGothic"));
    EXPECT_EQ(spec.size, 16);
    // Bold alone gives style 1 and fixed pitch gives pitch 2, the reverse of the mapping that
    // fontFromSpec applies.
    EXPECT_EQ(spec.style, 1);
    EXPECT_EQ(spec.pitch, 2);
    EXPECT_EQ(spec.color, 0x00123456u);
    EXPECT_EQ(spec.charset, 128);
}

TEST(GuiUtilFont, CaptionIsNameBlankPointsPt)
{
    // The default spec is the name ＭＳ Ｐゴシック at size 9, written as the name, one space, the point
    // size, then Pt.
    EXPECT_EQ(fontCaption(FontSpec::defaultValue()), QStringLiteral("ＭＳ Ｐゴシック 9Pt"));
    EXPECT_EQ(fontCaption(spec(QStringLiteral("IPAGothic"), 12)), QStringLiteral("IPAGothic 12Pt"));
}

TEST(GuiUtilColor, RgbValuesAreBlueGreenRed)
{
    const struct {
        BgrColor value;
        QColor color;
    } cases[] = {
        {0x00000000, QColor(0, 0, 0)},
        {0x000000FF, QColor(255, 0, 0)},       // clRed
        {0x0000FF00, QColor(0, 255, 0)},       // clLime
        {0x00FF0000, QColor(0, 0, 255)},       // clBlue
        {0x00E8FFE8, QColor(0xE8, 0xFF, 0xE8)},
        {0x00FEF4E9, QColor(0xE9, 0xF4, 0xFE)},
        {0x00000080, QColor(0x80, 0, 0)},      // clMaroon
    };
    // Each case is checked in both directions; for example, 0x00FEF4E9 has E9 in the low byte and
    // becomes QColor(0xE9, 0xF4, 0xFE), which must convert back to the same value.
    for (const auto &c : cases) {
        EXPECT_EQ(QColorFromColor(c.value), c.color) << std::hex << c.value;
        EXPECT_EQ(colorFromQColor(c.color), c.value) << std::hex << c.value;
    }
}

TEST(GuiUtilColor, SystemColoursComeFromThePalette)
{
    // Values whose top byte is 0xFF are palette indices; expectations are read from the running
    // palette, so the test holds under any theme, and an unmapped index falls back to the Active
    // Window colour.
    const QPalette palette = QApplication::palette();
    const struct {
        BgrColor value;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } cases[] = {
        {0xFF000005, QPalette::Active, QPalette::Base},            // clWindow
        {0xFF000008, QPalette::Active, QPalette::Text},            // clWindowText
        {0xFF00000F, QPalette::Active, QPalette::Button},          // clBtnFace
        {0xFF000012, QPalette::Active, QPalette::ButtonText},      // clBtnText
        {0xFF00000D, QPalette::Active, QPalette::Highlight},       // clHighlight
        {0xFF00000E, QPalette::Active, QPalette::HighlightedText}, // clHighlightText
        {0xFF000011, QPalette::Disabled, QPalette::Text},          // clGrayText
        {0xFF000018, QPalette::Active, QPalette::ToolTipBase},     // clInfoBk
        {0xFF000017, QPalette::Active, QPalette::ToolTipText},     // clInfoText
        {0xFF0000FF, QPalette::Active, QPalette::Window},          // unknown index
    };
    for (const auto &c : cases)
        EXPECT_EQ(QColorFromColor(c.value), palette.color(c.group, c.role)) << std::hex << c.value;
}

TEST(GuiUtilColor, NoneAndDefault)
{
    // Two values outside both the RGB and the palette ranges: 0x1FFFFFFF gives a fully transparent
    // colour and 0x20000000 an invalid QColor, and the reverse conversions return exactly these
    // values.
    EXPECT_EQ(QColorFromColor(0x1FFFFFFF).alpha(), 0);  // clNone: paints nothing
    EXPECT_FALSE(QColorFromColor(0x20000000).isValid()); // clDefault: the caller's own
    EXPECT_EQ(colorFromQColor(QColor()), 0x20000000u);
    EXPECT_EQ(colorFromQColor(QColor(Qt::transparent)), 0x1FFFFFFFu);
}

// Row tints are the user's, and often light; with a dark desktop theme the
// palette's text is light too. Text that follows the palette then turns dark
// on a light tint; a colour the user chose stays as chosen.
TEST(GuiUtilColor, RowTextStaysReadableWithADarkPalette)
{
    // The palette is application-wide, so it is saved here and restored at the end; EXPECT
    // failures do not return early, so the restore still runs.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    QApplication::setPalette(dark);

    const QColor lightTint(0xE8, 0xFF, 0xE8);   // the default $00E8FFE8
    const QColor darkTint(0x20, 0x30, 0x20);
    const struct {
        const char *label;
        BgrColor text;
        QColor background;
        QColor expected;
    } rows[] = {
        {"clBlack as set", 0x000000, lightTint, Qt::black},
        {"a chosen colour is kept even if faint", 0xE0E0E0, lightTint, QColor(0xE0, 0xE0, 0xE0)},
        {"clWindowText on a light tint", 0xFF000008, lightTint, Qt::black},
        {"clWindowText on a dark tint", 0xFF000008, darkTint, QColor(230, 230, 230)},
        {"clDefault on a light tint", 0x20000000, lightTint, Qt::black},
    };
    // Fixed RGB text comes back as given whatever the background; palette text and clDefault
    // become black on the light tint but keep the palette's light text on the dark tint.
    for (const auto &row : rows)
        EXPECT_EQ(readableRowText(row.text, row.background), row.expected) << row.label;
    QApplication::setPalette(saved);
}
