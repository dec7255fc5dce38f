// Reading of one "entry" element, shared by the timeline and the
// direct-message documents (their records have the same fields; only the
// timeline has "tag").
#pragma once

#include "datetime.h"
#include "textutil.h"
#include "xmldocument.h"

#include <type_traits>

namespace entryXml {

inline QString requiredValue(xmlNodePtr element)
{
    std::optional<QString> value = Xml::textValue(element);
    if (!value)
        throw XmlValueError("required element without value");
    return *value;
}

template <class Item>
void readImage(xmlNodePtr image, Item &item)
{
    for (xmlNodePtr child : XmlChildElements(image)) {
        if (Xml::nameIs(child, "normal")) {
            if (std::optional<QString> value = Xml::textValue(child))
                item.imageUrl = *value;
        }
    }
}

template <class Item>
void readAuthor(xmlNodePtr author, Item &item)
{
    for (xmlNodePtr child : XmlChildElements(author)) {
        if (Xml::nameIs(child, "id")) {
            item.authorId = requiredValue(child);
        } else if (Xml::nameIs(child, "name")) {
            if (std::optional<QString> value = Xml::textValue(child))
                item.authorName = *value;
        } else if (Xml::nameIs(child, "image")) {
            readImage(child, item);
        }
    }
}

// Fills the item from the entry's children; throws XmlValueError or
// ConvertError when a value cannot be read.
template <class Item>
void readEntry(xmlNodePtr entry, Item &item)
{
    constexpr bool hasTag = requires(Item i) { i.tag; };
    for (xmlNodePtr child : XmlChildElements(entry)) {
        if (Xml::nameIs(child, "id")) {
            item.id = requiredValue(child);
        } else if (Xml::nameIs(child, "memo")) {
            if (std::optional<QString> value = Xml::textValue(child))
                item.memo = htmlUnescape(*value);
        } else if (Xml::nameIs(child, "modified")) {
            item.modified = parseDateTimeText(requiredValue(child));
        } else if (Xml::nameIs(child, "toid")) {
            if (std::optional<QString> value = Xml::textValue(child))
                item.toId = *value;
        } else if (Xml::nameIs(child, "author")) {
            readAuthor(child, item);
        } else if constexpr (hasTag) {
            if (Xml::nameIs(child, "tag")) {
                if (std::optional<QString> value = Xml::textValue(child))
                    item.tag = *value;
            }
        }
    }
}

// Reads every "entry" child of the root into a new record, finished by
// complete(item) and appended with add(item). False when the document does
// not load or a value cannot be read; the records appended before stay.
template <class Item, class Complete, class Add>
bool readEntries(const QByteArray &body, Complete complete, Add add)
{
    try {
        XmlDocument doc(body);
        if (!doc.loaded())
            return false;
        for (xmlNodePtr element : XmlChildElements(doc.root())) {
            if (!Xml::nameIs(element, "entry"))
                continue;
            Item item;
            readEntry(element, item);
            complete(item);
            add(item);
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace entryXml
