/*
 * Turns a fetched batch into new top rows plus the window's follow-up decisions. Each merge counts
 * the newer entries, may clear unread marks, picks rows with their state and builds the notice
 * text. It then sets the status, balloon, caption and sound from that text. finish sorts and
 * decides row 0 and the newest time, so it runs after insertTop.
 */
#include "merge.h"

#include "servicerequest.h"

namespace {

const QString crLf = QStringLiteral("\r\n");

QString noticeLine(const QString &authorName, const QString &memo)
{
    return authorName + QStringLiteral(" : ") + removeLineFeeds(memo) + crLf;
}

// Steps shared by both lists once the rows are in: sort, row 0, newest time.
template <class Rows>
void finish(Rows &rows, const MergeSettings &settings, const MergeContext &context, MergeResult &result)
{
    if (settings.enableSort)
        rows.sortByModifiedDesc();
    result.newestTime = context.newestTime;
    if (!rows.isEmpty()) {
        // Row 0 is selected only when the list has rows, its page is active and nothing is
        // selected yet.
        result.selectRow0 = context.pageActive && !context.hasSelection;
        // The newest time is read from row 0 after the sort; with the sort on, that is the latest
        // entry.
        result.newestTime = rows.modified(0);
    }
}

template <class Batch>
int countNewer(const Batch &batch, DateTime newest)
{
    int count = 0;
    for (int i = 0; i < batch.count(); ++i) {
        // Strictly later: an entry at exactly the newest time is not counted.
        if (batch.items(i).modified > newest)
            ++count;
    }
    return count;
}

} // namespace

QString timelineFetchErrorText(int status)
{
    // Only a parse failure has its own text; every other status shares the fetch error text.
    if (status == StatusParseFailed)
        return QStringLiteral("フレンド・タイムラインXMLパースエラー");
    return QStringLiteral("フレンド・タイムライン取得エラー");
}

QString messagesFetchErrorText(int status)
{
    if (status == StatusParseFailed)
        return QStringLiteral("ダイレクト・メッセージXMLパースエラー");
    return QStringLiteral("ダイレクト・メッセージ取得エラー");
}

bool containsNgWord(const TimelineEntry &item, const QStringList &ngWords)
{
    for (const QString &word : ngWords) {
        if (!word.isEmpty() && item.memo.contains(word, Qt::CaseSensitive))
            return true;
    }
    return false;
}

MergeResult mergeTimeline(TimelineRows &rows, const TimelineDocument &batch,
                          const MergeSettings &settings, const MergeContext &context)
{
    MergeResult result;
    result.newerCount = countNewer(batch, context.newestTime);
    // Clearing comes before the insertion, so only the rows already listed lose their unread mark
    // and the new rows keep theirs.
    if (!settings.enableUnreadManager && result.newerCount > 0)
        rows.clearUnread();

    // Walking the batch from its end and putting each entry on top leaves the
    // new rows in document order; collecting them first lets the list take
    // them in one block. An id met twice in the batch is taken at its last
    // place, as the walk from the end would.
    const QString replyMark = QLatin1Char('>') + settings.username;
    std::vector<std::pair<const TimelineEntry *, int>> taken;
    QSet<QString> batchIds;
    for (int i = batch.count() - 1; i >= 0; --i) {
        const TimelineEntry &entry = batch.items(i);
        if (rows.hasTimelineEntry(entry.id) || batchIds.contains(entry.id))
            continue;
        if (containsNgWord(entry, settings.ngWords))
            continue;
        batchIds.insert(entry.id);
        // A newest time of 0 means nothing was fetched before, so new rows come in unmarked and no
        // notice is built; otherwise they start unread. The reply mark outranks the own mark.
        int state = context.newestTime == 0 ? StateIndexNone : StateIndexUnread;
        if (entry.memo.startsWith(replyMark))
            state = StateIndexReplyToMe;
        else if (entry.authorId == settings.username)
            state = StateIndexOwn;
        taken.emplace_back(&entry, state);
    }
    // taken was filled from last to first; reversing it puts the first batch entry first.
    std::reverse(taken.begin(), taken.end());
    if (context.newestTime != 0) {
        for (const auto &[entry, state] : taken)
            result.notice += noticeLine(entry->authorName, entry->memo);
    }
    rows.insertTop(taken);
    result.inserted = int(taken.size());

    result.statusText = QStringLiteral("フレンド・タイムライン取得終了");
    const bool notice = !result.notice.isEmpty();
    result.showBalloon = settings.enableBalloon && notice;
    result.balloonTitle = QStringLiteral("Timelog:新着フレンド・タイムライン");
    result.pageCaption = notice ? QStringLiteral("タイムライン(*)") : QStringLiteral("タイムライン");
    if (notice) {
        // The reply sound wins when any notice line holds ">username", even inside a memo rather
        // than at its start. Otherwise the status sound plays if it is on.
        if (result.notice.contains(replyMark) && settings.sndReply)
            result.sound = SoundReply;
        else if (settings.sndStatus)
            result.sound = SoundStatus;
    }
    finish(rows, settings, context, result);
    return result;
}

MergeResult mergeMessages(MessageRows &rows, const DirectMessageDocument &batch,
                           const MergeSettings &settings, const MergeContext &context)
{
    MergeResult result;
    result.newerCount = countNewer(batch, context.newestTime);
    if (!settings.enableUnreadManager && result.newerCount > 0)
        rows.clearUnread();

    std::vector<std::pair<const DirectMessage *, int>> taken;
    // This loop already runs in document order, so no reversal follows.
    for (int i = 0; i < batch.count(); ++i) {
        const DirectMessage &message = batch.items(i);
        // Messages are chosen by time alone, so a message at or before the newest time is skipped
        // even if it is not listed yet.
        if (!(message.modified > context.newestTime))
            continue;
        int state = context.newestTime == 0 ? StateIndexNone : StateIndexUnread;
        if (message.authorId == settings.username)
            state = StateIndexOwn;
        taken.emplace_back(&message, state);
        if (context.newestTime != 0)
            result.notice += noticeLine(message.authorName, message.memo);
    }
    rows.insertTop(taken);
    result.inserted = int(taken.size());

    result.statusText = QStringLiteral("ダイレクト・メッセージ取得終了");
    const bool notice = !result.notice.isEmpty();
    result.showBalloon = settings.enableBalloon && notice;
    result.balloonTitle = QStringLiteral("Timelog:新着ダイレクト・メッセージ");
    result.pageCaption = notice ? QStringLiteral("メッセージ(*)") : QStringLiteral("メッセージ");
    // Messages have one sound; with sndMessage off, no sound is chosen.
    if (notice && settings.sndMessage)
        result.sound = SoundMessage;
    finish(rows, settings, context, result);
    return result;
}
