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
class EXmlValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TXmlDocument {
public:
    // Parses the bytes: no network, no external entities, no DTD loading,
    // no entity expansion beyond the built-in ones. A document declared as
    // any Shift-JIS name is decoded as CP932.
    explicit TXmlDocument(const QByteArray &body);
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument &) = delete;
    TXmlDocument &operator=(const TXmlDocument &) = delete;

    bool Loaded() const { return FDoc != nullptr; }
    // Null when the document did not load.
    xmlNodePtr Root() const;

    // The encoding name to hand to the parser, or null to let it decide by
    // the byte-order mark and the declaration.
    static const char *EncodingOverride(const QByteArray &body);

private:
    _xmlDoc *FDoc = nullptr;
};

namespace Xml {

// Whether the node's name as written (prefix included, no namespace
// processing) is name; names are compared exactly, case included.
bool NameIs(xmlNodePtr node, const char *name);
bool IsElement(xmlNodePtr node);
// Element children in document order; every other node kind is skipped.
xmlNodePtr FirstChildElement(xmlNodePtr node);
xmlNodePtr NextSiblingElement(xmlNodePtr node);

// The element's text value: none when it has no child or its only child is
// an empty text; the text when its only child is a text or CDATA node.
// Throws EXmlValueError for anything else.
std::optional<QString> TextValue(xmlNodePtr element);

} // namespace Xml

// Iterates the element children: for (xmlNodePtr c : XmlChildElements(n)).
class XmlChildElements {
public:
    explicit XmlChildElements(xmlNodePtr parent) : FParent(parent) {}
    class iterator {
    public:
        explicit iterator(xmlNodePtr node) : FNode(node) {}
        xmlNodePtr operator*() const { return FNode; }
        iterator &operator++() { FNode = Xml::NextSiblingElement(FNode); return *this; }
        bool operator!=(const iterator &other) const { return FNode != other.FNode; }
    private:
        xmlNodePtr FNode;
    };
    iterator begin() const { return iterator(Xml::FirstChildElement(FParent)); }
    iterator end() const { return iterator(nullptr); }
private:
    xmlNodePtr FParent;
};
