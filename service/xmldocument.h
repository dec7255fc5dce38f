// The reading of the three service documents: libxml2's SAX2 parser hands
// the elements under the root to a record reader, without building a tree.
// A document that carries a DOCTYPE (which the service never sends) is read
// from a libxml2 tree instead, so that entity declarations and references
// behave exactly as the tree has them; both feed the same reader.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;
struct _xmlParserCtxt;

// Raised when an element's value cannot be read as plain text (child
// elements, several child nodes, a comment, an entity reference).
class XmlValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The content of one element as the readers judge it.
class XmlValue {
public:
    enum Kind { None, Text, Invalid };

    // None when the element has no child or its only child is an empty
    // text; the text when its only child is a text or CDATA node. Throws
    // XmlValueError for anything else.
    std::optional<QString> text() const;
    // The same, but none of the value is a failure too.
    QString required() const;
    bool isInvalid() const { return m_kind == Invalid; }
    // The UTF-8 bytes of a Text value, valid during the leave call.
    std::string_view bytes() const { return m_bytes; }
    Kind kind() const { return m_kind; }

private:
    friend class XmlRecordReader;
    Kind m_kind = None;
    std::string_view m_bytes;
};

class XmlRecordReader {
public:
    virtual ~XmlRecordReader() = default;

    // Parses the bytes: no network, no external entities, no DTD loading,
    // no entity expansion beyond the built-in ones. A document declared as
    // any Shift-JIS name is decoded as CP932. False when the document does
    // not load; failed() then tells whether a value could not be read (the
    // reading stopped there).
    bool read(const QByteArray &body);
    bool failed() const { return m_failed; }
    // Ends the reading as a failure (an error in a reader's own work).
    void markFailed() { m_failed = true; }

    // The encoding name to hand to the parser, or null to let it decide by
    // the byte-order mark and the declaration.
    static const char *encodingOverride(const QByteArray &body);

protected:
    static constexpr int Root = 0;
    static constexpr int Skip = -1;

    // The tag of an element met inside the element tagged parent (the root
    // element, whatever its name, is Root). name is the element's name as
    // written; a prefixed element is reported with a null name, since no
    // name asked for has a prefix. Skip leaves out the element and all it
    // holds.
    virtual int enter(int parent, const char *name) = 0;
    // The end of an element that enter tagged, with its value. May throw
    // (XmlValueError, ConvertError): the reading stops there and failed()
    // is true.
    virtual void leave(int tag, const XmlValue &value) = 0;

private:
    enum ChildKind { NoChild, TextChild, CdataChild, ElementChild, OtherChild };
    struct Open {
        int tag;
        int children = 0;
        ChildKind last = NoChild;
    };

    void startElement(const char *name);
    void endElement();
    void characters(const char *bytes, int length, ChildKind kind, bool mayJoin);
    void otherNode();
    void reset();
    void walkTree(_xmlNode *element);
    bool readTree(const QByteArray &body);

    static void onStartElement(void *ctx, const unsigned char *localname, const unsigned char *prefix,
                               const unsigned char *, int, const unsigned char **, int, int,
                               const unsigned char **);
    static void onEndElement(void *ctx, const unsigned char *, const unsigned char *, const unsigned char *);
    static void onCharacters(void *ctx, const unsigned char *bytes, int length);
    static void onCdata(void *ctx, const unsigned char *bytes, int length);
    static void onComment(void *ctx, const unsigned char *);
    static void onProcessingInstruction(void *ctx, const unsigned char *, const unsigned char *);
    static void onReference(void *ctx, const unsigned char *);
    static void onDoctype(void *ctx, const unsigned char *, const unsigned char *, const unsigned char *);

    _xmlParserCtxt *m_context = nullptr;
    std::vector<Open> m_open;   // the root and the reported elements inside it
    int m_skipped = 0;          // depth inside a left-out element
    std::string m_text;         // the innermost element's first text so far
    bool m_failed = false;
    bool m_doctype = false;
    bool m_rootDone = false;
};
