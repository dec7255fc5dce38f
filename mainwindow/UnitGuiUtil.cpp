/*
 * Converts the stored font and colour forms to Qt's and back. A TFontSpec keeps its style as bit
 * flags and its pitch as a small code, which FontFromSpec and SpecFromFont map to and from QFont
 * flags. A TColor is either a packed RGB value, one of two special markers, or a system colour
 * whose low bits index a table of palette roles, read from the application palette at conversion
 * time. Before a font is built, a face that is not installed gets process-wide substitutions
 * registered, once per name.
 */
#include "UnitGuiUtil.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QSet>

namespace {

// Style bits add up: a Style of 5 is bold plus underline.
enum : quint8 { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };
enum : quint8 { PitchDefault = 0, PitchVariable = 1, PitchFixed = 2 };

// A top byte of 0xFF marks a system colour; the low 24 bits are the table index.
constexpr TColor SystemColorBase = 0xFF000000u;
constexpr TColor clNone = 0x1FFFFFFFu;
// clNone and clDefault have other top bytes, so they never collide with the system colour test.
constexpr TColor clDefault = 0x20000000u;

// The settings file names Windows faces; these are the installed Japanese
// fonts that stand in for them, best first.
const QStringList &JapaneseGothicFallbacks()
{
    static const QStringList fallbacks = {
        QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
        QStringLiteral("TakaoPGothic")};
    return fallbacks;
}

const QStringList &JapaneseFixedFallbacks()
{
    static const QStringList fallbacks = {
        QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
        QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic"),
        QStringLiteral("TakaoGothic")};
    return fallbacks;
}

bool LooksFixedPitch(const QString &family)
{
    // "ＭＳ ゴシック" and "MS Gothic" are the fixed-pitch faces; the "P" ones
    // are proportional.
    static const QStringList fixedFaces = {
        QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
        QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho")};
    // Case-insensitive; any other name, including an unknown one, gets the proportional list.
    return fixedFaces.contains(family, Qt::CaseInsensitive);
}

// A face that is not installed gets the Japanese fallbacks as substitutes,
// once per name, so that Japanese text never renders as boxes.
void EnsureSubstitution(const QString &family)
{
    // Function-local static that lives for the process: a name is looked at only once, whether or
    // not it was installed at that time.
    static QSet<QString> done;
    if (family.isEmpty() || done.contains(family))
        return;
    done.insert(family);
    if (QFontDatabase::hasFamily(family))
        return;
    // Substitutions are global to QFont, so every later font of this family uses them.
    QFont::insertSubstitutions(family, LooksFixedPitch(family) ? JapaneseFixedFallbacks()
                                                               : JapaneseGothicFallbacks());
}

struct TSystemRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Windows' system colour indexes, matched to the palette role that plays the
// same part in a Qt window.
bool SystemColorRole(quint32 index, TSystemRole &role)
{
    using P = QPalette;
    // There is no entry for index 25; it and any index above 30 fall to the default chosen by the
    // caller.
    static const struct {
        quint32 Index;
        TSystemRole Role;
    } table[] = {
        {0, {P::Active, P::Button}},                // clScrollBar
        {1, {P::Active, P::Dark}},                  // clBackground (desktop)
        {2, {P::Active, P::Highlight}},             // clActiveCaption
        {3, {P::Inactive, P::Mid}},                 // clInactiveCaption
        {4, {P::Active, P::Window}},                // clMenu
        {5, {P::Active, P::Base}},                  // clWindow
        {6, {P::Active, P::Shadow}},                // clWindowFrame
        {7, {P::Active, P::WindowText}},            // clMenuText
        {8, {P::Active, P::Text}},                  // clWindowText
        {9, {P::Active, P::HighlightedText}},       // clCaptionText
        {10, {P::Active, P::Window}},               // clActiveBorder
        {11, {P::Inactive, P::Window}},             // clInactiveBorder
        {12, {P::Active, P::Dark}},                 // clAppWorkSpace
        {13, {P::Active, P::Highlight}},            // clHighlight
        {14, {P::Active, P::HighlightedText}},      // clHighlightText
        {15, {P::Active, P::Button}},               // clBtnFace
        {16, {P::Active, P::Dark}},                 // clBtnShadow
        {17, {P::Disabled, P::Text}},               // clGrayText
        {18, {P::Active, P::ButtonText}},           // clBtnText
        {19, {P::Inactive, P::WindowText}},         // clInactiveCaptionText
        {20, {P::Active, P::Light}},                // clBtnHighlight
        {21, {P::Active, P::Shadow}},               // cl3DDkShadow
        {22, {P::Active, P::Midlight}},             // cl3DLight
        {23, {P::Active, P::ToolTipText}},          // clInfoText
        {24, {P::Active, P::ToolTipBase}},          // clInfoBk
        {26, {P::Active, P::Link}},                 // clHotLight
        {27, {P::Active, P::Highlight}},            // clGradientActiveCaption
        {28, {P::Inactive, P::Mid}},                // clGradientInactiveCaption
        {29, {P::Active, P::Highlight}},            // clMenuHighlight
        {30, {P::Active, P::Window}},               // clMenuBar
    };
    for (const auto &entry : table) {
        if (entry.Index == index) {
            role = entry.Role;
            return true;
        }
    }
    return false;
}

} // namespace

QFont FontFromSpec(const TFontSpec &spec)
{
    // Registered before the family is set, so even the first font with this name finds its
    // fallbacks.
    EnsureSubstitution(spec.Name);
    QFont font;
    // An empty name or a size of zero or less leaves QFont's default family or size in place.
    if (!spec.Name.isEmpty())
        font.setFamily(spec.Name);
    if (spec.Size > 0)
        font.setPointSize(spec.Size);
    // Each bit maps to one flag; bits above 8 are ignored.
    font.setBold(spec.Style & StyleBold);
    font.setItalic(spec.Style & StyleItalic);
    font.setUnderline(spec.Style & StyleUnderline);
    font.setStrikeOut(spec.Style & StyleStrikeOut);
    // Only the two known pitch codes change the font; PitchDefault and any other value keep
    // QFont's own choice.
    if (spec.Pitch == PitchFixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    } else if (spec.Pitch == PitchVariable) {
        font.setFixedPitch(false);
    }
    return font;
}

TFontSpec SpecFromFont(const QFont &font, const TFontSpec &base)
{
    // Starting from base keeps every field that is not set below.
    TFontSpec spec = base;
    spec.Name = font.family();
    // pointSize is -1 for a pixel-sized font; when neither size is positive, the size from base is
    // kept.
    if (font.pointSize() > 0)
        spec.Size = font.pointSize();
    else if (font.pointSizeF() > 0)
        spec.Size = qRound(font.pointSizeF());
    quint8 style = 0;
    if (font.bold())
        style |= StyleBold;
    if (font.italic())
        style |= StyleItalic;
    if (font.underline())
        style |= StyleUnderline;
    if (font.strikeOut())
        style |= StyleStrikeOut;
    // The style is rebuilt from the font's flags alone, so any style bits in base are dropped.
    spec.Style = style;
    // A non-fixed font only clears a fixed base to PitchDefault; a PitchVariable base stays as it
    // was.
    if (font.fixedPitch())
        spec.Pitch = PitchFixed;
    else if (base.Pitch == PitchFixed)
        spec.Pitch = PitchDefault;
    return spec;
}

QColor QColorFromColor(TColor color)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    if (color == clDefault)
        return QColor(); // invalid: the caller keeps its own default
    if ((color & 0xFF000000u) == SystemColorBase) {
        TSystemRole role{};
        // An index missing from the table reads as the active window background.
        if (!SystemColorRole(color & 0x00FFFFFFu, role))
            role = {QPalette::Active, QPalette::Window};
        return QGuiApplication::palette().color(role.Group, role.Role);
    }
    // Red sits in the low byte and blue in bits 16 to 23: 0x0000FF is pure red and 0xFF0000 pure
    // blue. Any other top byte is ignored.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor ColorFromQColor(const QColor &color)
{
    // Invalid becomes clDefault and fully transparent becomes clNone; everything else is stored as
    // plain RGB without its alpha, so a system colour read earlier comes back as its current RGB,
    // not as its index.
    if (!color.isValid())
        return clDefault;
    if (color.alpha() == 0)
        return clNone;
    const QColor rgb = color.toRgb();
    return TColor(rgb.red()) | (TColor(rgb.green()) << 8) | (TColor(rgb.blue()) << 16);
}

QString FontCaption(const TFontSpec &spec)
{
    // A spec named Sans of size 12 gives "Sans 12Pt".
    return spec.Name + QLatin1Char(' ') + QString::number(spec.Size) + QStringLiteral("Pt");
}
