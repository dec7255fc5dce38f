// The timeline and direct-message merges, each as a table of cases: earlier
// batches are merged the way the window does (the newest time carried from
// one merge to the next), then the batch under test.
#include "RulesTestSupport.h"
#include "UnitMerge.h"

#include <functional>
#include <gtest/gtest.h>

using namespace rulestest;

namespace {

TMergeSettings BaseSettings()
{
    TMergeSettings settings;
    settings.Username = QStringLiteral("me");
    settings.EnableBalloon = true;
    settings.EnableSort = true;
    settings.EnableUnreadManager = false;
    settings.SndReply = true;
    settings.SndStatus = true;
    settings.SndMessage = true;
    return settings;
}

const QString CrLf = QStringLiteral("\r\n");

struct MergeCase {
    const char *Name;
    std::vector<std::vector<TFriendItem>> Earlier;
    std::vector<TFriendItem> Batch;
    std::function<void(TMergeSettings &)> Adjust;
    // Expected
    QString Rows;
    int NewerCount;
    QString Notice;
    QString Caption;
    int Sound;
    bool Balloon;
    double NewestMinutes;
};

// Three entries, newest first: one by someone else, one by the user, one
// answering the user.
const std::vector<TFriendItem> FirstBatch = {
    Entry("a3", 3), Entry("a2", 2, "me"), Entry("a1", 1, "carol", ">me hello"),
};

const QString Timeline = QStringLiteral("タイムライン");
const QString TimelineMarked = QStringLiteral("タイムライン(*)");

std::vector<MergeCase> FriendCases()
{
    return {
        {"first fill marks only own and replies", {}, FirstBatch, nullptr,
         "a3 a2@ a1!", 3, "", Timeline, SoundNone, false, 3},
        {"the same batch again adds nothing", {FirstBatch}, FirstBatch, nullptr,
         "a3 a2@ a1!", 0, "", Timeline, SoundNone, false, 3},
        {"new entries with sort off stack on top in document order",
         {FirstBatch}, {Entry("n1", 5), Entry("n2", 7), Entry("n3", 6), Entry("a3", 3)},
         [](TMergeSettings &s) { s.EnableSort = false; },
         "n1* n2* n3* a3 a2@ a1!", 3,
         "BOB : text of n1" + CrLf + "BOB : text of n2" + CrLf + "BOB : text of n3" + CrLf,
         TimelineMarked, SoundStatus, true, 5},
        {"new entries with sort on come newest first",
         {FirstBatch}, {Entry("n1", 5), Entry("n2", 7), Entry("n3", 6)}, nullptr,
         "n2* n3* n1* a3 a2@ a1!", 3,
         "BOB : text of n1" + CrLf + "BOB : text of n2" + CrLf + "BOB : text of n3" + CrLf,
         TimelineMarked, SoundStatus, true, 7},
        {"an older entry not listed yet is still inserted, unread", {FirstBatch}, {Entry("old", 0.5)}, nullptr,
         "a3 a2@ a1! old*", 0, "BOB : text of old" + CrLf, TimelineMarked, SoundStatus, true, 3},
        {"an NG-word entry is left out but still clears old marks",
         {FirstBatch, {Entry("n1", 5)}}, {Entry("ng", 9, "bob", "buy spam now"), Entry("n1", 5)},
         [](TMergeSettings &s) { s.NGWordList = {QString(), QStringLiteral("spam")}; },
         "n1 a3 a2@ a1!", 1, "", Timeline, SoundNone, false, 5},
        {"with the unread manager on old marks stay",
         {FirstBatch, {Entry("n1", 5)}}, {Entry("n2", 9)},
         [](TMergeSettings &s) { s.EnableUnreadManager = true; },
         "n2* n1* a3 a2@ a1!", 1, "BOB : text of n2" + CrLf, TimelineMarked, SoundStatus, true, 9},
        {"with the unread manager off a newer batch clears old marks",
         {FirstBatch, {Entry("n1", 5)}}, {Entry("n2", 9)}, nullptr,
         "n2* n1 a3 a2@ a1!", 1, "BOB : text of n2" + CrLf, TimelineMarked, SoundStatus, true, 9},
        {"a batch with nothing newer clears no marks",
         {FirstBatch, {Entry("n1", 5)}}, {Entry("old", 0.5)}, nullptr,
         "n1* a3 a2@ a1! old*", 0, "BOB : text of old" + CrLf, TimelineMarked, SoundStatus, true, 5},
        {"own and reply rows are marked and listed in the notice",
         {FirstBatch}, {Entry("r", 6, "bob", ">me\nsee you"), Entry("o", 5, "me")}, nullptr,
         "r! o@ a3 a2@ a1!", 2, "BOB : >mesee you" + CrLf + "ME : text of o" + CrLf,
         TimelineMarked, SoundReply, true, 6},
        {"a reply with the reply sound off plays the status sound",
         {FirstBatch}, {Entry("r", 6, "bob", ">me hi")},
         [](TMergeSettings &s) { s.SndReply = false; },
         "r! a3 a2@ a1!", 1, "BOB : >me hi" + CrLf, TimelineMarked, SoundStatus, true, 6},
        {"the reply sound follows \">me\" anywhere in the notice",
         {FirstBatch}, {Entry("q", 6, "bob", "quote >me here")}, nullptr,
         "q* a3 a2@ a1!", 1, "BOB : quote >me here" + CrLf, TimelineMarked, SoundReply, true, 6},
        {"an own entry plays the status sound", {FirstBatch}, {Entry("o", 5, "me")}, nullptr,
         "o@ a3 a2@ a1!", 1, "ME : text of o" + CrLf, TimelineMarked, SoundStatus, true, 5},
        {"the user name is a prefix test: \">mel\" is a reply to \"me\"",
         {FirstBatch}, {Entry("p", 5, "bob", ">mel hi"), Entry("q", 4, "mel")}, nullptr,
         "p! q* a3 a2@ a1!", 2, "BOB : >mel hi" + CrLf + "MEL : text of q" + CrLf,
         TimelineMarked, SoundReply, true, 5},
        {"the reply mark wins over the own mark", {FirstBatch}, {Entry("s", 5, "me", ">me note")}, nullptr,
         "s! a3 a2@ a1!", 1, "ME : >me note" + CrLf, TimelineMarked, SoundReply, true, 5},
        {"own test is exact: \"Me\" is someone else", {FirstBatch}, {Entry("c", 5, "Me")}, nullptr,
         "c* a3 a2@ a1!", 1, "ME : text of c" + CrLf, TimelineMarked, SoundStatus, true, 5},
        {"balloon off still plays the sound", {FirstBatch}, {Entry("n", 5)},
         [](TMergeSettings &s) { s.EnableBalloon = false; },
         "n* a3 a2@ a1!", 1, "BOB : text of n" + CrLf, TimelineMarked, SoundStatus, false, 5},
        {"no sound when both sounds are off", {FirstBatch}, {Entry("n", 5)},
         [](TMergeSettings &s) { s.SndStatus = false; s.SndReply = false; },
         "n* a3 a2@ a1!", 1, "BOB : text of n" + CrLf, TimelineMarked, SoundNone, true, 5},
        {"an id twice in one batch is listed once, from its last place",
         {FirstBatch}, {Entry("d", 6, "bob", "second"), Entry("x", 5), Entry("d", 4, "bob", "first")},
         [](TMergeSettings &s) { s.EnableSort = false; },
         "x* d* a3 a2@ a1!", 3, "BOB : text of x" + CrLf + "BOB : first" + CrLf, TimelineMarked,
         SoundStatus, true, 5},
        {"an empty batch on an empty list changes nothing", {}, {}, nullptr,
         "", 0, "", Timeline, SoundNone, false, 0},
    };
}

TFriends MakeBatch(const std::vector<TFriendItem> &items)
{
    TFriends batch;
    for (const TFriendItem &item : items)
        batch.Add(item);
    return batch;
}

} // namespace

TEST(FriendsMerge, Cases)
{
    for (const MergeCase &c : FriendCases()) {
        SCOPED_TRACE(c.Name);
        TMergeSettings settings = BaseSettings();
        if (c.Adjust)
            c.Adjust(settings);
        TFriendRows rows;
        TDateTime newest = 0;
        for (const auto &earlier : c.Earlier)
            newest = MergeFriends(rows, MakeBatch(earlier), settings, {newest, false, false}).NewestTime;

        const TMergeResult result = MergeFriends(rows, MakeBatch(c.Batch), settings, {newest, true, false});
        EXPECT_EQ(Describe(rows), c.Rows);
        EXPECT_EQ(result.NewerCount, c.NewerCount);
        EXPECT_EQ(result.Notice, c.Notice);
        EXPECT_EQ(result.PageCaption, c.Caption);
        EXPECT_EQ(result.Sound, c.Sound);
        EXPECT_EQ(result.ShowBalloon, c.Balloon);
        EXPECT_EQ(result.StatusText, QStringLiteral("フレンド・タイムライン取得終了"));
        EXPECT_EQ(result.BalloonTitle, QStringLiteral("Timelog:新着フレンド・タイムライン"));
        EXPECT_EQ(result.NewestTime, c.NewestMinutes == 0 ? 0 : At(c.NewestMinutes));
        EXPECT_EQ(result.SelectRow0, rows.Count() > 0);
    }
}

TEST(FriendsMerge, FirstFillOfFortyEntries)
{
    std::vector<TFriendItem> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(Entry(QStringLiteral("e%1").arg(i), 100 - i, i == 7 ? "me" : "bob",
                              i == 9 ? QStringLiteral(">me hi") : QString()));
    // Document order is newest first; a shuffled time makes the sort visible.
    std::swap(items[3].Modified, items[4].Modified);
    TFriendRows rows;
    const TMergeResult result = MergeFriends(rows, MakeBatch(items), BaseSettings(), {0, true, false});
    ASSERT_EQ(rows.Count(), 40);
    for (int row = 0; row < 40; ++row) {
        const int doc = row == 3 ? 4 : row == 4 ? 3 : row;
        EXPECT_EQ(rows.Item(row).Id, items[size_t(doc)].Id) << row;
        EXPECT_EQ(rows.State(row), doc == 7 ? StateIndexOwn : doc == 9 ? StateIndexReplyToMe : StateIndexNone);
    }
    EXPECT_TRUE(result.Notice.isEmpty());
    EXPECT_FALSE(result.ShowBalloon);
    EXPECT_EQ(result.Sound, SoundNone);
    EXPECT_EQ(result.PageCaption, QStringLiteral("タイムライン"));
    EXPECT_TRUE(result.SelectRow0);
    EXPECT_EQ(result.NewestTime, At(100));
}

TEST(FriendsMerge, RowZeroIsSelectedOnlyOnTheActivePageWithoutSelection)
{
    const struct {
        bool PageActive, HasSelection, Expected;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto &c : cases) {
        TFriendRows rows;
        const auto result = MergeFriends(rows, MakeBatch({Entry("a", 1)}), BaseSettings(),
                                         {0, c.PageActive, c.HasSelection});
        EXPECT_EQ(result.SelectRow0, c.Expected) << c.PageActive << c.HasSelection;
    }
}

TEST(FriendsMerge, RowTextsAndRecordCopies)
{
    TFriendItem entry = Entry("a", 1, "bob", "line one\r\nline two\nend");
    entry.ImageUrl = QStringLiteral("http://example.org/icon.png");
    entry.ToId = QStringLiteral("carol");
    TFriendRows rows;
    MergeFriends(rows, MakeBatch({entry}), BaseSettings(), {});
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.Caption(0), QStringLiteral("BOB"));
    EXPECT_EQ(rows.Text(0), QStringLiteral("line one\rline twoend"));
    EXPECT_EQ(rows.Item(0).Memo, entry.Memo);
    EXPECT_EQ(rows.Item(0).ImageUrl, entry.ImageUrl);
    EXPECT_EQ(rows.Item(0).ToId, entry.ToId);
    EXPECT_TRUE(rows.HasFriendEntry(QStringLiteral("a")));
    EXPECT_FALSE(rows.HasFriendEntry(QStringLiteral("A")));
    EXPECT_FALSE(rows.HasFriendEntry(QString()));
}

TEST(FriendsMerge, ContainsNgWord)
{
    const TFriendItem entry = Entry("a", 1, "bob", "今日はSPAMの日");
    const struct {
        QStringList Words;
        bool Expected;
    } cases[] = {
        {{}, false},
        {{QString()}, false},
        {{QStringLiteral("spam")}, false},
        {{QStringLiteral("SPAM")}, true},
        {{QStringLiteral("xyz"), QStringLiteral("今日")}, true},
        {{QStringLiteral("BOB")}, false},   // only the text is searched
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContainsNgWord(entry, c.Words), c.Expected) << c.Words.join(',').toStdString();
}

TEST(FriendsMerge, ErrorTexts)
{
    EXPECT_EQ(FriendsFetchErrorText(14), QStringLiteral("フレンド・タイムライン取得エラー"));
    EXPECT_EQ(FriendsFetchErrorText(15), QStringLiteral("フレンド・タイムラインXMLパースエラー"));
    EXPECT_EQ(MessagesFetchErrorText(14), QStringLiteral("ダイレクト・メッセージ取得エラー"));
    EXPECT_EQ(MessagesFetchErrorText(15), QStringLiteral("ダイレクト・メッセージXMLパースエラー"));
}

namespace {

struct MessageCase {
    const char *Name;
    std::vector<std::vector<TMessageItem>> Earlier;
    std::vector<TMessageItem> Batch;
    std::function<void(TMergeSettings &)> Adjust;
    QString Rows;
    int NewerCount;
    QString Notice;
    QString Caption;
    int Sound;
    bool Balloon;
    double NewestMinutes;
};

const std::vector<TMessageItem> FirstMessages = {
    Message("m3", 3), Message("m2", 2, "me"), Message("m1", 1, "carol", ">me hi"),
};
const QString Messages = QStringLiteral("メッセージ");
const QString MessagesMarked = QStringLiteral("メッセージ(*)");

std::vector<MessageCase> MessageCases()
{
    return {
        {"first fill marks only own messages", {}, FirstMessages, nullptr,
         "m3 m2@ m1", 3, "", Messages, SoundNone, false, 3},
        {"two newer messages go on top, unread",
         {FirstMessages}, {Message("m5", 5), Message("m4", 4), Message("m3", 3), Message("m2", 2, "me")}, nullptr,
         "m5* m4* m3 m2@ m1", 2, "BOB : text of m5" + CrLf + "BOB : text of m4" + CrLf,
         MessagesMarked, SoundMessage, true, 5},
        {"a message as old as the top row is never inserted",
         {FirstMessages}, {Message("new", 3)}, nullptr,
         "m3 m2@ m1", 0, "", Messages, SoundNone, false, 3},
        {"an own message is marked and still in the notice",
         {FirstMessages}, {Message("o", 5, "me")}, nullptr,
         "o@ m3 m2@ m1", 1, "ME : text of o" + CrLf, MessagesMarked, SoundMessage, true, 5},
        {"no reply mark on this list", {FirstMessages}, {Message("r", 5, "bob", ">me\nok")}, nullptr,
         "r* m3 m2@ m1", 1, "BOB : >meok" + CrLf, MessagesMarked, SoundMessage, true, 5},
        {"no id test: a newer copy of a listed id is inserted again",
         {FirstMessages}, {Message("m3", 6)}, nullptr,
         "m3* m3 m2@ m1", 1, "BOB : text of m3" + CrLf, MessagesMarked, SoundMessage, true, 6},
        {"no NG-word filter", {FirstMessages}, {Message("s", 5, "bob", "spam")},
         [](TMergeSettings &s) { s.NGWordList = {QStringLiteral("spam")}; },
         "s* m3 m2@ m1", 1, "BOB : spam" + CrLf, MessagesMarked, SoundMessage, true, 5},
        {"message sound off", {FirstMessages}, {Message("n", 5)},
         [](TMergeSettings &s) { s.SndMessage = false; s.SndStatus = true; s.SndReply = true; },
         "n* m3 m2@ m1", 1, "BOB : text of n" + CrLf, MessagesMarked, SoundNone, true, 5},
        {"with the unread manager off a newer batch clears old marks",
         {FirstMessages, {Message("n1", 5)}}, {Message("n2", 6)}, nullptr,
         "n2* n1 m3 m2@ m1", 1, "BOB : text of n2" + CrLf, MessagesMarked, SoundMessage, true, 6},
        {"with the unread manager on old marks stay",
         {FirstMessages, {Message("n1", 5)}}, {Message("n2", 6)},
         [](TMergeSettings &s) { s.EnableUnreadManager = true; },
         "n2* n1* m3 m2@ m1", 1, "BOB : text of n2" + CrLf, MessagesMarked, SoundMessage, true, 6},
        {"sort off: the top row's time becomes the newest time",
         {FirstMessages}, {Message("n4", 4), Message("n5", 5)},
         [](TMergeSettings &s) { s.EnableSort = false; },
         "n4* n5* m3 m2@ m1", 2, "BOB : text of n4" + CrLf + "BOB : text of n5" + CrLf,
         MessagesMarked, SoundMessage, true, 4},
    };
}

TMessages MakeMessages(const std::vector<TMessageItem> &items)
{
    TMessages batch;
    for (const TMessageItem &item : items)
        batch.Add(item);
    return batch;
}

} // namespace

TEST(MessagesMerge, Cases)
{
    for (const MessageCase &c : MessageCases()) {
        SCOPED_TRACE(c.Name);
        TMergeSettings settings = BaseSettings();
        if (c.Adjust)
            c.Adjust(settings);
        TMessageRows rows;
        TDateTime newest = 0;
        for (const auto &earlier : c.Earlier)
            newest = MergeMessages(rows, MakeMessages(earlier), settings, {newest, false, false}).NewestTime;

        const TMergeResult result = MergeMessages(rows, MakeMessages(c.Batch), settings, {newest, true, false});
        EXPECT_EQ(Describe(rows), c.Rows);
        EXPECT_EQ(result.NewerCount, c.NewerCount);
        EXPECT_EQ(result.Notice, c.Notice);
        EXPECT_EQ(result.PageCaption, c.Caption);
        EXPECT_EQ(result.Sound, c.Sound);
        EXPECT_EQ(result.ShowBalloon, c.Balloon);
        EXPECT_EQ(result.StatusText, QStringLiteral("ダイレクト・メッセージ取得終了"));
        EXPECT_EQ(result.BalloonTitle, QStringLiteral("Timelog:新着ダイレクト・メッセージ"));
        EXPECT_EQ(result.NewestTime, At(c.NewestMinutes));
        EXPECT_TRUE(result.SelectRow0);
    }
}
