// The user-record document.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct UserRecord {
    QString id;
    QString tags;       // comma-separated
    QString profMsg;
    QString profUrl;
    QString name;
    QString url;
};

// Filled only by parseXml, which clears it first. items indexes the vector directly, so the index
// must lie in 0 to count() - 1.
class UserDocument {
public:
    bool parseXml(const QByteArray &body);

    int count() const { return int(m_items.size()); }
    const UserRecord &items(int index) const { return m_items[size_t(index)]; }
    void add(const UserRecord &item) { m_items.push_back(item); }
    void clear() { m_items.clear(); }

private:
    std::vector<UserRecord> m_items;
};
