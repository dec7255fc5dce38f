// Reading of the "entry" elements, shared by the timeline and the
// direct-message documents (their records have the same fields; only the
// timeline has "tag").
#pragma once

#include "datetime.h"
#include "textutil.h"
#include "xmldocument.h"

#include <cstring>
#include <vector>

namespace entryXml {

// The memo's entity references (&nbsp; &lt; &gt; &quot; &amp;) in one pass
// over the UTF-8 bytes; "&amp;lt;" becomes "&lt;", as replacing the five
// one after the other, "&amp;" last, does.
inline QString unescapedText(std::string_view bytes)
{
    static constexpr struct {
        const char *name;
        size_t length;
        char replacement;
    } entities[] = {{"&nbsp;", 6, ' '}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&amp;", 5, '&'}};
    if (bytes.find('&') == std::string_view::npos)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QByteArray out;   // the text only shrinks
    out.reserve(qsizetype(bytes.size()));
    const size_t size = bytes.size();
    size_t done = 0;
    for (size_t at = bytes.find('&'); at != std::string_view::npos; at = bytes.find('&', at)) {
        bool replaced = false;
        for (const auto &entity : entities) {
            if (size - at >= entity.length && std::memcmp(bytes.data() + at, entity.name, entity.length) == 0) {
                out.append(bytes.data() + done, qsizetype(at - done));
                out += entity.replacement;
                at += entity.length;
                done = at;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            ++at;
    }
    out.append(bytes.data() + done, qsizetype(size - done));
    return QString::fromUtf8(out.constData(), out.size());
}

// Collects the entries of a document under any root; complete(item) finishes
// each one before it is kept.
template <class Item, class Complete>
class EntryReader : public XmlRecordReader {
public:
    explicit EntryReader(Complete complete) : m_complete(complete) {}

    std::vector<Item> items;

protected:
    enum Tag { Entry = 1, Id, Memo, Modified, ToId, EntryTag, Author, AuthorId, AuthorName, Image, Normal, Field };

    static bool is(const char *name, const char *wanted) { return name && std::strcmp(name, wanted) == 0; }

    int enter(int parent, const char *name) override
    {
        constexpr bool hasTag = requires(Item i) { i.tag; };
        switch (parent) {
        case Root:
            if (!is(name, "entry"))
                return Skip;
            m_item = Item();
            return Entry;
        case Entry:
            if (is(name, "id"))
                return Id;
            if (is(name, "memo"))
                return Memo;
            if (is(name, "modified"))
                return Modified;
            if (is(name, "toid"))
                return ToId;
            if (is(name, "author"))
                return Author;
            if (hasTag && is(name, "tag"))
                return EntryTag;
            return Skip;
        case Author:
            if (is(name, "id"))
                return AuthorId;
            if (is(name, "name"))
                return AuthorName;
            if (is(name, "image"))
                return Image;
            return Skip;
        case Image:
            return is(name, "normal") ? Normal : Skip;
        default:
            // Inside a field: it only spoils the field's value.
            return Skip;
        }
    }

    void leave(int tag, const XmlValue &value) override
    {
        switch (tag) {
        case Entry:
            m_complete(m_item);
            items.push_back(std::move(m_item));
            break;
        case Id:
            m_item.id = value.required();
            break;
        case Memo:
            if (value.isInvalid())
                value.text();   // throws
            if (value.kind() == XmlValue::Text)
                m_item.memo = unescapedText(value.bytes());
            break;
        case Modified:
            m_item.modified = parseDateTimeText(value.required());
            break;
        case ToId:
            assignOptional(value, m_item.toId);
            break;
        case EntryTag:
            if constexpr (requires(Item i) { i.tag; })
                assignOptional(value, m_item.tag);
            break;
        case AuthorId:
            m_item.authorId = value.required();
            break;
        case AuthorName:
            assignOptional(value, m_item.authorName);
            break;
        case Normal:
            assignOptional(value, m_item.imageUrl);
            break;
        default:
            break;
        }
    }

private:
    static void assignOptional(const XmlValue &value, QString &field)
    {
        if (std::optional<QString> text = value.text())
            field = std::move(*text);
    }

    Complete m_complete;
    Item m_item;
};

// Reads every "entry" child of the root into a new record, finished by
// complete(item) and appended with add(item). False when the document does
// not load or a value cannot be read; the records appended before stay.
template <class Item, class Complete, class Add>
bool readEntries(const QByteArray &body, Complete complete, Add add)
{
    EntryReader<Item, Complete> reader(complete);
    if (!reader.read(body))
        return false;
    for (const Item &item : reader.items)
        add(item);
    return !reader.failed();
}

} // namespace entryXml
