#include "xmldocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QRegularExpression>
#include <climits>
#include <mutex>

namespace {

// libxml2 wants its global state set up once, before threads use it.
void initParserOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

void ignoreXmlMessage(void *, const char *, ...) {}

// The encoding module reports through the generic handler even with
// NOERROR; a bad document is a false result, not text on stderr. The
// handlers are per thread in libxml2.
void silenceThisThread()
{
    thread_local bool silenced = false;
    if (!silenced) {
        xmlSetGenericErrorFunc(nullptr, ignoreXmlMessage);
        silenced = true;
    }
}

// Only the safe options: NOENT would read local files named by external
// entities, DTDLOAD would fetch DTDs, HUGE lifts the entity expansion limits.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

bool isShiftJisName(QByteArray name)
{
    name = name.toLower();
    name.replace('-', "").replace('_', "").replace(' ', "");
    static const char *const names[] = {
        "shiftjis", "sjis", "xsjis", "mskanji", "csshiftjis",
        "windows31j", "cp932", "ms932", "xmscp932",
    };
    for (const char *n : names) {
        if (name == n)
            return true;
    }
    return false;
}

} // namespace

const char *XmlDocument::encodingOverride(const QByteArray &body)
{
    // The declaration is ASCII at the very start; a byte-order mark means the
    // document says its encoding some other way.
    if (!body.startsWith("<?xml"))
        return nullptr;
    const qsizetype end = body.indexOf("?>");
    if (end < 0)
        return nullptr;
    static const QRegularExpression encodingDecl(
        QStringLiteral(R"re(\sencoding\s*=\s*(?:"([^"]*)"|'([^']*)'))re"));
    const QString declaration = QString::fromLatin1(body.left(end));
    const QRegularExpressionMatch m = encodingDecl.match(declaration);
    if (!m.hasMatch())
        return nullptr;
    const QString name = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
    // glibc's strict Shift_JIS converter fails on characters such as ① and 髙.
    return isShiftJisName(name.toLatin1()) ? "CP932" : nullptr;
}

XmlDocument::XmlDocument(const QByteArray &body)
{
    initParserOnce();
    silenceThisThread();
    if (body.isEmpty() || body.size() > INT_MAX)
        return;
    m_doc = xmlReadMemory(body.constData(), int(body.size()), nullptr,
                         encodingOverride(body), kParseOptions);
}

XmlDocument::~XmlDocument()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

xmlNodePtr XmlDocument::root() const
{
    return m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
}

namespace Xml {

bool nameIs(xmlNodePtr node, const char *name)
{
    if (!node || !node->name)
        return false;
    // A prefixed name is written "prefix:local"; the names asked for have
    // no prefix.
    if (node->type == XML_ELEMENT_NODE && node->ns && node->ns->prefix)
        return false;
    return xmlStrEqual(node->name, reinterpret_cast<const xmlChar *>(name));
}

bool isElement(xmlNodePtr node)
{
    return node && node->type == XML_ELEMENT_NODE;
}

static xmlNodePtr firstElementFrom(xmlNodePtr node)
{
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

xmlNodePtr firstChildElement(xmlNodePtr node)
{
    return node ? firstElementFrom(node->children) : nullptr;
}

xmlNodePtr nextSiblingElement(xmlNodePtr node)
{
    return node ? firstElementFrom(node->next) : nullptr;
}

std::optional<QString> textValue(xmlNodePtr element)
{
    xmlNodePtr child = element ? element->children : nullptr;
    if (!child)
        return std::nullopt;
    const bool plainText = child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE;
    if (!plainText || child->next)
        throw XmlValueError("element value is not plain text");
    if (!child->content || !*child->content)
        return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char *>(child->content));
}

} // namespace Xml
