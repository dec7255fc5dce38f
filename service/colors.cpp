/*
 * Converts colour values to and from the settings file's colour texts through one table of
 * identifiers. identToColor scans the table by name without regard to case, colorToString scans it
 * by value and falls back to "$" plus eight upper-case hex digits, and stringToColor tries an
 * identifier first and then an integer text read by strToIntDef. stringToColor throws ConvertError
 * when the text is neither.
 */
#include "colors.h"

#include "textutil.h"

#include <array>

// ---------------------------------------------------------------------------
// Colour texts

namespace {

struct ColorIdent {
    const char *name;
    BgrColor value;
};

// Builds a system-colour value with the top byte set and the index in the low bits. For example,
// sys(5) gives 0xFF000005.
constexpr BgrColor sys(quint32 index)
{
    return 0xFF000000u | index;
}

// colorToString writes the name of the first entry whose value matches, so the order of the
// entries decides which name a value gets.
constexpr std::array<ColorIdent, 52> colorIdents{{
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", sys(0)},
    {"clBackground", sys(1)},
    {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)},
    {"clMenu", sys(4)},
    {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)},
    {"clMenuText", sys(7)},
    {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)},
    {"clActiveBorder", sys(10)},
    {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)},
    {"clHighlight", sys(13)},
    {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)},
    {"clBtnShadow", sys(16)},
    {"clGrayText", sys(17)},
    {"clBtnText", sys(18)},
    {"clInactiveCaptionText", sys(19)},
    {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)},
    {"cl3DLight", sys(22)},
    {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)},
    {"clHotLight", sys(26)},
    {"clGradientActiveCaption", sys(27)},
    {"clGradientInactiveCaption", sys(28)},
    {"clMenuHighlight", sys(29)},
    {"clMenuBar", sys(30)},
}};

} // namespace

bool identToColor(const QString &ident, BgrColor &color)
{
    for (const ColorIdent &entry : colorIdents) {
        // "CLRED" and "clred" both match clRed and give 0x000000FF; the first entry that matches
        // wins.
        if (ident.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            color = entry.value;
            return true;
        }
    }
    return false;
}

QString colorToString(BgrColor color)
{
    for (const ColorIdent &entry : colorIdents) {
        if (entry.value == color)
            return QString::fromLatin1(entry.name);
    }
    // A value with no name, such as 0x00123456, is padded to eight hex digits and comes out as
    // "$00123456".
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

BgrColor stringToColor(const QString &text)
{
    BgrColor color = 0;
    if (identToColor(text, color))
        return color;
    qint32 value = 0;
    // The signed result is cast through quint32, which keeps its bit pattern: "-1" gives
    // 0xFFFFFFFF.
    if (!strToIntDef(text, value))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return BgrColor(quint32(value));
}
