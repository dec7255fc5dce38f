#include "directmessagedocument.h"

#include "entryxml.h"

bool DirectMessageDocument::parseXml(const QByteArray &body)
{
    clear();
    // Direct messages are shown as sent: no mark codes, reply target or tags.
    return entryXml::readEntries<DirectMessage>(
        body, [](DirectMessage &) {}, [this](const DirectMessage &item) { add(item); });
}
