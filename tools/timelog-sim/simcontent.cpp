/*
 * Holds the simulated service's state behind one mutex: five users headed by the demo user, the
 * timeline and direct messages in insertion order, and the raw posts the client sent. Public
 * methods take m_lock and then call the helpers ending in "Locked", which expect the lock held and
 * do not take it themselves. Entries get ascending numeric ids from one counter, and reads sort
 * copies newest first. populate seeds the initial content; randomActivity and addFriendEntry add
 * friend entries later, and Post records a client post and turns it into an entry of the demo
 * user.
 */
#include "simcontent.h"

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
bool splitDirect(const QString &text, QString &to, QString &rest)
{
    // The recipient is the text between "/D @" and the next space, and the rest is everything
    // after that space. "/D @ hi" (space right after the prefix) and "/D @hanako" (no space) are
    // not direct messages, since indexOf gives prefix.size() or -1.
    static const QString prefix = QStringLiteral("/D @");
    if (!text.startsWith(prefix))
        return false;
    int space = text.indexOf(u' ', prefix.size());
    if (space <= prefix.size())
        return false;
    to = text.mid(prefix.size(), space - prefix.size());
    rest = text.mid(space + 1);
    return true;
}

} // namespace

SimContent::SimContent(quint32 seed) : m_random(seed)
{
    m_users = {
        {demoUserId(), QStringLiteral("ミソサザイ"), QStringLiteral("Wrenletで日記をつけています。"),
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

bool SimContent::checkPassword(const QByteArray &user, const QByteArray &password)
{
    // Only one pair matches: the demo user's id with its fixed password.
    return user == "wren" && password == "wrenpass";
}

QList<SimUser> SimContent::users() const
{
    std::lock_guard lock(m_lock);
    return m_users;
}

std::optional<SimUser> SimContent::user(const QString &id) const
{
    std::lock_guard lock(m_lock);
    for (const SimUser &u : m_users)
        if (u.id == id)
            return u;
    return std::nullopt;
}

QString SimContent::nextIdLocked()
{
    // Post-increment hands out 5000001, 5000002, ... so generated ids grow in creation order.
    return QString::number(m_nextId++);
}

QString SimContent::nameOfLocked(const QString &userId) const
{
    for (const SimUser &u : m_users)
        if (u.id == userId)
            return u.name;
    // An unknown id falls back to the id itself as the display name.
    return userId;
}

// bounded(size - 1) yields 0..3 with the five users, and adding 1 skips index 0; this relies on
// the demo user being first and on there being at least two users.
QString SimContent::randomFriendLocked()
{
    // Everyone but the demo user, who comes first.
    return m_users[1 + int(m_random.bounded(quint32(m_users.size() - 1)))].id;
}

QString SimContent::randomTagLocked(const QString &userId)
{
    for (const SimUser &u : m_users) {
        if (u.id != userId)
            continue;
        // Tags are comma-separated; SkipEmptyParts drops empty pieces, so a user with no tags, or
        // an unknown id, yields an empty tag.
        QStringList tags = u.tags.split(u',', Qt::SkipEmptyParts);
        if (tags.isEmpty())
            return {};
        return tags[int(m_random.bounded(quint32(tags.size())))];
    }
    return {};
}

SimEntry SimContent::makeLocked(const QString &author, const QString &text, const QDateTime &when)
{
    SimEntry e;
    e.id = nextIdLocked();
    e.authorId = author;
    e.authorName = nameOfLocked(author);
    e.text = text;
    e.modified = when;
    return e;
}

void SimContent::insertLocked(const SimEntry &entry)
{
    (entry.direct ? m_messages : m_timeline).append(entry);
}

void SimContent::populate(const QDateTime &now)
{
    std::lock_guard lock(m_lock);
    auto pick = [this](const QStringList &list) {
        return list[int(m_random.bounded(quint32(list.size())))];
    };

    // Oldest first so that ids grow with time.
    const int count = 45;
    // Starting six hours back and stepping 240..479 s per entry, 45 steps add at most 21555 s,
    // which stays below the 21600 s of six hours.
    QDateTime when = now.addSecs(-6 * 3600);
    for (int i = 0; i < count; ++i) {
        when = when.addSecs(240 + qint64(m_random.bounded(240u)));
        if (when > now)
            when = now;
        // roll 0-14 is a demo entry, 15-29 a friend's reply to the demo user, 30-37 a demo reply
        // to a friend, and 38-99 a plain friend post.
        int roll = int(m_random.bounded(100u));
        SimEntry e;
        if (roll < 15) {
            e = makeLocked(demoUserId(), pick(kDemoTexts), when);
            if (m_random.bounded(2u))
                e.tag = randomTagLocked(demoUserId());
        } else if (roll < 30) {
            e = makeLocked(randomFriendLocked(), pick(kRepliesToDemo), when);
            e.toId = demoUserId();
        } else if (roll < 38) {
            e = makeLocked(demoUserId(), pick(kDemoReplies), when);
            e.toId = randomFriendLocked();
        } else {
            QString author = randomFriendLocked();
            e = makeLocked(author, pick(kFriendTexts), when);
            // 30% of friend posts get a tag; one in ten of those gets a second tag joined by ",",
            // leaving an empty piece, e.g. "カフェ,,写真".
            if (m_random.bounded(10u) < 3)
                e.tag = randomTagLocked(author);
            if (!e.tag.isEmpty() && m_random.bounded(10u) == 0)
                e.tag = e.tag + QStringLiteral(",,") + randomTagLocked(author);
        }
        insertLocked(e);
    }

    // The i-th direct message is dated (5 - i) hours plus 10 minutes ago: the first is 5h10m old,
    // the last 1h10m. They are made after the timeline, so their ids exceed every timeline id even
    // though they are older.
    for (int i = 0; i < kDirectTexts.size(); ++i) {
        SimEntry e = makeLocked(randomFriendLocked(), kDirectTexts[i],
                                 now.addSecs(-3600 * (kDirectTexts.size() - i) - 600));
        e.toId = demoUserId();
        e.direct = true;
        insertLocked(e);
    }
}

// Posts, users and the id counter are kept, so ids made after a clear continue from the old
// counter.
void SimContent::clear()
{
    std::lock_guard lock(m_lock);
    m_timeline.clear();
    m_messages.clear();
}

namespace {

// Reversing first puts later insertions ahead, and stable_sort keeps that order among equal times,
// so of two entries with the same time, the later-inserted one comes first. A negative count keeps
// everything; 0 returns none.
QList<SimEntry> newestFirst(QList<SimEntry> entries, int count)
{
    // Later insertions win among equal times.
    std::reverse(entries.begin(), entries.end());
    std::stable_sort(entries.begin(), entries.end(), [](const SimEntry &a, const SimEntry &b) {
        return a.modified > b.modified;
    });
    if (count >= 0 && entries.size() > count)
        entries.resize(count);
    return entries;
}

} // namespace

QList<SimEntry> SimContent::timeline(int count) const
{
    std::lock_guard lock(m_lock);
    return newestFirst(m_timeline, count);
}

QList<SimEntry> SimContent::messagesTo(const QString &userId, int count) const
{
    std::lock_guard lock(m_lock);
    QList<SimEntry> mine;
    for (const SimEntry &e : m_messages)
        if (e.toId == userId)
            mine << e;
    return newestFirst(mine, count);
}

// Every post is recorded in m_posts first, whatever its form. A "/D @id text" post becomes a
// direct message from the demo user to id, keeping only text; anything else becomes a timeline
// entry.
QString SimContent::Post(const SimPost &post)
{
    std::lock_guard lock(m_lock);
    m_posts << post;
    QDateTime now = QDateTime::currentDateTime();
    QString to, rest;
    if (splitDirect(post.text, to, rest)) {
        SimEntry e = makeLocked(demoUserId(), rest, now);
        e.toId = to;
        e.direct = true;
        insertLocked(e);
        return e.id;
    }
    SimEntry e = makeLocked(demoUserId(), post.text, now);
    // The entry is addressed to the author of the entry with that id in either list. The loop does
    // not stop, so the last match wins, and an unknown id leaves toId empty.
    if (!post.remsgId.isEmpty()) {
        for (const QList<SimEntry> *list : {&m_timeline, &m_messages})
            for (const SimEntry &other : *list)
                if (other.id == post.remsgId)
                    e.toId = other.authorId;
    }
    insertLocked(e);
    return e.id;
}

QList<SimPost> SimContent::posts() const
{
    std::lock_guard lock(m_lock);
    return m_posts;
}

void SimContent::clearPosts()
{
    std::lock_guard lock(m_lock);
    m_posts.clear();
}

QString SimContent::addFriendEntry(SimPostKind kind, const QString &author, const QString &text,
                                    const QString &tag)
{
    std::lock_guard lock(m_lock);
    QString who = author.isEmpty() ? randomFriendLocked() : author;
    SimEntry e = makeLocked(who, text, QDateTime::currentDateTime());
    e.tag = tag;
    // Replies and direct messages are both addressed to the demo user; only a direct one goes to
    // m_messages.
    if (kind != SimPostKind::Friend)
        e.toId = demoUserId();
    e.direct = kind == SimPostKind::direct;
    insertLocked(e);
    return e.id;
}

// With hasId true, the caller's id is kept even when empty. A missing author name is looked up, or
// falls back to the id. An invalid time becomes now.
QString SimContent::addEntry(SimEntry entry, bool hasId)
{
    std::lock_guard lock(m_lock);
    if (!hasId)
        entry.id = nextIdLocked();
    if (entry.authorName.isEmpty())
        entry.authorName = nameOfLocked(entry.authorId);
    if (!entry.modified.isValid())
        entry.modified = QDateTime::currentDateTime();
    insertLocked(entry);
    return entry.id;
}

void SimContent::randomActivity()
{
    // Author and text are chosen under the lock, which is released before addFriendEntry takes it
    // again; std::mutex is not recursive. roll 0-14 is a reply, 15-24 a direct message, and the
    // rest a plain post.
    QString author, text;
    SimPostKind kind = SimPostKind::Friend;
    {
        std::lock_guard lock(m_lock);
        author = randomFriendLocked();
        int roll = int(m_random.bounded(100u));
        auto pick = [this](const QStringList &list) {
            return list[int(m_random.bounded(quint32(list.size())))];
        };
        if (roll < 15) {
            kind = SimPostKind::reply;
            text = pick(kRepliesToDemo);
        } else if (roll < 25) {
            kind = SimPostKind::direct;
            text = pick(kDirectTexts);
        } else {
            text = pick(kFriendTexts);
        }
    }
    addFriendEntry(kind, author, text);
}
