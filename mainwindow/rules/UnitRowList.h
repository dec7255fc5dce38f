// The rows of the timeline and direct-message lists as plain data: each row
// owns a copy of its record, shows the author name and the text without line
// feeds, and carries a state mark. The lists only grow, by one fetched batch
// at a time, so every operation here costs at most O(n) and usually far less:
// rows are stored bottom-first (a new row on top is an append), ids sit in a
// hash set, and a sort only touches the rows above the part already in order.
#pragma once

#include "UnitFriends.h"
#include "UnitMessages.h"

#include <QSet>
#include <QString>
#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

// Row state images (ImageListStatus); -1 shows no image.
enum : int {
    StateIndexNone = -1,
    StateIndexUnread = 0,       // new since the list was first filled
    StateIndexReplyToMe = 1,    // the text begins with ">" + the user name
    StateIndexOwn = 2,          // written by the user
};

// Every LF removed, CR kept.
QString RemoveLineFeeds(const QString &text);

// -1 when a is later than b, 1 when earlier, 0 when equal; a missing record
// counts as time 0.
int CompareByModifiedDesc(const TFriendItem *a, const TFriendItem *b);
int CompareMessagesByModifiedDesc(const TMessageItem *a, const TMessageItem *b);

// How a sort moved the rows: only the top rows [0, NewRowOf.size()) moved,
// the row that was at r is now at NewRowOf[r]; the rows below kept their places.
struct TSortMoves {
    std::vector<int> NewRowOf;
};

// What a model needs to hear to keep its views and persistent indexes right.
class IRowListObserver {
public:
    virtual ~IRowListObserver() = default;
    virtual void RowsAboutToBeInsertedAtTop(int count) = 0;
    virtual void RowsInsertedAtTop(int count) = 0;
    virtual void StatesChanged(int firstRow, int lastRow) = 0;
    virtual void RowsAboutToBeSorted() = 0;
    virtual void RowsSorted(const TSortMoves &moves) = 0;
};

// Rows in view order (row 0 is the top). IndexIds keeps a set of the records'
// ids for the timeline's duplicate test.
template <class TItem, bool IndexIds>
class TRowList {
public:
    struct TRow {
        TItem Item;     // the row's own copy of the fetched record
        QString Text;   // second column: Memo without LF
    };

    void SetObserver(IRowListObserver *observer) { FObserver = observer; }

    int Count() const { return int(FRows.size()); }
    bool IsEmpty() const { return FRows.empty(); }
    const TItem &Item(int row) const { return FRows[Slot(row)]->Item; }
    const QString &Caption(int row) const { return Item(row).AuthorName; }
    const QString &Text(int row) const { return FRows[Slot(row)]->Text; }
    TDateTime Modified(int row) const { return FTimes[Slot(row)]; }
    int State(int row) const { return FStates[Slot(row)]; }

    // True when some row's record has exactly this id.
    bool HasFriendEntry(const QString &id) const
        requires IndexIds
    {
        return FIds.contains(id);
    }

    void SetState(int row, int state)
    {
        qint8 &current = FStates[Slot(row)];
        if (current == state)
            return;
        FUnreadCount += (state == StateIndexUnread) - (current == StateIndexUnread);
        current = qint8(state);
        if (FObserver)
            FObserver->StatesChanged(row, row);
    }

    // Every unread mark becomes no mark; the other marks stay. Returns how
    // many rows changed. The observer hears of each run of neighbouring rows
    // from the top down: a view then repaints only those rows.
    int ClearUnread()
    {
        // Unread rows are mostly the newest, near the top: stop after the last.
        int changed = 0;
        int runStart = -1;
        for (int row = 0; row < Count() && (changed < FUnreadCount || runStart >= 0); ++row) {
            qint8 &state = FStates[Slot(row)];
            if (state == StateIndexUnread) {
                state = qint8(StateIndexNone);
                ++changed;
                if (runStart < 0)
                    runStart = row;
                continue;
            }
            if (runStart >= 0 && FObserver)
                FObserver->StatesChanged(runStart, row - 1);
            runStart = -1;
        }
        if (runStart >= 0 && FObserver)
            FObserver->StatesChanged(runStart, Count() - 1);
        FUnreadCount = 0;
        return changed;
    }

    // Puts the items on top in the given order: items[0] becomes row 0.
    void InsertTop(const std::vector<std::pair<const TItem *, int>> &items)
    {
        if (items.empty())
            return;
        // Everything that can fail happens before the views hear of it.
        std::vector<std::unique_ptr<TRow>> made;
        made.reserve(items.size());
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            made.push_back(std::make_unique<TRow>(TRow{*it->first, RemoveLineFeeds(it->first->Memo)}));
        const size_t total = FRows.size() + items.size();
        if (total > FRows.capacity()) {
            FRows.reserve(std::max(total, FRows.capacity() * 2));
            FTimes.reserve(FRows.capacity());
            FStates.reserve(FRows.capacity());
        }

        const int count = int(items.size());
        if (FObserver)
            FObserver->RowsAboutToBeInsertedAtTop(count);
        for (size_t i = 0; i < made.size(); ++i) {
            const auto &source = items[items.size() - 1 - i];
            FTimes.push_back(source.first->Modified);
            FStates.push_back(qint8(source.second));
            FUnreadCount += source.second == StateIndexUnread;
            if constexpr (IndexIds)
                FIds.insert(made[i]->Item.Id);
            FRows.push_back(std::move(made[i]));
        }
        if (FObserver)
            FObserver->RowsInsertedAtTop(count);
    }

    // Newest first by Modified. The part at the bottom that is already in
    // order stays in place; only the rows above it are sorted and merged in,
    // so a sort after a batch of k rows costs O(k log k) plus the rows it
    // really moves.
    void SortByModifiedDesc()
    {
        const size_t total = FRows.size();
        // Slots ascend by time from the bottom (slot 0) to the top.
        size_t sorted = std::min(FSortedSlots, total);
        if (sorted == 0 && total > 0)
            sorted = 1;
        while (sorted < total && FTimes[sorted - 1] <= FTimes[sorted])
            ++sorted;
        if (sorted >= total) {
            FSortedSlots = total;
            return;
        }

        std::vector<size_t> tail(total - sorted);
        std::iota(tail.begin(), tail.end(), sorted);
        std::stable_sort(tail.begin(), tail.end(),
                         [this](size_t a, size_t b) { return FTimes[a] < FTimes[b]; });
        // Old rows no later than the earliest new one keep their slots.
        const TDateTime earliest = FTimes[tail.front()];
        const size_t first = size_t(std::upper_bound(FTimes.begin(), FTimes.begin() + qsizetype(sorted), earliest)
                                    - FTimes.begin());

        // order[j]: the slot whose row goes to slot first + j. On equal times
        // the old row stays below the new one.
        std::vector<size_t> order;
        order.reserve(total - first);
        size_t old = first, fresh = 0;
        while (old < sorted || fresh < tail.size()) {
            if (fresh == tail.size() || (old < sorted && FTimes[old] <= FTimes[tail[fresh]]))
                order.push_back(old++);
            else
                order.push_back(tail[fresh++]);
        }
        bool moved = false;
        for (size_t j = 0; j < order.size() && !moved; ++j)
            moved = order[j] != first + j;
        if (!moved) {
            FSortedSlots = total;
            return;
        }

        TSortMoves moves;
        moves.NewRowOf.resize(order.size());
        for (size_t j = 0; j < order.size(); ++j)
            moves.NewRowOf[RowOf(order[j])] = RowOf(first + j);
        std::vector<std::unique_ptr<TRow>> rows(order.size());
        std::vector<TDateTime> times(order.size());
        std::vector<qint8> states(order.size());
        for (size_t j = 0; j < order.size(); ++j) {
            times[j] = FTimes[order[j]];
            states[j] = FStates[order[j]];
        }

        if (FObserver)
            FObserver->RowsAboutToBeSorted();
        for (size_t j = 0; j < order.size(); ++j)
            rows[j] = std::move(FRows[order[j]]);
        for (size_t j = 0; j < order.size(); ++j) {
            FRows[first + j] = std::move(rows[j]);
            FTimes[first + j] = times[j];
            FStates[first + j] = states[j];
        }
        FSortedSlots = total;
        if (FObserver)
            FObserver->RowsSorted(moves);
    }

private:
    size_t Slot(int row) const { return FRows.size() - 1 - size_t(row); }
    int RowOf(size_t slot) const { return int(FRows.size() - 1 - slot); }

    // Bottom-first: slot 0 is the last row, the top row is the last slot.
    std::vector<std::unique_ptr<TRow>> FRows;
    std::vector<TDateTime> FTimes;   // the rows' Modified, kept apart for the sort
    std::vector<qint8> FStates;
    QSet<QString> FIds;              // only with IndexIds
    size_t FSortedSlots = 0;         // the bottom slots known to be in order
    int FUnreadCount = 0;            // rows in StateIndexUnread
    IRowListObserver *FObserver = nullptr;
};

using TFriendRows = TRowList<TFriendItem, true>;
using TMessageRows = TRowList<TMessageItem, false>;
