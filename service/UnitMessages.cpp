#include "UnitMessages.h"

#include "UnitEntryXml.h"

bool TMessages::ParseXml(const QByteArray &body)
{
    Clear();
    // Direct messages are shown as sent: no mark codes, reply target or tags.
    return EntryXml::ReadEntries<TMessageItem>(
        body, [](TMessageItem &) {}, [this](const TMessageItem &item) { Add(item); });
}
