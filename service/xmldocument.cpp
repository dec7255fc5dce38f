/*
 * Turns an XML body into calls on a subclass's enter and leave hooks, judging each element's
 * content as no value, plain text or invalid, without keeping a tree. read prepares libxml2's
 * process-wide and per-thread state, may force CP932 for a Shift-JIS declaration, and runs a SAX2
 * parse. Every element callback goes through guarded, so an exception from a hook marks the reader
 * failed instead of crossing libxml2. If a DOCTYPE is met, that pass is stopped and readTree
 * parses the body again into a libxml2 tree, replaying it through the same startElement,
 * characters, otherNode and endElement events. Each pass starts from reset, and both share the
 * stack of open elements, the skip depth and the first text.
 */
#include "xmldocument.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <mutex>

namespace {

// libxml2 wants its global state set up once, before threads use it.
void initParserOnce()
{
    // A function-local once_flag makes xmlInitParser run a single time, even when several threads
    // call read first at the same moment.
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// Matches libxml2's variadic generic error handler signature and drops every message.
void ignoreXmlMessage(void *, const char *, ...) {}

// The encoding module reports through the generic handler even with
// NOERROR; a bad document is a false result, not text on stderr. The
// handlers are per thread in libxml2.
void silenceThisThread()
{
    // Each thread installs the handler the first time it reads; an install on another thread does
    // not cover it.
    thread_local bool silenced = false;
    if (!silenced) {
        xmlSetGenericErrorFunc(nullptr, ignoreXmlMessage);
        silenced = true;
    }
}

// Only the safe options: NOENT would read local files named by external
// entities, DTDLOAD would fetch DTDs, HUGE lifts the entity expansion limits.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// What \s matches in the declaration's text read as Latin-1.
bool isDeclarationSpace(uchar c)
{
    // Tab through carriage return is the range 9 to 13; with NEL and no-break space this is wider
    // than XML's own white space, so any of them before the keyword is accepted.
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0;
}

bool isShiftJisName(QByteArray name)
{
    name = name.toLower();
    // Hyphens, underscores and spaces are dropped after lowercasing, so "Shift_JIS", "shift-jis"
    // and "MS_Kanji" become "shiftjis", "shiftjis" and "mskanji".
    name.replace('-', "").replace('_', "").replace(' ', "");
    static const char *const names[] = {
        "shiftjis", "sjis", "xsjis", "mskanji", "csshiftjis",
        "windows31j", "cp932", "ms932", "xmscp932",
    };
    // Only an exact match of the normalised name counts; "shift.jis" matches none.
    for (const char *n : names) {
        if (name == n)
            return true;
    }
    return false;
}

} // namespace

const char *XmlRecordReader::encodingOverride(const QByteArray &body)
{
    // The declaration is ASCII at the very start; a byte-order mark means the
    // document says its encoding some other way.
    if (!body.startsWith("<?xml"))
        return nullptr;
    // The search is bounded by the first "?>", so an "encoding" later in the body is never looked
    // at; with no "?>" at all there is no override.
    const qsizetype end = body.indexOf("?>");
    if (end < 0)
        return nullptr;
    // The first white space followed by encoding = "name" or 'name'.
    const char *text = body.constData();
    static constexpr char keyword[] = "encoding";
    constexpr qsizetype keywordLength = sizeof keyword - 1;
    // The bound keeps the white-space byte and all eight keyword bytes before "?>": with at + 8 <
    // end, the memcmp reads at most up to index at + 8.
    for (qsizetype at = 0; at + keywordLength < end; ++at) {
        // A candidate is a white-space byte followed at once by "encoding"; a mismatch moves on by
        // one byte rather than giving up.
        if (!isDeclarationSpace(uchar(text[at])) || std::memcmp(text + at + 1, keyword, keywordLength) != 0)
            continue;
        qsizetype i = at + 1 + keywordLength;
        while (i < end && isDeclarationSpace(uchar(text[i])))
            ++i;
        // A candidate without '=' after optional white space, or without an opening quote after
        // it, is passed over, and the scan resumes at the next byte.
        if (i >= end || text[i] != '=')
            continue;
        ++i;
        while (i < end && isDeclarationSpace(uchar(text[i])))
            ++i;
        if (i >= end || (text[i] != '"' && text[i] != '\''))
            continue;
        // The value runs to the next byte equal to the opening quote: for encoding='sjis' that is
        // "sjis". The first complete value decides, whether or not it names Shift-JIS.
        const char quote = text[i];
        const qsizetype valueStart = i + 1;
        qsizetype valueEnd = valueStart;
        while (valueEnd < end && text[valueEnd] != quote)
            ++valueEnd;
        // A quote still open at "?>" gives no value.
        if (valueEnd >= end)
            continue;
        // glibc's strict Shift_JIS converter fails on characters such as ① and 髙.
        return isShiftJisName(QByteArray(text + valueStart, valueEnd - valueStart)) ? "CP932" : nullptr;
    }
    return nullptr;
}

// m_bytes views the reader's text buffer, which endElement clears right after leave returns, so a
// value is read only while leave runs; the Text case copies it into a QString decoded as UTF-8.
std::optional<QString> XmlValue::text() const
{
    switch (m_kind) {
    case None:
        return std::nullopt;
    case Text:
        return QString::fromUtf8(m_bytes.data(), qsizetype(m_bytes.size()));
    case Invalid:
        break;
    }
    throw XmlValueError("element value is not plain text");
}

QString XmlValue::required() const
{
    // An Invalid value already throws inside text(); only None reaches this throw.
    std::optional<QString> value = text();
    if (!value)
        throw XmlValueError("required element without value");
    return *value;
}

// --- Events ---------------------------------------------------------------------

void XmlRecordReader::startElement(const char *name)
{
    // Once a hook has failed or the root has closed, every later event is dropped.
    if (m_failed || m_rootDone)
        return;
    // Inside a skipped element only the depth is tracked: for a skipped <a><b/></a>, start a sets
    // 1, start b 2, end b 1, end a 0.
    if (m_skipped) {
        ++m_skipped;
        return;
    }
    // The first element becomes the root with tag Root without asking enter, so its name is never
    // checked.
    if (m_open.empty()) {
        m_open.push_back({Root});
        m_text.clear();
        return;
    }
    Open &parent = m_open.back();
    // The child is counted before enter runs, so even a skipped child element makes the parent's
    // value Invalid.
    ++parent.children;
    parent.last = ElementChild;
    const int tag = enter(parent.tag, name);
    if (tag == Skip) {
        m_skipped = 1;
        return;
    }
    m_open.push_back({tag});
    // The new element's text starts empty; the parent loses nothing usable, since a parent with an
    // element child is Invalid anyway.
    m_text.clear();
}

void XmlRecordReader::endElement()
{
    if (m_failed || m_rootDone)
        return;
    if (m_skipped) {
        --m_skipped;
        return;
    }
    if (m_open.empty())
        return;
    // Copied because pop_back ends the life of the back element.
    const Open element = m_open.back();
    m_open.pop_back();
    // Popping the root ends the reading; the root itself never gets a leave call.
    if (m_open.empty()) {
        m_rootDone = true;
        return;
    }
    XmlValue value;
    // Exactly one text or CDATA child gives Text, or None if it is empty; no child gives None;
    // anything else is Invalid. <a>x<!--c--></a> has two children and is Invalid;
    // <a><![CDATA[]]></a> is None.
    if (element.children == 1 && (element.last == TextChild || element.last == CdataChild)) {
        if (!m_text.empty()) {
            value.m_kind = XmlValue::Text;
            value.m_bytes = m_text;
        }
    } else if (element.children > 0) {
        value.m_kind = XmlValue::Invalid;
    }
    // A throw from leave is caught by guarded or walkTree, which marks the reader failed; the
    // clear below is then skipped, but every later event is dropped until reset.
    leave(element.tag, value);
    // Cleared so the enclosing element does not take this child's text as its own.
    m_text.clear();
}

void XmlRecordReader::characters(const char *bytes, int length, ChildKind kind, bool mayJoin)
{
    if (m_failed || m_rootDone || m_skipped || m_open.empty())
        return;
    // SAX may hand one text node over in several chunks; with mayJoin, a chunk of the same kind as
    // the last child continues that child, so "ab" sent as "a" and "b" is one child holding "ab".
    Open &element = m_open.back();
    // The tree joins a text to a text (a CDATA section to a CDATA section)
    // right before it.
    if (mayJoin && element.last == kind) {
        // Only the first child's bytes are kept; later text matters only through the child count.
        if (element.children == 1)
            m_text.append(bytes, size_t(length));
        return;
    }
    // Text after an element, a comment or text of the other kind is a new child: text, comment,
    // text gives three children and an Invalid value.
    ++element.children;
    element.last = kind;
    if (element.children == 1)
        m_text.assign(bytes, size_t(length));
}

void XmlRecordReader::otherNode()
{
    if (m_failed || m_rootDone || m_skipped || m_open.empty())
        return;
    // Comments, processing instructions and entity references count as children, so an element
    // holding one is Invalid.
    ++m_open.back().children;
    m_open.back().last = OtherChild;
}

// --- libxml2's SAX2 callbacks ----------------------------------------------------

template <class Event>
static void guarded(void *ctx, Event event)
{
    // ctx is the userData that read sets to this reader.
    auto *reader = static_cast<XmlRecordReader *>(ctx);
    // An exception must not cross libxml2's frames; it ends the reading
    // (the parser goes on, to tell whether the document is well-formed).
    try {
        event(reader);
    } catch (...) {
        reader->markFailed();
    }
}

void XmlRecordReader::onStartElement(void *ctx, const xmlChar *localname, const xmlChar *prefix,
                                     const xmlChar *, int, const xmlChar **, int, int, const xmlChar **)
{
    guarded(ctx, [=](XmlRecordReader *r) {
        // Namespace URI, namespaces and attributes are dropped; an element in a default namespace
        // has no prefix and keeps its local name.
        r->startElement(prefix ? nullptr : reinterpret_cast<const char *>(localname));
    });
}

void XmlRecordReader::onEndElement(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    guarded(ctx, [](XmlRecordReader *r) { r->endElement(); });
}

// Also installed for ignorable white space, so such white space counts as text too.
void XmlRecordReader::onCharacters(void *ctx, const xmlChar *bytes, int length)
{
    guarded(ctx, [=](XmlRecordReader *r) {
        r->characters(reinterpret_cast<const char *>(bytes), length, TextChild, true);
    });
}

void XmlRecordReader::onCdata(void *ctx, const xmlChar *bytes, int length)
{
    guarded(ctx, [=](XmlRecordReader *r) {
        r->characters(reinterpret_cast<const char *>(bytes), length, CdataChild, true);
    });
}

void XmlRecordReader::onComment(void *ctx, const xmlChar *)
{
    guarded(ctx, [](XmlRecordReader *r) { r->otherNode(); });
}

void XmlRecordReader::onProcessingInstruction(void *ctx, const xmlChar *, const xmlChar *)
{
    guarded(ctx, [](XmlRecordReader *r) { r->otherNode(); });
}

void XmlRecordReader::onReference(void *ctx, const xmlChar *)
{
    guarded(ctx, [](XmlRecordReader *r) { r->otherNode(); });
}

void XmlRecordReader::onDoctype(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    // Not guarded, since it calls no hook: it records the DOCTYPE and stops this parse, so read
    // switches to readTree.
    auto *reader = static_cast<XmlRecordReader *>(ctx);
    reader->m_doctype = true;
    xmlStopParser(reader->m_context);
}

// --- Reading ---------------------------------------------------------------------

void XmlRecordReader::reset()
{
    m_open.clear();
    m_skipped = 0;
    m_text.clear();
    m_failed = false;
    m_doctype = false;
    m_rootDone = false;
}

bool XmlRecordReader::read(const QByteArray &body)
{
    initParserOnce();
    silenceThisThread();
    // reset comes before the early return, so failed() is false after an empty or oversized body.
    reset();
    // libxml2 takes the length as an int; the INT_MAX bound keeps the cast below from overflowing.
    if (body.isEmpty() || body.size() > INT_MAX)
        return false;

    xmlSAXHandler handler;
    // Zeroing leaves every unset callback null, so libxml2 skips those events; the magic value
    // selects the namespace-aware element callbacks set next.
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = onStartElement;
    handler.endElementNs = onEndElement;
    handler.characters = onCharacters;
    handler.ignorableWhitespace = onCharacters;
    handler.cdataBlock = onCdata;
    handler.comment = onComment;
    handler.processingInstruction = onProcessingInstruction;
    handler.reference = onReference;
    handler.internalSubset = onDoctype;

    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(body.constData(), int(body.size()));
    if (!context)
        return false;
    // Overwriting the context's default handler, which would build a tree, means this pass builds
    // none.
    std::memcpy(context->sax, &handler, sizeof handler);
    // userData comes back as ctx in each callback; m_context lets onDoctype stop this very parser.
    context->userData = this;
    m_context = context;
    // As xmlReadMemory sets up its parser.
    xmlCtxtUseOptions(context, kParseOptions);
    if (const char *encoding = encodingOverride(body)) {
        // The recorded encoding is replaced by a copy that the context owns and frees with itself;
        // if no converter is found for the name, decoding stays as libxml2 set it up.
        xmlFree(const_cast<xmlChar *>(context->encoding));
        context->encoding = xmlStrdup(reinterpret_cast<const xmlChar *>(encoding));
        if (xmlCharEncodingHandlerPtr converter = xmlFindCharEncodingHandler(encoding))
            xmlSwitchToEncoding(context, converter);
    }
    xmlParseDocument(context);
    // Read before the context is freed; when a DOCTYPE stopped the parse, this value is dropped
    // and the tree pass decides.
    const bool wellFormed = context->wellFormed;
    xmlFreeParserCtxt(context);
    m_context = nullptr;
    if (m_doctype)
        return readTree(body);
    return wellFormed;
}

// A document with a DOCTYPE: the tree has entity declarations and references
// as libxml2 means them, so the reader walks it.
bool XmlRecordReader::readTree(const QByteArray &body)
{
    // Clears whatever the stopped SAX pass left behind.
    reset();
    // Same options and encoding override as the SAX pass, so both decode the body alike.
    xmlDocPtr doc = xmlReadMemory(body.constData(), int(body.size()), nullptr,
                                  encodingOverride(body), kParseOptions);
    // Only a failed load is false; a hook failure during the walk shows through failed() alone.
    if (!doc)
        return false;
    // A document without a root element gives no events.
    if (xmlNodePtr root = xmlDocGetRootElement(doc))
        walkTree(root);
    xmlFreeDoc(doc);
    return true;
}

void XmlRecordReader::walkTree(xmlNodePtr element)
{
    try {
        const bool prefixed = element->ns && element->ns->prefix;
        // Replays the SAX order: start, each child in document order, end; the recursion depth
        // follows element nesting.
        startElement(prefixed ? nullptr : reinterpret_cast<const char *>(element->name));
        for (xmlNodePtr child = element->children; child; child = child->next) {
            const char *content = reinterpret_cast<const char *>(child->content);
            // Element nodes have no content and get length 0.
            const int length = content ? int(std::strlen(content)) : 0;
            switch (child->type) {
            case XML_ELEMENT_NODE:
                walkTree(child);
                break;
            case XML_TEXT_NODE:
                // mayJoin is false because in the tree each node is a child of its own.
                characters(content, length, TextChild, false);
                break;
            case XML_CDATA_SECTION_NODE:
                characters(content, length, CdataChild, false);
                break;
            default:
                // Comments, processing instructions, entity references and every other node type
                // count as OtherChild.
                otherNode();
            }
        }
        endElement();
    } catch (...) {
        // A throw in a nested call is caught there; the outer loops go on, but each later event is
        // dropped because m_failed is set.
        m_failed = true;
    }
}
