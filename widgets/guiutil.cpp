/*
 * Converts between the stored font and colour forms and Qt's. Stored colours are 32-bit BGR
 * values, with the clNone and clDefault sentinels checked first. After them come system colours,
 * whose high byte is 0xFF and whose low bits index systemColorRole's table into the application
 * palette. Fonts map style bits and a pitch hint onto QFont, and fontFromSpec registers Japanese
 * substitutes for a missing face before setting the family. readableRowText builds on
 * QColorFromColor to keep palette-driven text legible on a row background.
 */
#include "guiutil.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QSet>

namespace {

enum : quint8 { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };
enum : quint8 { PitchDefault = 0, PitchVariable = 1, PitchFixed = 2 };

// A stored value whose high byte equals this is a system colour; the two sentinels below have
// other high bytes, so they never match it.
constexpr BgrColor systemColorBase = 0xFF000000u;
constexpr BgrColor clNone = 0x1FFFFFFFu;
constexpr BgrColor clDefault = 0x20000000u;

// The settings file names Windows faces; these are the installed Japanese
// fonts that stand in for them, best first.
const QStringList &japaneseGothicFallbacks()
{
    static const QStringList fallbacks = {
        QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
        QStringLiteral("TakaoPGothic")};
    return fallbacks;
}

const QStringList &japaneseFixedFallbacks()
{
    static const QStringList fallbacks = {
        QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
        QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic"),
        QStringLiteral("TakaoGothic")};
    return fallbacks;
}

bool looksFixedPitch(const QString &family)
{
    // "ＭＳ ゴシック" and "MS Gothic" are the fixed-pitch faces; the "P" ones
    // are proportional.
    static const QStringList fixedFaces = {
        QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
        QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho")};
    return fixedFaces.contains(family, Qt::CaseInsensitive);
}

// A face that is not installed gets the Japanese fallbacks as substitutes,
// once per name, so that Japanese text never renders as boxes.
void ensureSubstitution(const QString &family)
{
    // Every name seen is remembered, installed or not, so the font database is asked once per
    // family; an empty name is skipped.
    static QSet<QString> done;
    if (family.isEmpty() || done.contains(family))
        return;
    done.insert(family);
    if (QFontDatabase::hasFamily(family))
        return;
    QFont::insertSubstitutions(family, looksFixedPitch(family) ? japaneseFixedFallbacks()
                                                               : japaneseGothicFallbacks());
}

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Windows' system colour indexes, matched to the palette role that plays the
// same part in a Qt window.
bool systemColorRole(quint32 index, SystemRole &role)
{
    using P = QPalette;
    static const struct {
        quint32 index;
        SystemRole role;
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
    // A linear search; an index missing from the table, such as 25, returns false and leaves role
    // untouched.
    for (const auto &entry : table) {
        if (entry.index == index) {
            role = entry.role;
            return true;
        }
    }
    return false;
}

} // namespace

QFont fontFromSpec(const FontSpec &spec)
{
    // Substitutes are registered before the family is set, so the font can resolve to an installed
    // Japanese face.
    ensureSubstitution(spec.name);
    QFont font;
    if (!spec.name.isEmpty())
        font.setFamily(spec.name);
    if (spec.size > 0)
        font.setPointSize(spec.size);
    font.setBold(spec.style & StyleBold);
    font.setItalic(spec.style & StyleItalic);
    font.setUnderline(spec.style & StyleUnderline);
    font.setStrikeOut(spec.style & StyleStrikeOut);
    // PitchDefault touches neither setting, leaving QFont's own fixed-pitch default.
    if (spec.pitch == PitchFixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    } else if (spec.pitch == PitchVariable) {
        font.setFixedPitch(false);
    }
    return font;
}

FontSpec specFromFont(const QFont &font, const FontSpec &base)
{
    FontSpec spec = base;
    spec.name = font.family();
    // When pointSize() is not positive the fractional size is tried; if neither is positive,
    // base's size is kept.
    if (font.pointSize() > 0)
        spec.size = font.pointSize();
    else if (font.pointSizeF() > 0)
        spec.size = qRound(font.pointSizeF());
    // Style is rebuilt from scratch, so any other bits set in base.style are dropped.
    quint8 style = 0;
    if (font.bold())
        style |= StyleBold;
    if (font.italic())
        style |= StyleItalic;
    if (font.underline())
        style |= StyleUnderline;
    if (font.strikeOut())
        style |= StyleStrikeOut;
    spec.style = style;
    // A fixed font stores PitchFixed; a proportional one only clears a PitchFixed taken from base,
    // so PitchVariable or PitchDefault in base is kept.
    if (font.fixedPitch())
        spec.pitch = PitchFixed;
    else if (base.pitch == PitchFixed)
        spec.pitch = PitchDefault;
    return spec;
}

QColor QColorFromColor(BgrColor color)
{
    // The sentinels are tested before the system and RGB paths; clNone would otherwise read as
    // white, with 0xFF in each colour byte.
    if (color == clNone)
        return QColor(Qt::transparent);
    if (color == clDefault)
        return QColor(); // invalid: the caller keeps its own default
    if ((color & 0xFF000000u) == systemColorBase) {
        SystemRole role{};
        if (!systemColorRole(color & 0x00FFFFFFu, role))
            role = {QPalette::Active, QPalette::Window};
        return QGuiApplication::palette().color(role.group, role.role);
    }
    // Low byte is red, then green, then blue, and the high byte is ignored, e.g. 0x00FF8040 gives
    // red 0x40, green 0x80, blue 0xFF.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

BgrColor colorFromQColor(const QColor &color)
{
    if (!color.isValid())
        return clDefault;
    // Only full transparency maps to clNone; a partial alpha is dropped and the colour stored as
    // opaque RGB.
    if (color.alpha() == 0)
        return clNone;
    const QColor rgb = color.toRgb();
    return BgrColor(rgb.red()) | (BgrColor(rgb.green()) << 8) | (BgrColor(rgb.blue()) << 16);
}

QString fontCaption(const FontSpec &spec)
{
    return spec.name + QLatin1Char(' ') + QString::number(spec.size) + QStringLiteral("Pt");
}

QColor readableRowText(BgrColor text, const QColor &background)
{
    const QColor color = QColorFromColor(text);
    // Palette-following means a system colour or clDefault's invalid colour; plain RGB text and
    // clNone's transparent colour come back unchanged, as does everything when the background is
    // invalid.
    const bool followsPalette = (text & 0xFF000000u) == 0xFF000000u || !color.isValid();
    if (!followsPalette || !background.isValid())
        return color;
    // A lightness gap of at least 100 keeps the colour, e.g. text at 40 on a background at 200
    // (gap 160).
    if (color.isValid() && qAbs(color.lightness() - background.lightness()) >= 100)
        return color;
    // Otherwise the background decides, e.g. a system text colour at lightness 200 on a row at 240
    // (gap 40) becomes black.
    return background.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}
