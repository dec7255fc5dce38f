/*
 * Reads user records from an XML body. UserReader maps each element name to a tag in enter, stores
 * element values into the record in progress in leave, and appends that record when its user
 * element closes. parseXml then copies the collected records into the document.
 */
#include "userdocument.h"

#include "xmldocument.h"

#include <cstring>

namespace {

class UserReader : public XmlRecordReader {
public:
    std::vector<UserRecord> items;

protected:
    enum Tag { User = 1, Id, Name, Url, ProfUrl, ProfMsg, Tags };

    // Only user elements directly under the root start a record, resetting m_item. Field elements
    // count only inside one; any other element, or a null name, returns Skip.
    int enter(int parent, const char *name) override
    {
        if (!name)
            return Skip;
        if (parent == Root) {
            if (std::strcmp(name, "user") != 0)
                return Skip;
            m_item = UserRecord();
            return User;
        }
        if (parent != User)
            return Skip;
        static constexpr struct {
            const char *name;
            Tag tag;
        } fields[] = {{"id", Id}, {"name", Name}, {"url", Url}, {"prof_url", ProfUrl},
                      {"prof_msg", ProfMsg}, {"tags", Tags}};
        for (const auto &field : fields) {
            if (std::strcmp(name, field.name) == 0)
                return field.tag;
        }
        return Skip;
    }

    void leave(int tag, const XmlValue &value) override
    {
        switch (tag) {
        case User:
            // Moving out is fine because the next user element resets m_item before any field is
            // stored.
            items.push_back(std::move(m_item));
            break;
        case Id:
            m_item.id = value.required();
            break;
        case Name:
            m_item.name = value.required();
            break;
        case Url:
            readOptional(value, m_item.url);
            break;
        case ProfUrl:
            readForgiving(value, m_item.profUrl);
            break;
        case ProfMsg:
            readForgiving(value, m_item.profMsg);
            break;
        case Tags:
            readOptional(value, m_item.tags);
            break;
        default:
            break;
        }
    }

private:
    // A value without text leaves the field as it was, which is empty after the reset.
    static void readOptional(const XmlValue &value, QString &field)
    {
        if (std::optional<QString> text = value.text())
            field = std::move(*text);
    }

    // The profile texts are free-form; one the parser cannot take as plain
    // text is left empty rather than losing the whole record.
    static void readForgiving(const XmlValue &value, QString &field)
    {
        if (value.isInvalid())
            field.clear();
        else
            readOptional(value, field);
    }

    UserRecord m_item;
};

} // namespace

bool UserDocument::parseXml(const QByteArray &body)
{
    clear();
    UserReader reader;
    // A body the reader cannot take leaves the document empty. Records read before a later failure
    // are still added, and false is returned.
    if (!reader.read(body))
        return false;
    for (const UserRecord &item : reader.items)
        add(item);
    return !reader.failed();
}
