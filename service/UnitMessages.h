// The direct-message document and its records.
#pragma once

#include "UnitUtil.h"

#include <QByteArray>
#include <QString>
#include <vector>

// One direct message; Modified stays 0, meaning no time seen, until a time is read.
struct TMessageItem {
    QString Id;
    QString AuthorId;
    QString ToId;
    TDateTime Modified = 0;
    QString Memo;        // unescaped only
    QString ImageUrl;
    QString AuthorName;

    void Assign(const TMessageItem &other) { *this = other; }
};

class TMessages {
public:
    bool ParseXml(const QByteArray &body);

    int Count() const { return int(FItems.size()); }
    // No range check: index must lie in 0 to Count()-1.
    const TMessageItem &Items(int index) const { return FItems[size_t(index)]; }
    // ParseXml clears the list, then appends each record here in document order.
    void Add(const TMessageItem &item) { FItems.push_back(item); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TMessageItem> FItems;
};
