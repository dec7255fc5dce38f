// The friends timeline document and its records.
#pragma once

#include "UnitUtil.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct TFriendItem {
    TDateTime Modified = 0;
    QString ImageUrl;
    QString Memo;        // unescaped and rewritten: ">toid " prefix, "[tag]" suffix
    QString AuthorId;
    QString Id;
    QString ToId;
    QString Tag;
    QString AuthorName;

    void Assign(const TFriendItem &other) { *this = other; }
};

// Owns its records, in document order.
class TFriends {
public:
    // Clears the list and reads the document. False when it cannot be loaded
    // or a value cannot be read; records completed before stay.
    bool ParseXml(const QByteArray &body);
    static QString FormatTags(const QString &tags);

    int Count() const { return int(FItems.size()); }
    const TFriendItem &Items(int index) const { return FItems[size_t(index)]; }
    void Add(const TFriendItem &item) { FItems.push_back(item); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TFriendItem> FItems;
};
