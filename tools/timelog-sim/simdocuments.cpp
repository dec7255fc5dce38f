/*
 * Renders entries and users into the XML documents the API answers with, as UTF-8 or Shift_JIS. It
 * also builds unusual documents for tests: a record with an empty id, nested internal entities,
 * external entities naming a local file or the server's "/_sim/canary" path, and a body that is
 * not XML. entryXml and userXml assemble each record as a string, timelineDocument and
 * userDocument wrap the records in a root element, and finish prepends the XML declaration and
 * encodes the result. Field text passes through xmlEscape; entry text also passes through
 * htmlEscape first.
 */
#include "simdocuments.h"

#include <QStringEncoder>

namespace {

// An empty value gives a self-closing tag such as "<tag/>", so an empty field still appears in the
// record.
QString element(const QString &name, const QString &escapedText)
{
    if (escapedText.isEmpty())
        return QStringLiteral("<%1/>").arg(name);
    return QStringLiteral("<%1>%2</%1>").arg(name, escapedText);
}

QString iconUrl(const QString &baseUrl, const QString &userId)
{
    return baseUrl + QStringLiteral("/icons/") + userId + QStringLiteral(".png");
}

QString entryXml(const SimEntry &e, const QString &baseUrl)
{
    // When modifiedText is set, it is sent verbatim instead of the formatted time, so a caller can
    // put any text in modified.
    QString modified = e.modifiedText.isEmpty() ? formatModified(e.modified) : e.modifiedText;
    QString xml = QStringLiteral("<entry>");
    xml += element(QStringLiteral("id"), xmlEscape(e.id));
    // Entry text is escaped twice: "&" becomes "&amp;" and then "&amp;amp;", so a parser reading
    // the memo gets the HTML-escaped form.
    xml += element(QStringLiteral("memo"), xmlEscape(htmlEscape(e.text)));
    xml += element(QStringLiteral("modified"), xmlEscape(modified));
    // tag and toid are left out when empty; the other fields become empty elements instead.
    if (!e.tag.isEmpty())
        xml += element(QStringLiteral("tag"), xmlEscape(e.tag));
    if (!e.toId.isEmpty())
        xml += element(QStringLiteral("toid"), xmlEscape(e.toId));
    xml += QStringLiteral("<author>");
    xml += element(QStringLiteral("id"), xmlEscape(e.authorId));
    xml += element(QStringLiteral("name"), xmlEscape(e.authorName));
    xml += QStringLiteral("<image>") +
           element(QStringLiteral("normal"), xmlEscape(iconUrl(baseUrl, e.authorId))) +
           QStringLiteral("</image>");
    xml += QStringLiteral("</author></entry>\n");
    return xml;
}

QString userXml(const SimUser &u, const QString &baseUrl)
{
    QString xml = QStringLiteral("<user>");
    xml += element(QStringLiteral("id"), xmlEscape(u.id));
    xml += element(QStringLiteral("name"), xmlEscape(u.name));
    xml += element(QStringLiteral("url"), xmlEscape(baseUrl + QStringLiteral("/?") + u.id));
    xml += element(QStringLiteral("prof_url"), xmlEscape(u.profUrl));
    xml += element(QStringLiteral("prof_msg"), xmlEscape(u.profMsg));
    xml += element(QStringLiteral("tags"), xmlEscape(u.tags));
    xml += QStringLiteral("</user>\n");
    return xml;
}

// CP932 cannot hold every character a client may post; those go out as
// character references so the document stays whole.
QByteArray encodeCp932(const QString &text)
{
    // The whole text is tried in one pass first. Only if some character fails is it redone per
    // code point, with a fresh encoder each time, so one failure cannot spill over; e.g. U+1F600
    // becomes "&#128512;".
    QStringEncoder whole("CP932");
    QByteArray bytes = whole.encode(text);
    if (!whole.hasError())
        return bytes;
    bytes.clear();
    for (char32_t cp : text.toUcs4()) {
        QString one = QString::fromUcs4(&cp, 1);
        QStringEncoder single("CP932");
        QByteArray b = single.encode(one);
        if (single.hasError())
            bytes += "&#" + QByteArray::number(quint32(cp)) + ';';
        else
            bytes += b;
    }
    return bytes;
}

QByteArray finish(const QString &body, SimEncoding encoding)
{
    if (encoding == SimEncoding::ShiftJis)
        return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" + encodeCp932(body);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body.toUtf8();
}

QString rootName(bool forUser)
{
    return forUser ? QStringLiteral("users") : QStringLiteral("memos");
}

// One record whose text holds the given (unescaped) markup, such as an
// entity reference.
QString recordWithRawText(bool forUser, const QString &raw)
{
    // raw goes in unescaped, so an entity reference reaches the parser as markup; the other values
    // are fixed.
    if (forUser)
        return QStringLiteral("<user><id>wren</id><name>") + raw + QStringLiteral("</name></user>");
    return QStringLiteral("<entry><id>1</id><memo>") + raw +
           QStringLiteral("</memo><modified>2007-06-01T09:30:00+09:00</modified>"
                          "<author><id>hanako</id><name>hanako</name></author></entry>");
}

} // namespace

QString formatModified(const QDateTime &local)
{
    // The UTC offset is appended as ±HH:MM: 32400 s gives 540 min, which gives "+09:00". A zero
    // offset gives "+00:00".
    QDateTime t = local.toLocalTime();
    int offset = t.offsetFromUtc();
    QChar sign = offset < 0 ? u'-' : u'+';
    offset = qAbs(offset) / 60;
    return t.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
           QStringLiteral("%1%2:%3")
               .arg(sign)
               .arg(offset / 60, 2, 10, QChar(u'0'))
               .arg(offset % 60, 2, 10, QChar(u'0'));
}

// Only &, <, > and " are replaced; a single quote and every other character pass through
// unchanged.
QString htmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

// Drops characters XML 1.0 cannot hold: controls below 0x20 other than tab, LF and CR, and U+FFFE
// and U+FFFF. CR is written as "&#13;" because a parser turns a literal CR into LF. Quotes are
// left alone, as the output only goes into element content.
QString xmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        switch (u) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '\r': out += QStringLiteral("&#13;"); break;
        default: out += c;
        }
    }
    return out;
}

QByteArray timelineDocument(const QList<SimEntry> &entries, const QString &baseUrl,
                            SimEncoding encoding)
{
    QString body = QStringLiteral("<memos>\n");
    for (const SimEntry &e : entries)
        body += entryXml(e, baseUrl);
    body += QStringLiteral("</memos>\n");
    return finish(body, encoding);
}

QByteArray userDocument(const QList<SimUser> &users, const QString &baseUrl,
                        SimEncoding encoding)
{
    QString body = QStringLiteral("<users>\n");
    for (const SimUser &u : users)
        body += userXml(u, baseUrl);
    body += QStringLiteral("</users>\n");
    return finish(body, encoding);
}

QString shiftJisSample()
{
    return QStringLiteral("①髙橋ｶﾀｶﾅ");
}

QByteArray emptyIdDocument(bool forUser, const QString &baseUrl)
{
    if (forUser) {
        QList<SimUser> users = {
            {QStringLiteral("wren"), QStringLiteral("ミソサザイ"), {}, {}, QStringLiteral("日記")},
            {QStringLiteral("hanako"), QStringLiteral("佐藤花子"), {}, {}, {}},
        };
        QByteArray doc = userDocument(users, baseUrl);
        // The extra record is spliced in as bytes just before the closing root tag, so its empty
        // id appears as "<id/>".
        doc.replace("</users>", "<user><id/><name>no id</name></user>\n</users>");
        return doc;
    }
    QDateTime now = QDateTime::currentDateTime();
    QList<SimEntry> entries;
    // Three entries one minute apart; the third has an empty id, which element() writes as
    // "<id/>".
    for (int i = 0; i < 3; ++i) {
        SimEntry e;
        e.id = i < 2 ? QString::number(9100 + i) : QString();
        e.authorId = QStringLiteral("hanako");
        e.authorName = QStringLiteral("佐藤花子");
        e.text = QStringLiteral("エントリー %1").arg(i + 1);
        e.modified = now.addSecs(-60 * i);
        entries << e;
    }
    return timelineDocument(entries, baseUrl);
}

QByteArray billionLaughsDocument(bool forUser)
{
    // lol0 is "lol" and each lolN is ten references to lol(N-1), so lol9 stands for 10^9 copies of
    // "lol", 3×10^9 characters, while the DTD stays under a kilobyte.
    QString dtd = QStringLiteral("<!ENTITY lol0 \"lol\">\n");
    for (int i = 1; i <= 9; ++i) {
        QString ref = QStringLiteral("&lol%1;").arg(i - 1);
        dtd += QStringLiteral("<!ENTITY lol%1 \"%2\">\n").arg(i).arg(ref.repeated(10));
    }
    QString root = rootName(forUser);
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE %1 [\n%2]>\n<%1>")
                      .arg(root, dtd) +
                  recordWithRawText(forUser, QStringLiteral("&lol9;")) +
                  QStringLiteral("</%1>\n").arg(root);
    return doc.toUtf8();
}

QByteArray externalFileEntityDocument(bool forUser)
{
    QString root = rootName(forUser);
    // The entity names a local file; a parser that resolves external entities would put its
    // contents into the name or memo.
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!DOCTYPE %1 [\n<!ENTITY xxe SYSTEM \"file:///etc/passwd\">\n]>\n<%1>")
                      .arg(root) +
                  recordWithRawText(forUser, QStringLiteral("&xxe;")) +
                  QStringLiteral("</%1>\n").arg(root);
    return doc.toUtf8();
}

QByteArray externalHttpEntityDocument(bool forUser, const QString &baseUrl)
{
    QString root = rootName(forUser);
    // The canary URL appears three times, told apart by query: "?dtd" for the external DTD subset,
    // "?entity" for a general entity used in the record, and "?parameter" for a parameter entity
    // expanded inside the internal subset.
    QString canary = baseUrl + QStringLiteral("/_sim/canary");
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!DOCTYPE %1 SYSTEM \"%2?dtd\" [\n"
                                 "<!ENTITY xxe SYSTEM \"%2?entity\">\n"
                                 "<!ENTITY % remote SYSTEM \"%2?parameter\">\n"
                                 "%remote;\n"
                                 "]>\n<%1>")
                      .arg(root, canary) +
                  recordWithRawText(forUser, QStringLiteral("&xxe;")) +
                  QStringLiteral("</%1>\n").arg(root);
    return doc.toUtf8();
}

QByteArray notXmlBody()
{
    return "This is not an XML document.\n";
}
