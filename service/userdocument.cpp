#include "userdocument.h"

#include "xmldocument.h"

namespace {

void readOptional(xmlNodePtr element, QString &field)
{
    if (std::optional<QString> value = Xml::textValue(element))
        field = *value;
}

// The profile texts are free-form; one the parser cannot take as plain text
// is left empty rather than losing the whole record.
void readForgiving(xmlNodePtr element, QString &field)
{
    try {
        readOptional(element, field);
    } catch (const XmlValueError &) {
        field.clear();
    }
}

QString required(xmlNodePtr element)
{
    std::optional<QString> value = Xml::textValue(element);
    if (!value)
        throw XmlValueError("required element without value");
    return *value;
}

void readUser(xmlNodePtr user, UserRecord &item)
{
    for (xmlNodePtr child : XmlChildElements(user)) {
        if (Xml::nameIs(child, "id"))
            item.id = required(child);
        else if (Xml::nameIs(child, "name"))
            item.name = required(child);
        else if (Xml::nameIs(child, "url"))
            readOptional(child, item.url);
        else if (Xml::nameIs(child, "prof_url"))
            readForgiving(child, item.profUrl);
        else if (Xml::nameIs(child, "prof_msg"))
            readForgiving(child, item.profMsg);
        else if (Xml::nameIs(child, "tags"))
            readOptional(child, item.tags);
    }
}

} // namespace

bool UserDocument::parseXml(const QByteArray &body)
{
    clear();
    try {
        XmlDocument doc(body);
        if (!doc.loaded())
            return false;
        for (xmlNodePtr element : XmlChildElements(doc.root())) {
            if (!Xml::nameIs(element, "user"))
                continue;
            UserRecord item;
            readUser(element, item);
            add(item);
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
