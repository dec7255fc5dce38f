/*
 * Builds the window title and cuts tray texts to a CP932 byte limit.
 */
#include "windowtitle.h"

#include <QStringEncoder>

const QString appTitle = QStringLiteral("Wrenlet Ver0.61");

QString mainWindowTitle(bool showUsername, const QString &username)
{
    return showUsername ? username + QStringLiteral(" - ") + appTitle : appTitle;
}

QString cutToAnsiBytes(const QString &text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    QStringEncoder encoder("CP932");
    qsizetype bytes = 0;
    qsizetype index = 0;
    while (index < text.size()) {
        // A high surrogate followed by a low one is one character of width 2, so a pair is never
        // split.
        const qsizetype width = text[index].isHighSurrogate() && index + 1 < text.size()
                                        && text[index + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(text).mid(index, width);
        // ASCII is one byte; the rest as the encoder writes it (a character
        // CP932 lacks comes out as a two-byte replacement).
        const qsizetype size = character.size() == 1 && character[0].unicode() < 0x80
                                   ? 1
                                   : (encoder.isValid() ? QByteArray(encoder.encode(character)).size() : 2);
        // The first character that would pass the limit ends the cut: with maxBytes 3, "aあb"
        // counts 1 then 2, and b would make 4, so "aあ" is returned.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        index += width;
    }
    return text.left(index);
}
