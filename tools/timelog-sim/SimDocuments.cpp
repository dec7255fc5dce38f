/*
 * Builds the XML bodies the simulated service returns, and the hostile or broken variants the
 * fault switches serve. Timeline and user documents are put together as strings from per-record
 * helpers, with each field escaped on the way. Finish then adds the XML declaration and encodes
 * the whole as UTF-8 or CP932. The fault documents take a different path: RecordWithRawText puts
 * unescaped markup, such as entity references, straight into one record, so a parser meets it as
 * written.
 */
#include "SimDocuments.h"

#include <QStringEncoder>

namespace {

// Empty text gives a self-closing element, e.g. Element("tag", "") is "<tag/>". The text must
// already be escaped, since it is inserted as it stands.
QString Element(const QString &name, const QString &escapedText)
{
    if (escapedText.isEmpty())
        return QStringLiteral("<%1/>").arg(name);
    return QStringLiteral("<%1>%2</%1>").arg(name, escapedText);
}

// Example: user "wren" gives the base followed by "/icons/wren.png", the form of path the icon
// route serves.
QString IconUrl(const QString &baseUrl, const QString &userId)
{
    return baseUrl + QStringLiteral("/icons/") + userId + QStringLiteral(".png");
}

QString EntryXml(const TSimEntry &e, const QString &baseUrl)
{
    // A ModifiedText set by a test is written as it stands (still XML-escaped), so malformed times
    // can be served; only when it is empty is Modified formatted.
    QString modified = e.ModifiedText.isEmpty() ? FormatModified(e.Modified) : e.ModifiedText;
    QString xml = QStringLiteral("<entry>");
    xml += Element(QStringLiteral("id"), XmlEscape(e.Id));
    // The memo is escaped twice: "a&b" becomes "a&amp;b" after HtmlEscape and "a&amp;amp;b" after
    // XmlEscape, so a client has to undo both layers.
    xml += Element(QStringLiteral("memo"), XmlEscape(HtmlEscape(e.Text)));
    xml += Element(QStringLiteral("modified"), XmlEscape(modified));
    // tag and toid appear only when set, while id, memo and modified are always written and come
    // out self-closing when empty.
    if (!e.Tag.isEmpty())
        xml += Element(QStringLiteral("tag"), XmlEscape(e.Tag));
    if (!e.ToId.isEmpty())
        xml += Element(QStringLiteral("toid"), XmlEscape(e.ToId));
    xml += QStringLiteral("<author>");
    xml += Element(QStringLiteral("id"), XmlEscape(e.AuthorId));
    xml += Element(QStringLiteral("name"), XmlEscape(e.AuthorName));
    xml += QStringLiteral("<image>") +
           Element(QStringLiteral("normal"), XmlEscape(IconUrl(baseUrl, e.AuthorId))) +
           QStringLiteral("</image>");
    xml += QStringLiteral("</author></entry>\n");
    return xml;
}

QString UserXml(const TSimUser &u, const QString &baseUrl)
{
    QString xml = QStringLiteral("<user>");
    xml += Element(QStringLiteral("id"), XmlEscape(u.Id));
    xml += Element(QStringLiteral("name"), XmlEscape(u.Name));
    // The profile address is the base plus "/?" and the id, the form that the site route reads as
    // a user id.
    xml += Element(QStringLiteral("url"), XmlEscape(baseUrl + QStringLiteral("/?") + u.Id));
    xml += Element(QStringLiteral("prof_url"), XmlEscape(u.ProfUrl));
    xml += Element(QStringLiteral("prof_msg"), XmlEscape(u.ProfMsg));
    xml += Element(QStringLiteral("tags"), XmlEscape(u.Tags));
    xml += QStringLiteral("</user>\n");
    return xml;
}

// CP932 cannot hold every character a client may post; those go out as
// character references so the document stays whole.
QByteArray EncodeCp932(const QString &text)
{
    // The whole text is tried first. Only when some character fails is it redone one code point at
    // a time, and each code point that cannot be encoded becomes a decimal character reference,
    // e.g. U+1F600 becomes "&#128512;".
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

QByteArray Finish(const QString &body, TSimEncoding encoding)
{
    // The declaration is ASCII and stays outside the encoded body. It names Shift_JIS, while the
    // bytes are CP932.
    if (encoding == TSimEncoding::ShiftJis)
        return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" + EncodeCp932(body);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body.toUtf8();
}

QString RootName(bool userDocument)
{
    return userDocument ? QStringLiteral("users") : QStringLiteral("memos");
}

// One record whose text holds the given (unescaped) markup, such as an
// entity reference.
QString RecordWithRawText(bool userDocument, const QString &raw)
{
    // raw is inserted unescaped so that entity references reach the parser as markup.
    if (userDocument)
        return QStringLiteral("<user><id>wren</id><name>") + raw + QStringLiteral("</name></user>");
    return QStringLiteral("<entry><id>1</id><memo>") + raw +
           QStringLiteral("</memo><modified>2007-06-01T09:30:00+09:00</modified>"
                          "<author><id>hanako</id><name>hanako</name></author></entry>");
}

} // namespace

QString FormatModified(const QDateTime &local)
{
    // The offset in seconds becomes minutes and is then split into hours and minutes: +32400 s
    // gives 540 min and "+09:00", and -12600 s gives "-03:30".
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

// Escapes &, <, > and the double quote; the apostrophe passes unchanged.
QString HtmlEscape(const QString &text)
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

QString XmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        char16_t u = c.unicode();
        // Tab, LF and CR are the only C0 controls XML 1.0 allows. The others are dropped, since
        // XML 1.0 does not allow a character reference to them either.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
        // Works on UTF-16 units, so surrogate pairs pass through unchanged.
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        switch (u) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        // CR is written as a reference because a parser turns a literal CR into LF.
        case '\r': out += QStringLiteral("&#13;"); break;
        default: out += c;
        }
    }
    return out;
}

QByteArray TimelineDocument(const QList<TSimEntry> &entries, const QString &baseUrl,
                            TSimEncoding encoding)
{
    // Entries are written in the order given; ordering them is up to the caller.
    QString body = QStringLiteral("<memos>\n");
    for (const TSimEntry &e : entries)
        body += EntryXml(e, baseUrl);
    body += QStringLiteral("</memos>\n");
    return Finish(body, encoding);
}

QByteArray UserDocument(const QList<TSimUser> &users, const QString &baseUrl,
                        TSimEncoding encoding)
{
    QString body = QStringLiteral("<users>\n");
    for (const TSimUser &u : users)
        body += UserXml(u, baseUrl);
    body += QStringLiteral("</users>\n");
    return Finish(body, encoding);
}

QString ShiftJisSample()
{
    return QStringLiteral("①髙橋ｶﾀｶﾅ");
}

QByteArray EmptyIdDocument(bool userDocument, const QString &baseUrl)
{
    if (userDocument) {
        QList<TSimUser> users = {
            {QStringLiteral("wren"), QStringLiteral("ミソサザイ"), {}, {}, QStringLiteral("日記")},
            {QStringLiteral("hanako"), QStringLiteral("佐藤花子"), {}, {}, {}},
        };
        QByteArray doc = UserDocument(users, baseUrl);
        // The extra record is spliced in before the closing root tag of the finished UTF-8 bytes,
        // so it follows two complete users and carries an empty id element.
        doc.replace("</users>", "<user><id/><name>no id</name></user>\n</users>");
        return doc;
    }
    QDateTime now = QDateTime::currentDateTime();
    QList<TSimEntry> entries;
    // The ids are 9100 and 9101, then an empty id that Element writes as "<id/>". The times are
    // now, one minute ago and two minutes ago.
    for (int i = 0; i < 3; ++i) {
        TSimEntry e;
        e.Id = i < 2 ? QString::number(9100 + i) : QString();
        e.AuthorId = QStringLiteral("hanako");
        e.AuthorName = QStringLiteral("佐藤花子");
        e.Text = QStringLiteral("エントリー %1").arg(i + 1);
        e.Modified = now.addSecs(-60 * i);
        entries << e;
    }
    return TimelineDocument(entries, baseUrl);
}

QByteArray BillionLaughsDocument(bool userDocument)
{
    // Each lolN is ten references to lol(N-1), so lol9 expands to 10^9 copies of "lol". That is
    // about 3 GB of text from a document of under a kilobyte.
    QString dtd = QStringLiteral("<!ENTITY lol0 \"lol\">\n");
    for (int i = 1; i <= 9; ++i) {
        QString ref = QStringLiteral("&lol%1;").arg(i - 1);
        dtd += QStringLiteral("<!ENTITY lol%1 \"%2\">\n").arg(i).arg(ref.repeated(10));
    }
    QString root = RootName(userDocument);
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE %1 [\n%2]>\n<%1>")
                      .arg(root, dtd) +
                  RecordWithRawText(userDocument, QStringLiteral("&lol9;")) +
                  QStringLiteral("</%1>\n").arg(root);
    return doc.toUtf8();
}

QByteArray ExternalFileEntityDocument(bool userDocument)
{
    QString root = RootName(userDocument);
    // The entity names a local file, so a parser that resolves external entities would copy that
    // file into the record text.
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!DOCTYPE %1 [\n<!ENTITY xxe SYSTEM \"file:///etc/passwd\">\n]>\n<%1>")
                      .arg(root) +
                  RecordWithRawText(userDocument, QStringLiteral("&xxe;")) +
                  QStringLiteral("</%1>\n").arg(root);
    return doc.toUtf8();
}

QByteArray ExternalHttpEntityDocument(bool userDocument, const QString &baseUrl)
{
    QString root = RootName(userDocument);
    // Three distinct queries on the canary route: one for the external DTD subset, one for a
    // general entity used in the record, and one for a parameter entity referenced inside the
    // internal subset. Any fetch of these raises the canary count.
    QString canary = baseUrl + QStringLiteral("/_sim/canary");
    // arg replaces only %1 and %2; "% remote" and "%remote;" have no digit after the percent sign,
    // so they stay literal.
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!DOCTYPE %1 SYSTEM \"%2?dtd\" [\n"
                                 "<!ENTITY xxe SYSTEM \"%2?entity\">\n"
                                 "<!ENTITY % remote SYSTEM \"%2?parameter\">\n"
                                 "%remote;\n"
                                 "]>\n<%1>")
                      .arg(root, canary) +
                  RecordWithRawText(userDocument, QStringLiteral("&xxe;")) +
                  QStringLiteral("</%1>\n").arg(root);
    return doc.toUtf8();
}

QByteArray NotXmlBody()
{
    return "This is not an XML document.\n";
}
