/*
 * Merges a fetched batch of timeline entries or direct messages into a row list, and fills a
 * TMergeResult with what the window should do next. Both merges count the entries newer than the
 * context's newest time, may clear unread marks, pick the new rows with their state marks, insert
 * them on top in one block and build the notice text. They then share Finish for the sort, the
 * row-0 selection and the new newest time. The timeline picks entries by id and NG words, the
 * message list by time.
 */
#include "UnitMerge.h"

#include "UnitRaderadWorker.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString NoticeLine(const QString &authorName, const QString &memo)
{
    // Line feeds are stripped from the text so each entry stays a single CRLF-ended line.
    return authorName + QStringLiteral(" : ") + RemoveLineFeeds(memo) + CrLf;
}

// Steps shared by both lists once the rows are in: sort, row 0, newest time.
template <class TRows>
void Finish(TRows &rows, const TMergeSettings &settings, const TMergeContext &context, TMergeResult &result)
{
    if (settings.EnableSort)
        rows.SortByModifiedDesc();
    result.NewestTime = context.NewestTime;
    // With rows present, the new newest time is row 0's Modified after the optional sort; an empty
    // list keeps the context's time.
    if (!rows.IsEmpty()) {
        result.SelectRow0 = context.PageActive && !context.HasSelection;
        result.NewestTime = rows.Modified(0);
    }
}

template <class TBatch>
int CountNewer(const TBatch &batch, TDateTime newest)
{
    int count = 0;
    for (int i = 0; i < batch.Count(); ++i) {
        // The test is strict: an entry with exactly the newest time is not counted.
        if (batch.Items(i).Modified > newest)
            ++count;
    }
    return count;
}

} // namespace

QString FriendsFetchErrorText(int status)
{
    if (status == StatusParseFailed)
        return QStringLiteral("フレンド・タイムラインXMLパースエラー");
    return QStringLiteral("フレンド・タイムライン取得エラー");
}

QString MessagesFetchErrorText(int status)
{
    if (status == StatusParseFailed)
        return QStringLiteral("ダイレクト・メッセージXMLパースエラー");
    return QStringLiteral("ダイレクト・メッセージ取得エラー");
}

bool ContainsNgWord(const TFriendItem &item, const QStringList &ngWords)
{
    for (const QString &word : ngWords) {
        if (!word.isEmpty() && item.Memo.contains(word, Qt::CaseSensitive))
            return true;
    }
    return false;
}

TMergeResult MergeFriends(TFriendRows &rows, const TFriends &batch,
                          const TMergeSettings &settings, const TMergeContext &context)
{
    TMergeResult result;
    result.NewerCount = CountNewer(batch, context.NewestTime);
    // Old unread marks are cleared only when something newer arrived. The count comes before any
    // id or NG-word filter, so a batch whose newer entries are all filtered out still clears them.
    if (!settings.EnableUnreadManager && result.NewerCount > 0)
        rows.ClearUnread();

    // Walking the batch from its end and putting each entry on top leaves the
    // new rows in document order; collecting them first lets the list take
    // them in one block. An id met twice in the batch is taken at its last
    // place, as the walk from the end would.
    const QString replyMark = QLatin1Char('>') + settings.Username;
    std::vector<std::pair<const TFriendItem *, int>> taken;
    QSet<QString> batchIds;
    for (int i = batch.Count() - 1; i >= 0; --i) {
        const TFriendItem &entry = batch.Items(i);
        if (rows.HasFriendEntry(entry.Id) || batchIds.contains(entry.Id))
            continue;
        // An entry dropped for an NG word is not recorded in batchIds, so an earlier entry with
        // the same id and no NG word is still taken.
        if (ContainsNgWord(entry, settings.NGWordList))
            continue;
        batchIds.insert(entry.Id);
        // A newest time of 0 means the list was never filled: the first batch gets no unread marks
        // and no notice. The reply mark wins over the own mark and is a prefix test, so with
        // Username "ab" a memo ">abc hi" is marked as a reply too.
        int state = context.NewestTime == 0 ? StateIndexNone : StateIndexUnread;
        if (entry.Memo.startsWith(replyMark))
            state = StateIndexReplyToMe;
        else if (entry.AuthorId == settings.Username)
            state = StateIndexOwn;
        taken.emplace_back(&entry, state);
    }
    // The walk collected entries from the end, so reversing restores document order before the
    // notice and the insert.
    std::reverse(taken.begin(), taken.end());
    if (context.NewestTime != 0) {
        for (const auto &[entry, state] : taken)
            result.Notice += NoticeLine(entry->AuthorName, entry->Memo);
    }
    rows.InsertTop(taken);
    result.Inserted = int(taken.size());

    result.StatusText = QStringLiteral("フレンド・タイムライン取得終了");
    const bool notice = !result.Notice.isEmpty();
    result.ShowBalloon = settings.EnableBalloon && notice;
    result.BalloonTitle = QStringLiteral("Timelog:新着フレンド・タイムライン");
    result.PageCaption = notice ? QStringLiteral("タイムライン(*)") : QStringLiteral("タイムライン");
    if (notice) {
        // The test runs on the whole notice, author names included. With SndReply off, a reply
        // falls through to the status sound.
        if (result.Notice.contains(replyMark) && settings.SndReply)
            result.Sound = SoundReply;
        else if (settings.SndStatus)
            result.Sound = SoundStatus;
    }
    Finish(rows, settings, context, result);
    return result;
}

TMergeResult MergeMessages(TMessageRows &rows, const TMessages &batch,
                           const TMergeSettings &settings, const TMergeContext &context)
{
    TMergeResult result;
    result.NewerCount = CountNewer(batch, context.NewestTime);
    if (!settings.EnableUnreadManager && result.NewerCount > 0)
        rows.ClearUnread();

    std::vector<std::pair<const TMessageItem *, int>> taken;
    for (int i = 0; i < batch.Count(); ++i) {
        const TMessageItem &message = batch.Items(i);
        // Messages are filtered only by time; one with exactly the newest time is dropped as
        // already listed.
        if (!(message.Modified > context.NewestTime))
            continue;
        int state = context.NewestTime == 0 ? StateIndexNone : StateIndexUnread;
        if (message.AuthorId == settings.Username)
            state = StateIndexOwn;
        taken.emplace_back(&message, state);
        // The batch is walked forwards here, so notice lines come out in document order without a
        // reversal.
        if (context.NewestTime != 0)
            result.Notice += NoticeLine(message.AuthorName, message.Memo);
    }
    rows.InsertTop(taken);
    result.Inserted = int(taken.size());

    result.StatusText = QStringLiteral("ダイレクト・メッセージ取得終了");
    const bool notice = !result.Notice.isEmpty();
    result.ShowBalloon = settings.EnableBalloon && notice;
    result.BalloonTitle = QStringLiteral("Timelog:新着ダイレクト・メッセージ");
    result.PageCaption = notice ? QStringLiteral("メッセージ(*)") : QStringLiteral("メッセージ");
    if (notice && settings.SndMessage)
        result.Sound = SoundMessage;
    Finish(rows, settings, context, result);
    return result;
}
