// The user-record document.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// One user record; fields that no element filled stay empty.
struct TUserItem {
    QString Id;
    QString Tags;       // comma-separated
    QString ProfMsg;
    QString ProfUrl;
    QString Name;
    QString Url;
};

class TUsers {
public:
    // Starts from an empty list; false when the body does not load as XML.
    bool ParseXml(const QByteArray &body);

    int Count() const { return int(FItems.size()); }
    // No range check: index must lie in 0 to Count()-1.
    const TUserItem &Items(int index) const { return FItems[size_t(index)]; }
    void Add(const TUserItem &item) { FItems.push_back(item); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TUserItem> FItems;
};
