/*
 * Holds the in-memory content of the simulated service: users, a timeline, direct messages and a
 * record of the posts the client sent. Every public method takes FLock, and the helpers ending in
 * Locked expect the lock to be held already, so they are only called from inside such methods. New
 * entries take ids from a counter that grows with each one, and FRandom, built from the given
 * seed, makes every random choice. Reads return copies sorted newest first; writes append to
 * FTimeline or FMessages according to each entry's Direct flag.
 */
#include "SimContent.h"

#include <QStringList>
#include <algorithm>

namespace {

// What friends say: a mix of plain text, the service's marks, addresses and
// characters that need escaping.
const QStringList kFriendTexts = {
    QStringLiteral("おはようございます。今日もいい天気ですね"),
    QStringLiteral("お昼はラーメンにしました {@J|0}"),
    QStringLiteral("会議が長引いて昼ご飯を食べそこねた {@J|1}"),
    QStringLiteral("新しいカフェを見つけた http://example.com/cafe"),
    QStringLiteral("<b>太字</b>にはならないはず & そのまま表示"),
    QStringLiteral("\"引用\" のテスト、記号 < と > の確認"),
    QStringLiteral("電車が遅れています…"),
    QStringLiteral("今日の夕焼けがきれいだった"),
    QStringLiteral("週末は山登りの予定 http://example.com/mountain?day=sat&time=am"),
    QStringLiteral("読書中：『吾輩は猫である』"),
    QStringLiteral("{@J|0}{@J|0} 二つ付けてみた"),
    QStringLiteral("コーヒー三杯目。そろそろやめておこう"),
    QStringLiteral("プログラムのバグが取れない… {@J|1}"),
    QStringLiteral("桜が咲き始めました http://example.com/photos/sakura.jpg"),
    QStringLiteral("雨なので家でのんびり"),
    QStringLiteral("A&B社の新製品、気になる"),
    QStringLiteral("今夜は鍋にしよう"),
    QStringLiteral("明日は早起きしないと"),
};

const QStringList kRepliesToDemo = {
    QStringLiteral("そうですね！私もそう思います"),
    QStringLiteral("ありがとう、助かりました"),
    QStringLiteral("明日の件、了解です {@J|0}"),
    QStringLiteral("それは知らなかった http://example.com/news/123"),
    QStringLiteral("今度教えてください"),
};

const QStringList kDemoTexts = {
    QStringLiteral("Wrenletを試しています"),
    QStringLiteral("今日は仕事が忙しい"),
    QStringLiteral("日記を書こう。今日は晴れ"),
    QStringLiteral("お茶がおいしい季節になりました"),
    QStringLiteral("新しいバージョンを試しています http://example.com/wrenlet"),
};

const QStringList kDemoReplies = {
    QStringLiteral("いいですね！"),
    QStringLiteral("私も行きたい {@J|0}"),
    QStringLiteral("お疲れさまです"),
};

const QStringList kDirectTexts = {
    QStringLiteral("明日の打ち合わせは10時からでお願いします"),
    QStringLiteral("資料を送りました http://example.com/docs/42"),
    QStringLiteral("今度ご飯行きましょう"),
    QStringLiteral("例の件、どうなりました？"),
    QStringLiteral("写真ありがとう！ <3 & またね"),
};

// A post "/D @id text" is a direct message to id.
bool SplitDirect(const QString &text, QString &to, QString &rest)
{
    // The target id runs from after "/D @" up to the first space; for example "/D @yuki see you"
    // gives to "yuki" and rest "see you".
    static const QString prefix = QStringLiteral("/D @");
    if (!text.startsWith(prefix))
        return false;
    int space = text.indexOf(u' ', prefix.size());
    // An empty id ("/D @ text") or a text with no space (indexOf gives -1) is treated as an
    // ordinary post.
    if (space <= prefix.size())
        return false;
    to = text.mid(prefix.size(), space - prefix.size());
    rest = text.mid(space + 1);
    return true;
}

} // namespace

TSimContent::TSimContent(quint32 seed) : FRandom(seed)
{
    // The demo user must stay at index 0, because RandomFriendLocked skips that index to pick only
    // friends.
    FUsers = {
        {DemoUserId(), QStringLiteral("ミソサザイ"), QStringLiteral("Wrenletで日記をつけています。"),
         QStringLiteral("http://example.com/wren"), QStringLiteral("日記,仕事,Wrenlet")},
        {QStringLiteral("hanako"), QStringLiteral("佐藤花子"), QStringLiteral("カフェ巡りが好きです"),
         QStringLiteral("http://example.com/hanako"), QStringLiteral("カフェ,写真")},
        {QStringLiteral("ichiro"), QStringLiteral("鈴木一郎"), QStringLiteral("野球と山登り"),
         QStringLiteral("http://example.com/ichiro"), QStringLiteral("野球,山")},
        {QStringLiteral("yuki"), QStringLiteral("田中ゆき"), QStringLiteral("本を読んでいます"),
         QStringLiteral("http://example.com/yuki"), QStringLiteral("読書,料理")},
        {QStringLiteral("takeshi"), QStringLiteral("髙橋武"), QStringLiteral("プログラマーです"),
         QStringLiteral("http://example.com/takeshi"), QStringLiteral("仕事,プログラム")},
    };
}

bool TSimContent::CheckPassword(const QByteArray &user, const QByteArray &password)
{
    // Only this one fixed account is accepted; any other user or password fails.
    return user == "wren" && password == "wrenpass";
}

QList<TSimUser> TSimContent::Users() const
{
    std::lock_guard lock(FLock);
    return FUsers;
}

std::optional<TSimUser> TSimContent::User(const QString &id) const
{
    // Returns a copy, so the caller keeps a usable value after the lock is released.
    std::lock_guard lock(FLock);
    for (const TSimUser &u : FUsers)
        if (u.Id == id)
            return u;
    return std::nullopt;
}

// Ids are decimal strings of a counter that only grows, so later entries get larger ids unless
// AddEntry is given its own.
QString TSimContent::NextIdLocked()
{
    return QString::number(FNextId++);
}

QString TSimContent::NameOfLocked(const QString &userId) const
{
    for (const TSimUser &u : FUsers)
        if (u.Id == userId)
            return u.Name;
    // An unknown id is used as its own display name.
    return userId;
}

// The index is 1 plus a value below size - 1; with the five users built here that is 1 to 4.
QString TSimContent::RandomFriendLocked()
{
    // Everyone but the demo user, who comes first.
    return FUsers[1 + int(FRandom.bounded(quint32(FUsers.size() - 1)))].Id;
}

QString TSimContent::RandomTagLocked(const QString &userId)
{
    for (const TSimUser &u : FUsers) {
        if (u.Id != userId)
            continue;
        // Tags are stored as a comma list; empty pieces are dropped, so a gap such as ",," never
        // becomes a tag.
        QStringList tags = u.Tags.split(u',', Qt::SkipEmptyParts);
        if (tags.isEmpty())
            return {};
        return tags[int(FRandom.bounded(quint32(tags.size())))];
    }
    // An unknown user, or one with no tags, gives an empty tag.
    return {};
}

TSimEntry TSimContent::MakeLocked(const QString &author, const QString &text, const QDateTime &when)
{
    TSimEntry e;
    e.Id = NextIdLocked();
    e.AuthorId = author;
    e.AuthorName = NameOfLocked(author);
    e.Text = text;
    e.Modified = when;
    return e;
}

// Direct entries go to the message list and all others go to the timeline.
void TSimContent::InsertLocked(const TSimEntry &entry)
{
    (entry.Direct ? FMessages : FTimeline).append(entry);
}

void TSimContent::Populate(const QDateTime &now)
{
    std::lock_guard lock(FLock);
    // Each pick advances FRandom, so the order of the draws below decides the content.
    auto pick = [this](const QStringList &list) {
        return list[int(FRandom.bounded(quint32(list.size())))];
    };

    // Oldest first so that ids grow with time.
    const int count = 45;
    // Starts six hours back and moves forward 240 to 479 s per entry, which averages about 4.5
    // hours over 45 entries. Any step that would pass now is held at now.
    QDateTime when = now.addSecs(-6 * 3600);
    for (int i = 0; i < count; ++i) {
        when = when.addSecs(240 + qint64(FRandom.bounded(240u)));
        if (when > now)
            when = now;
        // The roll splits entries this way: 0–14 are the demo user's own posts, 15–29 are friends'
        // replies to the demo user, 30–37 are the demo user's replies to a friend, and 38–99 are
        // plain friend posts.
        int roll = int(FRandom.bounded(100u));
        TSimEntry e;
        if (roll < 15) {
            e = MakeLocked(DemoUserId(), pick(kDemoTexts), when);
            if (FRandom.bounded(2u))
                e.Tag = RandomTagLocked(DemoUserId());
        } else if (roll < 30) {
            e = MakeLocked(RandomFriendLocked(), pick(kRepliesToDemo), when);
            e.ToId = DemoUserId();
        } else if (roll < 38) {
            e = MakeLocked(DemoUserId(), pick(kDemoReplies), when);
            e.ToId = RandomFriendLocked();
        } else {
            QString author = RandomFriendLocked();
            e = MakeLocked(author, pick(kFriendTexts), when);
            // About 3 in 10 friend posts get a tag, and about 1 in 10 of those get a second tag
            // after ",,".
            if (FRandom.bounded(10u) < 3)
                e.Tag = RandomTagLocked(author);
            if (!e.Tag.isEmpty() && FRandom.bounded(10u) == 0)
                e.Tag = e.Tag + QStringLiteral(",,") + RandomTagLocked(author);
        }
        InsertLocked(e);
    }

    // Direct messages are spaced an hour apart, the last one 70 minutes before now; with five
    // texts the first is 5 h 10 min back.
    for (int i = 0; i < kDirectTexts.size(); ++i) {
        TSimEntry e = MakeLocked(RandomFriendLocked(), kDirectTexts[i],
                                 now.addSecs(-3600 * (kDirectTexts.size() - i) - 600));
        e.ToId = DemoUserId();
        e.Direct = true;
        InsertLocked(e);
    }
}

void TSimContent::Clear()
{
    // Only entries are removed; the users, the post record and the id counter stay.
    std::lock_guard lock(FLock);
    FTimeline.clear();
    FMessages.clear();
}

namespace {

QList<TSimEntry> NewestFirst(QList<TSimEntry> entries, int count)
{
    // Later insertions win among equal times.
    std::reverse(entries.begin(), entries.end());
    // Reversing first and then sorting stably by time puts the later-inserted of two entries with
    // equal times first.
    std::stable_sort(entries.begin(), entries.end(), [](const TSimEntry &a, const TSimEntry &b) {
        return a.Modified > b.Modified;
    });
    // A negative count means no limit.
    if (count >= 0 && entries.size() > count)
        entries.resize(count);
    return entries;
}

} // namespace

QList<TSimEntry> TSimContent::Timeline(int count) const
{
    std::lock_guard lock(FLock);
    return NewestFirst(FTimeline, count);
}

QList<TSimEntry> TSimContent::MessagesTo(const QString &userId, int count) const
{
    std::lock_guard lock(FLock);
    QList<TSimEntry> mine;
    // Only messages addressed to userId are kept; messages that user sent to others are left out.
    for (const TSimEntry &e : FMessages)
        if (e.ToId == userId)
            mine << e;
    return NewestFirst(mine, count);
}

QString TSimContent::Post(const TSimPost &post)
{
    std::lock_guard lock(FLock);
    // Every post is recorded exactly as sent, before it is turned into an entry.
    FPosts << post;
    QDateTime now = QDateTime::currentDateTime();
    QString to, rest;
    // A "/D @id text" post becomes a direct message from the demo user to id, carrying only the
    // text after the id.
    if (SplitDirect(post.Text, to, rest)) {
        TSimEntry e = MakeLocked(DemoUserId(), rest, now);
        e.ToId = to;
        e.Direct = true;
        InsertLocked(e);
        return e.Id;
    }
    TSimEntry e = MakeLocked(DemoUserId(), post.Text, now);
    // A reply takes the author of the entry with that id as its ToId. An unknown id leaves ToId
    // empty, and if several entries share the id the last one found wins.
    if (!post.RemsgId.isEmpty()) {
        for (const QList<TSimEntry> *list : {&FTimeline, &FMessages})
            for (const TSimEntry &other : *list)
                if (other.Id == post.RemsgId)
                    e.ToId = other.AuthorId;
    }
    InsertLocked(e);
    return e.Id;
}

QList<TSimPost> TSimContent::Posts() const
{
    std::lock_guard lock(FLock);
    return FPosts;
}

void TSimContent::ClearPosts()
{
    std::lock_guard lock(FLock);
    FPosts.clear();
}

QString TSimContent::AddFriendEntry(TSimPostKind kind, const QString &author, const QString &text,
                                    const QString &tag)
{
    std::lock_guard lock(FLock);
    // An empty author means a random friend.
    QString who = author.isEmpty() ? RandomFriendLocked() : author;
    TSimEntry e = MakeLocked(who, text, QDateTime::currentDateTime());
    e.Tag = tag;
    // Reply and Direct entries both address the demo user, but only Direct entries go into the
    // message list.
    if (kind != TSimPostKind::Friend)
        e.ToId = DemoUserId();
    e.Direct = kind == TSimPostKind::Direct;
    InsertLocked(e);
    return e.Id;
}

QString TSimContent::AddEntry(TSimEntry entry, bool hasId)
{
    std::lock_guard lock(FLock);
    // With hasId the given id is kept even when it is empty, and the counter does not move.
    if (!hasId)
        entry.Id = NextIdLocked();
    if (entry.AuthorName.isEmpty())
        entry.AuthorName = NameOfLocked(entry.AuthorId);
    // An invalid time is replaced by now, so the entry sorts by a real time.
    if (!entry.Modified.isValid())
        entry.Modified = QDateTime::currentDateTime();
    InsertLocked(entry);
    return entry.Id;
}

void TSimContent::RandomActivity()
{
    QString author, text;
    TSimPostKind kind = TSimPostKind::Friend;
    {
        std::lock_guard lock(FLock);
        author = RandomFriendLocked();
        int roll = int(FRandom.bounded(100u));
        auto pick = [this](const QStringList &list) {
            return list[int(FRandom.bounded(quint32(list.size())))];
        };
        // Of each 100 rolls, 15 give replies to the demo user, 10 give direct messages and the
        // rest give plain friend posts.
        if (roll < 15) {
            kind = TSimPostKind::Reply;
            text = pick(kRepliesToDemo);
        } else if (roll < 25) {
            kind = TSimPostKind::Direct;
            text = pick(kDirectTexts);
        } else {
            text = pick(kFriendTexts);
        }
    }
    AddFriendEntry(kind, author, text);
}
