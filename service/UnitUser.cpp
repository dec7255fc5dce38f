/*
 * Reads a user-record XML document into TUsers: each user element under the root becomes one
 * record, its known child elements fill the fields and other children are skipped. A missing id or
 * name value throws out of ReadUser, while the free-form profile texts are cleared instead of
 * failing the record.
 */
#include "UnitUser.h"

#include "UnitXml.h"

namespace {

void ReadOptional(xmlNodePtr element, QString &field)
{
    // An element without a value leaves the field as it was.
    if (std::optional<QString> value = Xml::TextValue(element))
        field = *value;
}

// The profile texts are free-form; one the parser cannot take as plain text
// is left empty rather than losing the whole record.
void ReadForgiving(xmlNodePtr element, QString &field)
{
    try {
        ReadOptional(element, field);
    } catch (const EXmlValueError &) {
        field.clear();
    }
}

QString Required(xmlNodePtr element)
{
    std::optional<QString> value = Xml::TextValue(element);
    if (!value)
        throw EXmlValueError("required element without value");
    return *value;
}

void ReadUser(xmlNodePtr user, TUserItem &item)
{
    // A repeated child overwrites the earlier value, so the last one counts.
    for (xmlNodePtr child : XmlChildElements(user)) {
        if (Xml::NameIs(child, "id"))
            item.Id = Required(child);
        else if (Xml::NameIs(child, "name"))
            item.Name = Required(child);
        else if (Xml::NameIs(child, "url"))
            ReadOptional(child, item.Url);
        else if (Xml::NameIs(child, "prof_url"))
            ReadForgiving(child, item.ProfUrl);
        else if (Xml::NameIs(child, "prof_msg"))
            ReadForgiving(child, item.ProfMsg);
        else if (Xml::NameIs(child, "tags"))
            ReadOptional(child, item.Tags);
    }
}

} // namespace

bool TUsers::ParseXml(const QByteArray &body)
{
    Clear();
    try {
        TXmlDocument doc(body);
        // A body that does not load as XML gives false with the list left empty.
        if (!doc.Loaded())
            return false;
        for (xmlNodePtr element : XmlChildElements(doc.Root())) {
            // Other elements at this level are skipped.
            if (!Xml::NameIs(element, "user"))
                continue;
            TUserItem item;
            ReadUser(element, item);
            Add(item);
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
