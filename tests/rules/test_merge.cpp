// The timeline and direct-message merges, each as a table of cases: earlier
// batches are merged the way the window does (the newest time carried from
// one merge to the next), then the batch under test.
#include "rulestestsupport.h"
#include "merge.h"

#include <functional>
#include <gtest/gtest.h>

using namespace rulestest;

namespace {

// These settings are shared by every case: user name me, with balloon, sorting and all three
// sounds on and the unread manager off. Each case's adjust changes only the setting that case
// exercises.
MergeSettings baseSettings()
{
    MergeSettings settings;
    settings.username = QStringLiteral("me");
    settings.enableBalloon = true;
    settings.enableSort = true;
    settings.enableUnreadManager = false;
    settings.sndReply = true;
    settings.sndStatus = true;
    settings.sndMessage = true;
    return settings;
}

// Each line of an expected notice ends with CR LF.
const QString crLf = QStringLiteral("\r\n");

// Describes one friend-timeline case: the earlier batches are merged first, then batch is merged
// with the page active, and the fields that follow hold the expected outcome.
struct MergeCase {
    const char *name;
    std::vector<std::vector<TimelineEntry>> earlier;
    std::vector<TimelineEntry> batch;
    std::function<void(MergeSettings &)> adjust;
    // Expected
    QString rows;
    // newerCount counts every batch entry timed after the carried newest time, including NG-word
    // entries that are dropped and repeated ids. For example, the batch d at 6, x at 5, d at 4
    // over a newest time of 3 counts 3.
    int newerCount;
    QString notice;
    QString caption;
    int sound;
    bool balloon;
    // This value is passed to at(); 0 stands for a newest time of exactly 0, as left by an empty
    // list.
    double newestMinutes;
};

// Three entries, newest first: one by someone else, one by the user, one
// answering the user.
const std::vector<TimelineEntry> firstBatch = {
    entryOf("a3", 3), entryOf("a2", 2, "me"), entryOf("a1", 1, "carol", ">me hello"),
};

// In every case here, the (*) caption comes together with a non-empty notice, and the plain
// caption with an empty one.
const QString Timeline = QStringLiteral("タイムライン");
const QString timelineMarked = QStringLiteral("タイムライン(*)");

// On a first fill (newest 0), only own and reply rows are marked and there is no notice or sound.
// Later, any entry not yet listed is inserted unread, even an older one, while NG-word entries are
// dropped. Notice lines keep batch order with line feeds removed; rows are put in time order only
// when sort is on. With sort on, the newest time is that of the newest kept entry (7). With sort
// off, it is the top row's time (5, from n1), and a dropped NG entry never advances it.
std::vector<MergeCase> friendCases()
{
    return {
        {"first fill marks only own and replies", {}, firstBatch, nullptr,
         "a3 a2@ a1!", 3, "", Timeline, SoundNone, false, 3},
        {"the same batch again adds nothing", {firstBatch}, firstBatch, nullptr,
         "a3 a2@ a1!", 0, "", Timeline, SoundNone, false, 3},
        {"new entries with sort off stack on top in document order",
         {firstBatch}, {entryOf("n1", 5), entryOf("n2", 7), entryOf("n3", 6), entryOf("a3", 3)},
         [](MergeSettings &s) { s.enableSort = false; },
         "n1* n2* n3* a3 a2@ a1!", 3,
         "BOB : text of n1" + crLf + "BOB : text of n2" + crLf + "BOB : text of n3" + crLf,
         timelineMarked, SoundStatus, true, 5},
        {"new entries with sort on come newest first",
         {firstBatch}, {entryOf("n1", 5), entryOf("n2", 7), entryOf("n3", 6)}, nullptr,
         "n2* n3* n1* a3 a2@ a1!", 3,
         "BOB : text of n1" + crLf + "BOB : text of n2" + crLf + "BOB : text of n3" + crLf,
         timelineMarked, SoundStatus, true, 7},
        {"an older entry not listed yet is still inserted, unread", {firstBatch}, {entryOf("old", 0.5)}, nullptr,
         "a3 a2@ a1! old*", 0, "BOB : text of old" + crLf, timelineMarked, SoundStatus, true, 3},
        {"an NG-word entry is left out but still clears old marks",
         {firstBatch, {entryOf("n1", 5)}}, {entryOf("ng", 9, "bob", "buy spam now"), entryOf("n1", 5)},
         [](MergeSettings &s) { s.ngWords = {QString(), QStringLiteral("spam")}; },
         "n1 a3 a2@ a1!", 1, "", Timeline, SoundNone, false, 5},
        {"with the unread manager on old marks stay",
         {firstBatch, {entryOf("n1", 5)}}, {entryOf("n2", 9)},
         [](MergeSettings &s) { s.enableUnreadManager = true; },
         "n2* n1* a3 a2@ a1!", 1, "BOB : text of n2" + crLf, timelineMarked, SoundStatus, true, 9},
        {"with the unread manager off a newer batch clears old marks",
         {firstBatch, {entryOf("n1", 5)}}, {entryOf("n2", 9)}, nullptr,
         "n2* n1 a3 a2@ a1!", 1, "BOB : text of n2" + crLf, timelineMarked, SoundStatus, true, 9},
        {"a batch with nothing newer clears no marks",
         {firstBatch, {entryOf("n1", 5)}}, {entryOf("old", 0.5)}, nullptr,
         "n1* a3 a2@ a1! old*", 0, "BOB : text of old" + crLf, timelineMarked, SoundStatus, true, 5},
        {"own and reply rows are marked and listed in the notice",
         {firstBatch}, {entryOf("r", 6, "bob", ">me\nsee you"), entryOf("o", 5, "me")}, nullptr,
         "r! o@ a3 a2@ a1!", 2, "BOB : >mesee you" + crLf + "ME : text of o" + crLf,
         timelineMarked, SoundReply, true, 6},
        {"a reply with the reply sound off plays the status sound",
         {firstBatch}, {entryOf("r", 6, "bob", ">me hi")},
         [](MergeSettings &s) { s.sndReply = false; },
         "r! a3 a2@ a1!", 1, "BOB : >me hi" + crLf, timelineMarked, SoundStatus, true, 6},
        {"the reply sound follows \">me\" anywhere in the notice",
         {firstBatch}, {entryOf("q", 6, "bob", "quote >me here")}, nullptr,
         "q* a3 a2@ a1!", 1, "BOB : quote >me here" + crLf, timelineMarked, SoundReply, true, 6},
        {"an own entry plays the status sound", {firstBatch}, {entryOf("o", 5, "me")}, nullptr,
         "o@ a3 a2@ a1!", 1, "ME : text of o" + crLf, timelineMarked, SoundStatus, true, 5},
        {"the user name is a prefix test: \">mel\" is a reply to \"me\"",
         {firstBatch}, {entryOf("p", 5, "bob", ">mel hi"), entryOf("q", 4, "mel")}, nullptr,
         "p! q* a3 a2@ a1!", 2, "BOB : >mel hi" + crLf + "MEL : text of q" + crLf,
         timelineMarked, SoundReply, true, 5},
        {"the reply mark wins over the own mark", {firstBatch}, {entryOf("s", 5, "me", ">me note")}, nullptr,
         "s! a3 a2@ a1!", 1, "ME : >me note" + crLf, timelineMarked, SoundReply, true, 5},
        {"own test is exact: \"Me\" is someone else", {firstBatch}, {entryOf("c", 5, "Me")}, nullptr,
         "c* a3 a2@ a1!", 1, "ME : text of c" + crLf, timelineMarked, SoundStatus, true, 5},
        {"balloon off still plays the sound", {firstBatch}, {entryOf("n", 5)},
         [](MergeSettings &s) { s.enableBalloon = false; },
         "n* a3 a2@ a1!", 1, "BOB : text of n" + crLf, timelineMarked, SoundStatus, false, 5},
        {"no sound when both sounds are off", {firstBatch}, {entryOf("n", 5)},
         [](MergeSettings &s) { s.sndStatus = false; s.sndReply = false; },
         "n* a3 a2@ a1!", 1, "BOB : text of n" + crLf, timelineMarked, SoundNone, true, 5},
        {"an id twice in one batch is listed once, from its last place",
         {firstBatch}, {entryOf("d", 6, "bob", "second"), entryOf("x", 5), entryOf("d", 4, "bob", "first")},
         [](MergeSettings &s) { s.enableSort = false; },
         "x* d* a3 a2@ a1!", 3, "BOB : text of x" + crLf + "BOB : first" + crLf, timelineMarked,
         SoundStatus, true, 5},
        {"an empty batch on an empty list changes nothing", {}, {}, nullptr,
         "", 0, "", Timeline, SoundNone, false, 0},
    };
}

// Entries are added in the vector's order, which becomes the document order that sort-off merges
// and notices keep.
TimelineDocument makeBatch(const std::vector<TimelineEntry> &items)
{
    TimelineDocument batch;
    for (const TimelineEntry &item : items)
        batch.add(item);
    return batch;
}

} // namespace

// A row is marked as a reply when its text starts with > followed by the user name, so >mel counts
// for me, and the reply mark wins over own. Own needs an exact, case-sensitive author match. The
// reply sound plays when > plus the user name appears anywhere in the notice and the reply sound
// is on; otherwise the status sound plays if it is on. Old unread marks are cleared only when the
// batch holds something newer and the unread manager is off.
TEST(FriendsMerge, Cases)
{
    for (const MergeCase &c : friendCases()) {
        SCOPED_TRACE(c.name);
        MergeSettings settings = baseSettings();
        if (c.adjust)
            c.adjust(settings);
        TimelineRows rows;
        // Starting from 0 makes the first earlier merge a first fill, so its rows carry no unread
        // marks, while rows added by a second earlier batch do.
        DateTime newest = 0;
        // The parameters are the newest time, whether the page is active and whether a row is
        // selected; earlier merges run on an inactive page.
        for (const auto &earlier : c.earlier)
            newest = mergeTimeline(rows, makeBatch(earlier), settings, {newest, false, false}).newestTime;

        const MergeResult result = mergeTimeline(rows, makeBatch(c.batch), settings, {newest, true, false});
        EXPECT_EQ(describe(rows), c.rows);
        EXPECT_EQ(result.newerCount, c.newerCount);
        EXPECT_EQ(result.notice, c.notice);
        EXPECT_EQ(result.pageCaption, c.caption);
        EXPECT_EQ(result.sound, c.sound);
        EXPECT_EQ(result.showBalloon, c.balloon);
        EXPECT_EQ(result.statusText, QStringLiteral("フレンド・タイムライン取得終了"));
        EXPECT_EQ(result.balloonTitle, QStringLiteral("Timelog:新着フレンド・タイムライン"));
        // at(0) is day 45000, not 0, so a case whose list stays empty must compare with 0
        // directly.
        EXPECT_EQ(result.newestTime, c.newestMinutes == 0 ? 0 : at(c.newestMinutes));
        // With the page active and nothing selected, row 0 is selected whenever the list has rows;
        // the empty case therefore expects false.
        EXPECT_EQ(result.selectRow0, rows.count() > 0);
    }
}

// Forty entries, e0 to e39, are timed at minutes 100 down to 61, with e7 as the user's own entry
// and e9 as a reply.
TEST(FriendsMerge, FirstFillOfFortyEntries)
{
    std::vector<TimelineEntry> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(entryOf(QStringLiteral("e%1").arg(i), 100 - i, i == 7 ? "me" : "bob",
                              i == 9 ? QStringLiteral(">me hi") : QString()));
    // Document order is newest first; a shuffled time makes the sort visible.
    std::swap(items[3].modified, items[4].modified);
    TimelineRows rows;
    const MergeResult result = mergeTimeline(rows, makeBatch(items), baseSettings(), {0, true, false});
    ASSERT_EQ(rows.count(), 40);
    for (int row = 0; row < 40; ++row) {
        // Sorting puts the swapped pair back in time order: row 3 holds item 4 (minute 97) and row
        // 4 holds item 3 (minute 96).
        const int doc = row == 3 ? 4 : row == 4 ? 3 : row;
        EXPECT_EQ(rows.item(row).id, items[size_t(doc)].id) << row;
        // Even on a first fill the own and reply states are set, while every other row stays
        // unmarked.
        EXPECT_EQ(rows.state(row), doc == 7 ? StateIndexOwn : doc == 9 ? StateIndexReplyToMe : StateIndexNone);
    }
    EXPECT_TRUE(result.notice.isEmpty());
    EXPECT_FALSE(result.showBalloon);
    EXPECT_EQ(result.sound, SoundNone);
    EXPECT_EQ(result.pageCaption, QStringLiteral("タイムライン"));
    EXPECT_TRUE(result.selectRow0);
    // The newest time is the top entry's minute 100, which the swap does not affect.
    EXPECT_EQ(result.newestTime, at(100));
}

// Row 0 is selected only for an active page with no current selection.
TEST(FriendsMerge, RowZeroIsSelectedOnlyOnTheActivePageWithoutSelection)
{
    const struct {
        bool pageActive, hasSelection, expected;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto &c : cases) {
        TimelineRows rows;
        const auto result = mergeTimeline(rows, makeBatch({entryOf("a", 1)}), baseSettings(),
                                         {0, c.pageActive, c.hasSelection});
        EXPECT_EQ(result.selectRow0, c.expected) << c.pageActive << c.hasSelection;
    }
}

TEST(FriendsMerge, RowTextsAndRecordCopies)
{
    TimelineEntry entry = entryOf("a", 1, "bob", "line one\r\nline two\nend");
    entry.imageUrl = QStringLiteral("http://example.org/icon.png");
    entry.toId = QStringLiteral("carol");
    TimelineRows rows;
    mergeTimeline(rows, makeBatch({entry}), baseSettings(), {});
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.caption(0), QStringLiteral("BOB"));
    // The row text drops every line feed but keeps carriage returns, so line one\r\nline two\nend
    // becomes line one\rline twoend; the stored record keeps the memo unchanged.
    EXPECT_EQ(rows.text(0), QStringLiteral("line one\rline twoend"));
    EXPECT_EQ(rows.item(0).memo, entry.memo);
    EXPECT_EQ(rows.item(0).imageUrl, entry.imageUrl);
    EXPECT_EQ(rows.item(0).toId, entry.toId);
    // The id lookup is exact: a different letter case or an empty id finds nothing.
    EXPECT_TRUE(rows.hasTimelineEntry(QStringLiteral("a")));
    EXPECT_FALSE(rows.hasTimelineEntry(QStringLiteral("A")));
    EXPECT_FALSE(rows.hasTimelineEntry(QString()));
}

// The memo is searched case-sensitively for any listed word, and an empty word never matches.
TEST(FriendsMerge, ContainsNgWord)
{
    const TimelineEntry entry = entryOf("a", 1, "bob", "今日はSPAMの日");
    const struct {
        QStringList words;
        bool expected;
    } cases[] = {
        {{}, false},
        {{QString()}, false},
        {{QStringLiteral("spam")}, false},
        {{QStringLiteral("SPAM")}, true},
        {{QStringLiteral("xyz"), QStringLiteral("今日")}, true},
        {{QStringLiteral("BOB")}, false},   // only the text is searched
    };
    for (const auto &c : cases)
        EXPECT_EQ(containsNgWord(entry, c.words), c.expected) << c.words.join(',').toStdString();
}

// Each list has its own pair of texts for the same two error codes.
TEST(FriendsMerge, ErrorTexts)
{
    EXPECT_EQ(timelineFetchErrorText(14), QStringLiteral("フレンド・タイムライン取得エラー"));
    EXPECT_EQ(timelineFetchErrorText(15), QStringLiteral("フレンド・タイムラインXMLパースエラー"));
    EXPECT_EQ(messagesFetchErrorText(14), QStringLiteral("ダイレクト・メッセージ取得エラー"));
    EXPECT_EQ(messagesFetchErrorText(15), QStringLiteral("ダイレクト・メッセージXMLパースエラー"));
}

namespace {

struct MessageCase {
    const char *name;
    std::vector<std::vector<DirectMessage>> earlier;
    std::vector<DirectMessage> batch;
    std::function<void(MergeSettings &)> adjust;
    QString rows;
    int newerCount;
    QString notice;
    QString caption;
    int sound;
    bool balloon;
    double newestMinutes;
};

const std::vector<DirectMessage> firstMessages = {
    Message("m3", 3), Message("m2", 2, "me"), Message("m1", 1, "carol", ">me hi"),
};
const QString messages = QStringLiteral("メッセージ");
const QString messagesMarked = QStringLiteral("メッセージ(*)");

// A message is inserted only when it is strictly newer than the carried newest time, so one at
// minute 3 over a newest time of 3 is skipped. There is no id test, no NG-word filter and no reply
// mark, but own messages are marked and still listed in the notice. The message sound is the only
// sound, and it is off when sndMessage is off, whatever the other sound settings are. With sort
// off, the newest time comes from the top row: n4 at 4, not n5 at 5.
std::vector<MessageCase> messageCases()
{
    return {
        {"first fill marks only own messages", {}, firstMessages, nullptr,
         "m3 m2@ m1", 3, "", messages, SoundNone, false, 3},
        {"two newer messages go on top, unread",
         {firstMessages}, {Message("m5", 5), Message("m4", 4), Message("m3", 3), Message("m2", 2, "me")}, nullptr,
         "m5* m4* m3 m2@ m1", 2, "BOB : text of m5" + crLf + "BOB : text of m4" + crLf,
         messagesMarked, SoundMessage, true, 5},
        {"a message as old as the top row is never inserted",
         {firstMessages}, {Message("new", 3)}, nullptr,
         "m3 m2@ m1", 0, "", messages, SoundNone, false, 3},
        {"an own message is marked and still in the notice",
         {firstMessages}, {Message("o", 5, "me")}, nullptr,
         "o@ m3 m2@ m1", 1, "ME : text of o" + crLf, messagesMarked, SoundMessage, true, 5},
        {"no reply mark on this list", {firstMessages}, {Message("r", 5, "bob", ">me\nok")}, nullptr,
         "r* m3 m2@ m1", 1, "BOB : >meok" + crLf, messagesMarked, SoundMessage, true, 5},
        {"no id test: a newer copy of a listed id is inserted again",
         {firstMessages}, {Message("m3", 6)}, nullptr,
         "m3* m3 m2@ m1", 1, "BOB : text of m3" + crLf, messagesMarked, SoundMessage, true, 6},
        {"no NG-word filter", {firstMessages}, {Message("s", 5, "bob", "spam")},
         [](MergeSettings &s) { s.ngWords = {QStringLiteral("spam")}; },
         "s* m3 m2@ m1", 1, "BOB : spam" + crLf, messagesMarked, SoundMessage, true, 5},
        {"message sound off", {firstMessages}, {Message("n", 5)},
         [](MergeSettings &s) { s.sndMessage = false; s.sndStatus = true; s.sndReply = true; },
         "n* m3 m2@ m1", 1, "BOB : text of n" + crLf, messagesMarked, SoundNone, true, 5},
        {"with the unread manager off a newer batch clears old marks",
         {firstMessages, {Message("n1", 5)}}, {Message("n2", 6)}, nullptr,
         "n2* n1 m3 m2@ m1", 1, "BOB : text of n2" + crLf, messagesMarked, SoundMessage, true, 6},
        {"with the unread manager on old marks stay",
         {firstMessages, {Message("n1", 5)}}, {Message("n2", 6)},
         [](MergeSettings &s) { s.enableUnreadManager = true; },
         "n2* n1* m3 m2@ m1", 1, "BOB : text of n2" + crLf, messagesMarked, SoundMessage, true, 6},
        {"sort off: the top row's time becomes the newest time",
         {firstMessages}, {Message("n4", 4), Message("n5", 5)},
         [](MergeSettings &s) { s.enableSort = false; },
         "n4* n5* m3 m2@ m1", 2, "BOB : text of n4" + crLf + "BOB : text of n5" + crLf,
         messagesMarked, SoundMessage, true, 4},
    };
}

DirectMessageDocument makeMessages(const std::vector<DirectMessage> &items)
{
    DirectMessageDocument batch;
    for (const DirectMessage &item : items)
        batch.add(item);
    return batch;
}

} // namespace

// Runs each message case the same way as the friend cases: the earlier batches on an inactive
// page, with each newest time carried on, then the batch under test on the active page.
TEST(MessagesMerge, Cases)
{
    for (const MessageCase &c : messageCases()) {
        SCOPED_TRACE(c.name);
        MergeSettings settings = baseSettings();
        if (c.adjust)
            c.adjust(settings);
        MessageRows rows;
        DateTime newest = 0;
        for (const auto &earlier : c.earlier)
            newest = mergeMessages(rows, makeMessages(earlier), settings, {newest, false, false}).newestTime;

        const MergeResult result = mergeMessages(rows, makeMessages(c.batch), settings, {newest, true, false});
        EXPECT_EQ(describe(rows), c.rows);
        EXPECT_EQ(result.newerCount, c.newerCount);
        EXPECT_EQ(result.notice, c.notice);
        EXPECT_EQ(result.pageCaption, c.caption);
        EXPECT_EQ(result.sound, c.sound);
        EXPECT_EQ(result.showBalloon, c.balloon);
        EXPECT_EQ(result.statusText, QStringLiteral("ダイレクト・メッセージ取得終了"));
        EXPECT_EQ(result.balloonTitle, QStringLiteral("Timelog:新着ダイレクト・メッセージ"));
        // No message case ends with an empty list, so the expected time is always at(minutes),
        // without a 0 special case.
        EXPECT_EQ(result.newestTime, at(c.newestMinutes));
        // Every message case leaves rows in the list, so row 0 is always expected to be selected.
        EXPECT_TRUE(result.selectRow0);
    }
}
