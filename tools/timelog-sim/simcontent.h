// The service's accounts and content: the demo user, friends who post, the
// timeline, the direct messages and what the client posted. Shared between
// the server's threads, so every member locks.
#pragma once

#include "simdocuments.h"

#include <QRandomGenerator>
#include <mutex>
#include <optional>

struct SimPost {
    QString text;     // decoded
    QString remsgId;  // as sent, empty when absent
};

enum class SimPostKind { Friend, reply, direct };

class SimContent {
public:
    explicit SimContent(quint32 seed);

    static QString demoUserId() { return QStringLiteral("wren"); }
    static bool checkPassword(const QByteArray &user, const QByteArray &password);

    QList<SimUser> users() const;
    std::optional<SimUser> user(const QString &id) const;

    // The initial content: about 45 entries over the last hours and a few
    // direct messages to the demo user.
    void populate(const QDateTime &now);
    void clear();

    // Newest first, at most count entries.
    QList<SimEntry> timeline(int count) const;
    QList<SimEntry> messagesTo(const QString &userId, int count) const;

    // A post of the demo user as the client sent it. Returns the new id.
    QString Post(const SimPost &post);
    QList<SimPost> posts() const;
    void clearPosts();

    // A friend's entry made now; author empty picks one. Returns the new id.
    QString addFriendEntry(SimPostKind kind, const QString &author, const QString &text,
                           const QString &tag = {});
    // Adds the entry as given; an entry without Id gets a new one.
    // hasId: whether the caller named an id at all (an empty one is kept).
    QString addEntry(SimEntry entry, bool hasId);

    // One random event of a friend: a post, a reply to the demo user or a
    // direct message.
    void randomActivity();

private:
    QString nextIdLocked();
    QString nameOfLocked(const QString &userId) const;
    QString randomFriendLocked();
    QString randomTagLocked(const QString &userId);
    SimEntry makeLocked(const QString &author, const QString &text, const QDateTime &when);
    void insertLocked(const SimEntry &entry);

    mutable std::mutex m_lock;
    QRandomGenerator m_random;
    QList<SimUser> m_users;
    QList<SimEntry> m_timeline;   // in insertion order
    QList<SimEntry> m_messages;   // in insertion order
    QList<SimPost> m_posts;
    quint64 m_nextId = 5000001;
};
