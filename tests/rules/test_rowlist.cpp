// The row list under the merges: insertion on top, the sort that only moves
// what is out of order and reports where each moved row went, the marks.
#include "rulestestsupport.h"
#include "rowlist.h"

#include <gtest/gtest.h>
#include <random>

using namespace rulestest;

namespace {

// Records what a model would be told, and checks the moves it is given
// against the rows' ids.
class RecordingObserver : public RowListObserver {
public:
    // The observer keeps a reference to the rows so it can read them inside the callbacks. Each
    // test declares the rows first, so the rows outlive the observer.
    explicit RecordingObserver(const TimelineRows &rows) : m_rows(rows) {}

    void rowsAboutToBeInsertedAtTop(int count) override { log << QStringLiteral("insert %1").arg(count); }
    void rowsInsertedAtTop(int count) override { log << QStringLiteral("inserted %1").arg(count); }
    void statesChanged(int first, int last) override { log << QStringLiteral("states %1-%2").arg(first).arg(last); }
    // The ids are taken in row order before the sort so that rowsSorted can check every move
    // against them.
    void rowsAboutToBeSorted() override
    {
        log << QStringLiteral("sort");
        before.clear();
        for (int row = 0; row < m_rows.count(); ++row)
            before << m_rows.item(row).id;
    }
    // newRowOf maps each old row index to its new row. Rows past its size are taken as unmoved, so
    // its size is the number of top rows the sort touched.
    void rowsSorted(const SortMoves &moves) override
    {
        log << QStringLiteral("sorted %1").arg(moves.newRowOf.size());
        for (int row = 0; row < m_rows.count(); ++row) {
            // For example, after the second sort in SortMovesOnlyTheRowsAboveTheOrderedPart,
            // newRowOf maps old row 1, which held n8, to row 0.
            const int now = row < int(moves.newRowOf.size()) ? moves.newRowOf[size_t(row)] : row;
            EXPECT_EQ(m_rows.item(now).id, before[row]) << row;
        }
    }

    QStringList log;

private:
    const TimelineRows &m_rows;
    QStringList before;
};

// Pairs every entry with the same state index, StateIndexNone unless given. The pointers refer to
// the elements of the vector passed in.
std::vector<std::pair<const TimelineEntry *, int>> refs(const std::vector<TimelineEntry> &items, int state = StateIndexNone)
{
    std::vector<std::pair<const TimelineEntry *, int>> refs;
    for (const TimelineEntry &item : items)
        refs.emplace_back(&item, state);
    return refs;
}

} // namespace

// Each batch goes on top in its own order, so the later batch c d sits above a b. An empty batch
// sends no notice at all, and each non-empty batch sends exactly one about-to-insert and inserted
// pair. The rows are not sorted here: row 1 is d with time 0.
TEST(RowList, InsertTopKeepsTheGivenOrderAboveOldRows)
{
    TimelineRows rows;
    RecordingObserver observer(rows);
    rows.setObserver(&observer);
    rows.insertTop(refs({entryOf("a", 1), entryOf("b", 2)}));
    rows.insertTop(refs({entryOf("c", 3), entryOf("d", 0)}, StateIndexUnread));
    rows.insertTop({});
    EXPECT_EQ(describe(rows), QStringLiteral("c* d* a b"));
    EXPECT_EQ(observer.log, QStringList({"insert 2", "inserted 2", "insert 2", "inserted 2"}));
    EXPECT_EQ(rows.modified(1), at(0));
}

// A list already in order sends no notices. After n6 n8 n7 go on top of a5 to a1, only the three
// top rows are out of order, so newRowOf has three entries. In the last step o (3.5) starts at row
// 0 and settles at row 5, so rows 0 to 5 take part: six entries.
TEST(RowList, SortMovesOnlyTheRowsAboveTheOrderedPart)
{
    TimelineRows rows;
    RecordingObserver observer(rows);
    rows.setObserver(&observer);
    rows.insertTop(refs({entryOf("a5", 5), entryOf("a4", 4), entryOf("a3", 3), entryOf("a2", 2), entryOf("a1", 1)}));
    observer.log.clear();
    rows.sortByModifiedDesc();
    EXPECT_TRUE(observer.log.isEmpty()) << "already in order: nothing moves, nothing is told";

    rows.insertTop(refs({entryOf("n6", 6), entryOf("n8", 8), entryOf("n7", 7)}));
    observer.log.clear();
    rows.sortByModifiedDesc();
    EXPECT_EQ(describe(rows), QStringLiteral("n8 n7 n6 a5 a4 a3 a2 a1"));
    EXPECT_EQ(observer.log, QStringList({"sort", "sorted 3"}));

    // An old entry reaches down into the ordered part: only the rows down to
    // its place move.
    rows.insertTop(refs({entryOf("o", 3.5)}));
    observer.log.clear();
    rows.sortByModifiedDesc();
    EXPECT_EQ(describe(rows), QStringLiteral("n8 n7 n6 a5 a4 o a3 a2 a1"));
    EXPECT_EQ(observer.log, QStringList({"sort", "sorted 6"}));
}

// b1 is inserted above a1 and has the same time, and after the sort it is still above a1, so equal
// times keep their order.
TEST(RowList, EqualTimesPutTheNewRowAboveTheOldOne)
{
    TimelineRows rows;
    rows.insertTop(refs({entryOf("a2", 2), entryOf("a1", 1)}));
    rows.sortByModifiedDesc();
    rows.insertTop(refs({entryOf("b1", 1)}));
    rows.sortByModifiedDesc();
    EXPECT_EQ(describe(rows), QStringLiteral("a2 b1 a1"));
}

// The fixed seed makes every run draw the same batches. Batch sizes start at 0, so empty batches
// occur, and about 30% of rounds skip the sort, so several unsorted batches can pile up before one
// sort. The observer checks the moves of every sort.
TEST(RowList, RandomBatchesEndNewestFirstWithConsistentMoves)
{
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> minutes(0, 500);
    std::uniform_int_distribution<int> batchSize(0, 40);
    std::bernoulli_distribution sortNow(0.7);
    TimelineRows rows;
    RecordingObserver observer(rows);
    rows.setObserver(&observer);
    int serial = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<TimelineEntry> batch;
        for (int n = batchSize(random); n > 0; --n)
            batch.push_back(entryOf(QString::number(serial++), minutes(random)));
        rows.insertTop(refs(batch));
        if (sortNow(random)) {
            rows.sortByModifiedDesc();
            for (int row = 1; row < rows.count(); ++row)
                ASSERT_GE(rows.modified(row - 1), rows.modified(row)) << "round " << round << " row " << row;
        }
    }
    // No row is lost or duplicated, and the cached time of each row matches its entry.
    EXPECT_EQ(rows.count(), serial);
    for (int row = 0; row < rows.count(); ++row)
        EXPECT_EQ(rows.modified(row), rows.item(row).modified);
}

// clearUnread returns how many rows it took out of the unread state and sends one statesChanged
// per run of adjacent rows: row 0 (e), then rows 2 to 3 (b, c). The own mark on a and the reply
// mark on d stay, and a second call finds nothing.
TEST(RowList, ClearUnreadAndSetState)
{
    TimelineRows rows;
    RecordingObserver observer(rows);
    rows.setObserver(&observer);
    rows.insertTop(refs({entryOf("a", 5)}, StateIndexOwn));
    rows.insertTop(refs({entryOf("b", 4), entryOf("c", 3)}, StateIndexUnread));
    rows.insertTop(refs({entryOf("d", 2)}, StateIndexReplyToMe));
    rows.insertTop(refs({entryOf("e", 1)}, StateIndexUnread));
    observer.log.clear();

    EXPECT_EQ(rows.clearUnread(), 3);
    EXPECT_EQ(describe(rows), QStringLiteral("e d! b c a@"));
    EXPECT_EQ(observer.log, QStringList({"states 0-0", "states 2-3"})) << "one notice per run of rows";
    EXPECT_EQ(rows.clearUnread(), 0);

    // Setting the state a row already has sends no second notice, so only one "states 4-4"
    // appears. Clearing then leaves a with no mark at all.
    rows.setState(4, StateIndexUnread);
    rows.setState(4, StateIndexUnread);
    EXPECT_EQ(observer.log, QStringList({"states 0-0", "states 2-3", "states 4-4"}));
    EXPECT_EQ(describe(rows), QStringLiteral("e d! b c a*"));
    EXPECT_EQ(rows.clearUnread(), 1);
    EXPECT_EQ(observer.log.last(), QStringLiteral("states 4-4"));

    // A mark taken back by hand (a selected row) is no longer counted.
    rows.setState(1, StateIndexUnread);
    rows.setState(1, StateIndexNone);
    rows.setState(3, StateIndexUnread);
    EXPECT_EQ(rows.clearUnread(), 1);
    EXPECT_EQ(describe(rows), QStringLiteral("e d b c a"));
}

// compareByModifiedDesc returns -1 when the first entry is newer, 1 when it is older and 0 on
// equal times. The expectations with null match a null pointer being ordered like an entry with
// time 0.
TEST(RowList, CompareByModifiedDesc)
{
    const TimelineEntry early = entryOf("a", 1), late = entryOf("b", 2), zero;
    EXPECT_EQ(compareByModifiedDesc(&late, &early), -1);
    EXPECT_EQ(compareByModifiedDesc(&early, &late), 1);
    EXPECT_EQ(compareByModifiedDesc(&early, &early), 0);
    EXPECT_EQ(compareByModifiedDesc(nullptr, &zero), 0);
    EXPECT_EQ(compareByModifiedDesc(&early, nullptr), -1);
    const DirectMessage m1 = Message("a", 1), m2 = Message("b", 2);
    EXPECT_EQ(compareMessagesByModifiedDesc(&m2, &m1), -1);
    EXPECT_EQ(compareMessagesByModifiedDesc(nullptr, &m1), 1);
}

// Only '\n' is removed; '\r' stays, so CR LF becomes CR and a lone CR is kept.
TEST(RowList, RemoveLineFeeds)
{
    EXPECT_EQ(removeLineFeeds(QStringLiteral("a\nb\r\nc\r")), QStringLiteral("ab\rc\r"));
    EXPECT_EQ(removeLineFeeds(QStringLiteral("\n\n")), QString());
    EXPECT_EQ(removeLineFeeds(QStringLiteral("日本語")), QStringLiteral("日本語"));
}
