// The friends timeline document and its records.
#pragma once

#include "datetime.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct TimelineEntry {
    DateTime modified = 0;
    QString imageUrl;
    QString memo;        // unescaped and rewritten: ">toid " prefix, "[tag]" suffix
    QString authorId;
    QString id;
    QString toId;
    QString tag;
    QString authorName;

    void assign(const TimelineEntry &other) { *this = other; }
};

// Owns its records, in document order.
class TimelineDocument {
public:
    // Clears the list and reads the document. False when it cannot be loaded
    // or a value cannot be read; records completed before stay.
    bool parseXml(const QByteArray &body);
    static QString FormatTags(const QString &tags);

    int count() const { return int(m_items.size()); }
    const TimelineEntry &items(int index) const { return m_items[size_t(index)]; }
    void add(const TimelineEntry &item) { m_items.push_back(item); }
    void clear() { m_items.clear(); }

private:
    std::vector<TimelineEntry> m_items;
};
