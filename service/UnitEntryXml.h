// Reading of one "entry" element, shared by the timeline and the
// direct-message documents (their records have the same fields; only the
// timeline has "tag").
#pragma once

#include "UnitUtil.h"
#include "UnitXml.h"

#include <type_traits>

namespace EntryXml {

inline QString RequiredValue(xmlNodePtr element)
{
    std::optional<QString> value = Xml::TextValue(element);
    if (!value)
        throw EXmlValueError("required element without value");
    return *value;
}

template <class Item>
void ReadImage(xmlNodePtr image, Item &item)
{
    for (xmlNodePtr child : XmlChildElements(image)) {
        if (Xml::NameIs(child, "normal")) {
            if (std::optional<QString> value = Xml::TextValue(child))
                item.ImageUrl = *value;
        }
    }
}

template <class Item>
void ReadAuthor(xmlNodePtr author, Item &item)
{
    for (xmlNodePtr child : XmlChildElements(author)) {
        if (Xml::NameIs(child, "id")) {
            item.AuthorId = RequiredValue(child);
        } else if (Xml::NameIs(child, "name")) {
            if (std::optional<QString> value = Xml::TextValue(child))
                item.AuthorName = *value;
        } else if (Xml::NameIs(child, "image")) {
            ReadImage(child, item);
        }
    }
}

// Fills the item from the entry's children; throws EXmlValueError or
// EConvertError when a value cannot be read.
template <class Item>
void ReadEntry(xmlNodePtr entry, Item &item)
{
    constexpr bool hasTag = requires(Item i) { i.Tag; };
    for (xmlNodePtr child : XmlChildElements(entry)) {
        if (Xml::NameIs(child, "id")) {
            item.Id = RequiredValue(child);
        } else if (Xml::NameIs(child, "memo")) {
            if (std::optional<QString> value = Xml::TextValue(child))
                item.Memo = HtmlUnescape(*value);
        } else if (Xml::NameIs(child, "modified")) {
            item.Modified = ParseDateTimeText(RequiredValue(child));
        } else if (Xml::NameIs(child, "toid")) {
            if (std::optional<QString> value = Xml::TextValue(child))
                item.ToId = *value;
        } else if (Xml::NameIs(child, "author")) {
            ReadAuthor(child, item);
        } else if constexpr (hasTag) {
            if (Xml::NameIs(child, "tag")) {
                if (std::optional<QString> value = Xml::TextValue(child))
                    item.Tag = *value;
            }
        }
    }
}

// Reads every "entry" child of the root into a new record, finished by
// complete(item) and appended with add(item). False when the document does
// not load or a value cannot be read; the records appended before stay.
template <class Item, class Complete, class Add>
bool ReadEntries(const QByteArray &body, Complete complete, Add add)
{
    try {
        TXmlDocument doc(body);
        if (!doc.Loaded())
            return false;
        for (xmlNodePtr element : XmlChildElements(doc.Root())) {
            if (!Xml::NameIs(element, "entry"))
                continue;
            Item item;
            ReadEntry(element, item);
            complete(item);
            add(item);
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace EntryXml
