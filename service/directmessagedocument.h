// The direct-message document and its records.
#pragma once

#include "datetime.h"

#include <QByteArray>
#include <QString>
#include <vector>

// One direct message as the entry reader fills it. Fields whose element is absent keep their empty
// or zero value.
struct DirectMessage {
    QString id;
    QString authorId;
    QString toId;
    DateTime modified = 0;
    QString memo;        // unescaped only
    QString imageUrl;
    QString authorName;

    void assign(const DirectMessage &other) { *this = other; }
};

class DirectMessageDocument {
public:
    bool parseXml(const QByteArray &body);

    int count() const { return int(m_items.size()); }
    // index must lie in 0..count()-1, because the vector is indexed without a check.
    const DirectMessage &items(int index) const { return m_items[size_t(index)]; }
    void add(const DirectMessage &item) { m_items.push_back(item); }
    void clear() { m_items.clear(); }

private:
    // Holds the records in the order in which add was called.
    std::vector<DirectMessage> m_items;
};
