/*
 * Finds web links by a case-sensitive prefix followed by a run of link characters. highlightLinks
 * scans left to right for colouring, findLinkAt walks back from the pointer, and both measure the
 * run with linkRunLength.
 */
#include "links.h"

namespace {

const QString httpPrefix = QStringLiteral("http://");
const QString httpsPrefix = QStringLiteral("https://");

bool linkStartsAt(const QString &text, int index)
{
    const QStringView rest = QStringView(text).mid(index);
    return rest.startsWith(httpPrefix) || rest.startsWith(httpsPrefix);
}

int linkRunLength(const QString &text, int start, int limit)
{
    const int end = int(std::min<qsizetype>(text.size(), qsizetype(start) + limit));
    int index = start;
    while (index < end && isLinkChar(text[index]))
        ++index;
    return index - start;
}

} // namespace

bool isLinkChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x21 || u > 0x7E)
        return false;
    switch (u) {
    case '"': case '\'': case '+': case '<': case '>': case '[': case '\\':
    case ']': case '^': case '`': case '{': case '|': case '}':
        return false;
    default:
        return true;
    }
}

QList<LinkRange> highlightLinks(const QString &text)
{
    QList<LinkRange> links;
    int index = 0;
    while (index < text.size()) {
        if (text[index] == QLatin1Char('h') && linkStartsAt(text, index)) {
            const int length = linkRunLength(text, index, highlightLinkLimit);
            links.append({index, length});
            index += length;
        } else {
            ++index;
        }
    }
    return links;
}

LinkHit findLinkAt(const QString &text, int position)
{
    if (position < 1 || position > text.size())
        return {};
    for (int index = position - 1; index >= 0; --index) {
        // The prefix test comes before the character test, so the link's own 'h' is found. The
        // first non-link character met on the way left means the pointer is on no link.
        if (linkStartsAt(text, index))
            return {index, text.mid(index, linkRunLength(text, index, pointerLinkLimit))};
        if (!isLinkChar(text[index]))
            return {};
    }
    return {};
}

bool isOpenableUrl(const QString &url)
{
    // Unlike the two finders, this test ignores case.
    return url.startsWith(httpPrefix, Qt::CaseInsensitive) || url.startsWith(httpsPrefix, Qt::CaseInsensitive);
}
