// The service's accounts and content: the demo user, friends who post, the
// timeline, the direct messages and what the client posted. Shared between
// the server's threads, so every member locks.
#pragma once

#include "SimDocuments.h"

#include <QRandomGenerator>
#include <mutex>
#include <optional>

struct TSimPost {
    QString Text;     // decoded
    QString RemsgId;  // as sent, empty when absent
};

enum class TSimPostKind { Friend, Reply, Direct };

class TSimContent {
public:
    explicit TSimContent(quint32 seed);

    static QString DemoUserId() { return QStringLiteral("wren"); }
    static bool CheckPassword(const QByteArray &user, const QByteArray &password);

    QList<TSimUser> Users() const;
    std::optional<TSimUser> User(const QString &id) const;

    // The initial content: about 45 entries over the last hours and a few
    // direct messages to the demo user.
    void Populate(const QDateTime &now);
    void Clear();

    // Newest first, at most count entries.
    QList<TSimEntry> Timeline(int count) const;
    QList<TSimEntry> MessagesTo(const QString &userId, int count) const;

    // A post of the demo user as the client sent it. Returns the new id.
    QString Post(const TSimPost &post);
    QList<TSimPost> Posts() const;
    void ClearPosts();

    // A friend's entry made now; author empty picks one. Returns the new id.
    QString AddFriendEntry(TSimPostKind kind, const QString &author, const QString &text,
                           const QString &tag = {});
    // Adds the entry as given; an entry without Id gets a new one.
    // hasId: whether the caller named an id at all (an empty one is kept).
    QString AddEntry(TSimEntry entry, bool hasId);

    // One random event of a friend: a post, a reply to the demo user or a
    // direct message.
    void RandomActivity();

private:
    QString NextIdLocked();
    QString NameOfLocked(const QString &userId) const;
    QString RandomFriendLocked();
    QString RandomTagLocked(const QString &userId);
    TSimEntry MakeLocked(const QString &author, const QString &text, const QDateTime &when);
    void InsertLocked(const TSimEntry &entry);

    mutable std::mutex FLock;
    QRandomGenerator FRandom;
    QList<TSimUser> FUsers;
    QList<TSimEntry> FTimeline;   // in insertion order
    QList<TSimEntry> FMessages;   // in insertion order
    QList<TSimPost> FPosts;
    quint64 FNextId = 5000001;
};
