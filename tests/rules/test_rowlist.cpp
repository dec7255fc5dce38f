// The row list under the merges: insertion on top, the sort that only moves
// what is out of order and reports where each moved row went, the marks.
#include "RulesTestSupport.h"
#include "UnitRowList.h"

#include <gtest/gtest.h>
#include <random>

using namespace rulestest;

namespace {

// Records what a model would be told, and checks the moves it is given
// against the rows' ids.
class RecordingObserver : public IRowListObserver {
public:
    explicit RecordingObserver(const TFriendRows &rows) : FRows(rows) {}

    void RowsAboutToBeInsertedAtTop(int count) override { Log << QStringLiteral("insert %1").arg(count); }
    void RowsInsertedAtTop(int count) override { Log << QStringLiteral("inserted %1").arg(count); }
    void StatesChanged(int first, int last) override { Log << QStringLiteral("states %1-%2").arg(first).arg(last); }
    void RowsAboutToBeSorted() override
    {
        Log << QStringLiteral("sort");
        Before.clear();
        for (int row = 0; row < FRows.Count(); ++row)
            Before << FRows.Item(row).Id;
    }
    void RowsSorted(const TSortMoves &moves) override
    {
        Log << QStringLiteral("sorted %1").arg(moves.NewRowOf.size());
        for (int row = 0; row < FRows.Count(); ++row) {
            const int now = row < int(moves.NewRowOf.size()) ? moves.NewRowOf[size_t(row)] : row;
            EXPECT_EQ(FRows.Item(now).Id, Before[row]) << row;
        }
    }

    QStringList Log;

private:
    const TFriendRows &FRows;
    QStringList Before;
};

std::vector<std::pair<const TFriendItem *, int>> Refs(const std::vector<TFriendItem> &items, int state = StateIndexNone)
{
    std::vector<std::pair<const TFriendItem *, int>> refs;
    for (const TFriendItem &item : items)
        refs.emplace_back(&item, state);
    return refs;
}

} // namespace

TEST(RowList, InsertTopKeepsTheGivenOrderAboveOldRows)
{
    TFriendRows rows;
    RecordingObserver observer(rows);
    rows.SetObserver(&observer);
    rows.InsertTop(Refs({Entry("a", 1), Entry("b", 2)}));
    rows.InsertTop(Refs({Entry("c", 3), Entry("d", 0)}, StateIndexUnread));
    rows.InsertTop({});
    EXPECT_EQ(Describe(rows), QStringLiteral("c* d* a b"));
    EXPECT_EQ(observer.Log, QStringList({"insert 2", "inserted 2", "insert 2", "inserted 2"}));
    EXPECT_EQ(rows.Modified(1), At(0));
}

TEST(RowList, SortMovesOnlyTheRowsAboveTheOrderedPart)
{
    TFriendRows rows;
    RecordingObserver observer(rows);
    rows.SetObserver(&observer);
    rows.InsertTop(Refs({Entry("a5", 5), Entry("a4", 4), Entry("a3", 3), Entry("a2", 2), Entry("a1", 1)}));
    observer.Log.clear();
    rows.SortByModifiedDesc();
    EXPECT_TRUE(observer.Log.isEmpty()) << "already in order: nothing moves, nothing is told";

    rows.InsertTop(Refs({Entry("n6", 6), Entry("n8", 8), Entry("n7", 7)}));
    observer.Log.clear();
    rows.SortByModifiedDesc();
    EXPECT_EQ(Describe(rows), QStringLiteral("n8 n7 n6 a5 a4 a3 a2 a1"));
    EXPECT_EQ(observer.Log, QStringList({"sort", "sorted 3"}));

    // An old entry reaches down into the ordered part: only the rows down to
    // its place move.
    rows.InsertTop(Refs({Entry("o", 3.5)}));
    observer.Log.clear();
    rows.SortByModifiedDesc();
    EXPECT_EQ(Describe(rows), QStringLiteral("n8 n7 n6 a5 a4 o a3 a2 a1"));
    EXPECT_EQ(observer.Log, QStringList({"sort", "sorted 6"}));
}

TEST(RowList, EqualTimesPutTheNewRowAboveTheOldOne)
{
    TFriendRows rows;
    rows.InsertTop(Refs({Entry("a2", 2), Entry("a1", 1)}));
    rows.SortByModifiedDesc();
    rows.InsertTop(Refs({Entry("b1", 1)}));
    rows.SortByModifiedDesc();
    EXPECT_EQ(Describe(rows), QStringLiteral("a2 b1 a1"));
}

TEST(RowList, RandomBatchesEndNewestFirstWithConsistentMoves)
{
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> minutes(0, 500);
    std::uniform_int_distribution<int> batchSize(0, 40);
    std::bernoulli_distribution sortNow(0.7);
    TFriendRows rows;
    RecordingObserver observer(rows);
    rows.SetObserver(&observer);
    int serial = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<TFriendItem> batch;
        for (int n = batchSize(random); n > 0; --n)
            batch.push_back(Entry(QString::number(serial++), minutes(random)));
        rows.InsertTop(Refs(batch));
        if (sortNow(random)) {
            rows.SortByModifiedDesc();
            for (int row = 1; row < rows.Count(); ++row)
                ASSERT_GE(rows.Modified(row - 1), rows.Modified(row)) << "round " << round << " row " << row;
        }
    }
    EXPECT_EQ(rows.Count(), serial);
    for (int row = 0; row < rows.Count(); ++row)
        EXPECT_EQ(rows.Modified(row), rows.Item(row).Modified);
}

TEST(RowList, ClearUnreadAndSetState)
{
    TFriendRows rows;
    RecordingObserver observer(rows);
    rows.SetObserver(&observer);
    rows.InsertTop(Refs({Entry("a", 5)}, StateIndexOwn));
    rows.InsertTop(Refs({Entry("b", 4), Entry("c", 3)}, StateIndexUnread));
    rows.InsertTop(Refs({Entry("d", 2)}, StateIndexReplyToMe));
    rows.InsertTop(Refs({Entry("e", 1)}, StateIndexUnread));
    observer.Log.clear();

    EXPECT_EQ(rows.ClearUnread(), 3);
    EXPECT_EQ(Describe(rows), QStringLiteral("e d! b c a@"));
    EXPECT_EQ(observer.Log, QStringList({"states 0-0", "states 2-3"})) << "one notice per run of rows";
    EXPECT_EQ(rows.ClearUnread(), 0);

    rows.SetState(4, StateIndexUnread);
    rows.SetState(4, StateIndexUnread);
    EXPECT_EQ(observer.Log, QStringList({"states 0-0", "states 2-3", "states 4-4"}));
    EXPECT_EQ(Describe(rows), QStringLiteral("e d! b c a*"));
    EXPECT_EQ(rows.ClearUnread(), 1);
    EXPECT_EQ(observer.Log.last(), QStringLiteral("states 4-4"));

    // A mark taken back by hand (a selected row) is no longer counted.
    rows.SetState(1, StateIndexUnread);
    rows.SetState(1, StateIndexNone);
    rows.SetState(3, StateIndexUnread);
    EXPECT_EQ(rows.ClearUnread(), 1);
    EXPECT_EQ(Describe(rows), QStringLiteral("e d b c a"));
}

TEST(RowList, CompareByModifiedDesc)
{
    const TFriendItem early = Entry("a", 1), late = Entry("b", 2), zero;
    EXPECT_EQ(CompareByModifiedDesc(&late, &early), -1);
    EXPECT_EQ(CompareByModifiedDesc(&early, &late), 1);
    EXPECT_EQ(CompareByModifiedDesc(&early, &early), 0);
    EXPECT_EQ(CompareByModifiedDesc(nullptr, &zero), 0);
    EXPECT_EQ(CompareByModifiedDesc(&early, nullptr), -1);
    const TMessageItem m1 = Message("a", 1), m2 = Message("b", 2);
    EXPECT_EQ(CompareMessagesByModifiedDesc(&m2, &m1), -1);
    EXPECT_EQ(CompareMessagesByModifiedDesc(nullptr, &m1), 1);
}

TEST(RowList, RemoveLineFeeds)
{
    EXPECT_EQ(RemoveLineFeeds(QStringLiteral("a\nb\r\nc\r")), QStringLiteral("ab\rc\r"));
    EXPECT_EQ(RemoveLineFeeds(QStringLiteral("\n\n")), QString());
    EXPECT_EQ(RemoveLineFeeds(QStringLiteral("日本語")), QStringLiteral("日本語"));
}
