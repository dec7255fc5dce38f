// The little of libxml2 that the three service documents need: a document
// loaded safely from the bytes of an answer, element names, child elements
// and the text value of an element.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

struct _xmlDoc;
struct _xmlNode;
using xmlNodePtr = _xmlNode *;

// Raised when an element's value cannot be read as plain text (child
// elements, several child nodes, a comment, an entity reference).
class XmlValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlDocument {
public:
    // Parses the bytes: no network, no external entities, no DTD loading,
    // no entity expansion beyond the built-in ones. A document declared as
    // any Shift-JIS name is decoded as CP932.
    explicit XmlDocument(const QByteArray &body);
    ~XmlDocument();
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    bool loaded() const { return m_doc != nullptr; }
    // Null when the document did not load.
    xmlNodePtr root() const;

    // The encoding name to hand to the parser, or null to let it decide by
    // the byte-order mark and the declaration.
    static const char *encodingOverride(const QByteArray &body);

private:
    _xmlDoc *m_doc = nullptr;
};

namespace Xml {

// Whether the node's name as written (prefix included, no namespace
// processing) is name; names are compared exactly, case included.
bool nameIs(xmlNodePtr node, const char *name);
bool isElement(xmlNodePtr node);
// Element children in document order; every other node kind is skipped.
xmlNodePtr firstChildElement(xmlNodePtr node);
xmlNodePtr nextSiblingElement(xmlNodePtr node);

// The element's text value: none when it has no child or its only child is
// an empty text; the text when its only child is a text or CDATA node.
// Throws XmlValueError for anything else.
std::optional<QString> textValue(xmlNodePtr element);

} // namespace Xml

// Iterates the element children: for (xmlNodePtr c : XmlChildElements(n)).
class XmlChildElements {
public:
    explicit XmlChildElements(xmlNodePtr parent) : m_parent(parent) {}
    class iterator {
    public:
        explicit iterator(xmlNodePtr node) : m_node(node) {}
        xmlNodePtr operator*() const { return m_node; }
        iterator &operator++() { m_node = Xml::nextSiblingElement(m_node); return *this; }
        bool operator!=(const iterator &other) const { return m_node != other.m_node; }
    private:
        xmlNodePtr m_node;
    };
    iterator begin() const { return iterator(Xml::firstChildElement(m_parent)); }
    iterator end() const { return iterator(nullptr); }
private:
    xmlNodePtr m_parent;
};
