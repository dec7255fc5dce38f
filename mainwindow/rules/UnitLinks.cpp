#include "UnitLinks.h"

namespace {

const QString HttpPrefix = QStringLiteral("http://");
const QString HttpsPrefix = QStringLiteral("https://");

bool LinkStartsAt(const QString &text, int index)
{
    const QStringView rest = QStringView(text).mid(index);
    return rest.startsWith(HttpPrefix) || rest.startsWith(HttpsPrefix);
}

int LinkRunLength(const QString &text, int start, int limit)
{
    // The end is computed in qsizetype so that start + limit cannot overflow int; for example,
    // size 10, start 3 and limit 1024 give end 10.
    const int end = int(std::min<qsizetype>(text.size(), qsizetype(start) + limit));
    int index = start;
    while (index < end && IsLinkChar(text[index]))
        ++index;
    return index - start;
}

} // namespace

bool IsLinkChar(QChar c)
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

QList<TLinkRange> HighlightLinks(const QString &text)
{
    QList<TLinkRange> links;
    int index = 0;
    while (index < text.size()) {
        // Every prefix character is a link character, so a found link is at least 7 long and the
        // scan always moves on; a prefix inside a link's run is never reported again.
        if (text[index] == QLatin1Char('h') && LinkStartsAt(text, index)) {
            const int length = LinkRunLength(text, index, HighlightLinkLimit);
            links.append({index, length});
            index += length;
        } else {
            ++index;
        }
    }
    return links;
}

TLinkHit FindLinkAt(const QString &text, int position)
{
    if (position < 1 || position > text.size())
        return {};
    // The search starts at position - 1, the character left of the 1-based position. A non-link
    // character met before any prefix ends it, so a blank between the pointer and a link gives no
    // hit.
    for (int index = position - 1; index >= 0; --index) {
        if (LinkStartsAt(text, index))
            return {index, text.mid(index, LinkRunLength(text, index, PointerLinkLimit))};
        if (!IsLinkChar(text[index]))
            return {};
    }
    return {};
}

bool IsOpenableUrl(const QString &url)
{
    return url.startsWith(HttpPrefix, Qt::CaseInsensitive) || url.startsWith(HttpsPrefix, Qt::CaseInsensitive);
}
