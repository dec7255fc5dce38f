// The rows of the timeline and direct-message lists as plain data: each row
// owns a copy of its record, shows the author name and the text without line
// feeds, and carries a state mark. The lists only grow, by one fetched batch
// at a time, so every operation here costs at most O(n) and usually far less:
// rows are stored bottom-first (a new row on top is an append), ids sit in a
// hash set, and a sort only touches the rows above the part already in order.
#pragma once

#include "timelinedocument.h"
#include "directmessagedocument.h"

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
QString removeLineFeeds(const QString &text);

// -1 when a is later than b, 1 when earlier, 0 when equal; a missing record
// counts as time 0.
int compareByModifiedDesc(const TimelineEntry *a, const TimelineEntry *b);
int compareMessagesByModifiedDesc(const DirectMessage *a, const DirectMessage *b);

// How a sort moved the rows: only the top rows [0, newRowOf.size()) moved,
// the row that was at r is now at newRowOf[r]; the rows below kept their places.
struct SortMoves {
    std::vector<int> newRowOf;
};

// What a model needs to hear to keep its views and persistent indexes right.
class RowListObserver {
public:
    virtual ~RowListObserver() = default;
    virtual void rowsAboutToBeInsertedAtTop(int count) = 0;
    virtual void rowsInsertedAtTop(int count) = 0;
    virtual void statesChanged(int firstRow, int lastRow) = 0;
    virtual void rowsAboutToBeSorted() = 0;
    virtual void rowsSorted(const SortMoves &moves) = 0;
};

// Rows in view order (row 0 is the top). IndexIds keeps a set of the records'
// ids for the timeline's duplicate test.
template <class Record, bool IndexIds>
class RowList {
public:
    struct Row {
        Record item;     // the row's own copy of the fetched record
        QString text;   // second column: Memo without LF
    };

    void setObserver(RowListObserver *observer) { m_observer = observer; }

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const Record &item(int row) const { return m_rows[slot(row)]->item; }
    const QString &caption(int row) const { return item(row).authorName; }
    const QString &text(int row) const { return m_rows[slot(row)]->text; }
    DateTime modified(int row) const { return m_times[slot(row)]; }
    int state(int row) const { return m_states[slot(row)]; }

    // True when some row's record has exactly this id.
    bool hasTimelineEntry(const QString &id) const
        requires IndexIds
    {
        return m_ids.contains(id);
    }

    void setState(int row, int state)
    {
        qint8 &current = m_states[slot(row)];
        if (current == state)
            return;
        m_unreadCount += (state == StateIndexUnread) - (current == StateIndexUnread);
        current = qint8(state);
        if (m_observer)
            m_observer->statesChanged(row, row);
    }

    // Every unread mark becomes no mark; the other marks stay. Returns how
    // many rows changed. The observer hears of each run of neighbouring rows
    // from the top down: a view then repaints only those rows.
    int clearUnread()
    {
        // Unread rows are mostly the newest, near the top: stop after the last.
        int changed = 0;
        int runStart = -1;
        for (int row = 0; row < count() && (changed < m_unreadCount || runStart >= 0); ++row) {
            qint8 &state = m_states[slot(row)];
            if (state == StateIndexUnread) {
                state = qint8(StateIndexNone);
                ++changed;
                if (runStart < 0)
                    runStart = row;
                continue;
            }
            if (runStart >= 0 && m_observer)
                m_observer->statesChanged(runStart, row - 1);
            runStart = -1;
        }
        if (runStart >= 0 && m_observer)
            m_observer->statesChanged(runStart, count() - 1);
        m_unreadCount = 0;
        return changed;
    }

    // Puts the items on top in the given order: items[0] becomes row 0.
    void insertTop(const std::vector<std::pair<const Record *, int>> &items)
    {
        if (items.empty())
            return;
        // Everything that can fail happens before the views hear of it.
        std::vector<std::unique_ptr<Row>> made;
        made.reserve(items.size());
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            made.push_back(std::make_unique<Row>(Row{*it->first, removeLineFeeds(it->first->memo)}));
        const size_t total = m_rows.size() + items.size();
        if (total > m_rows.capacity()) {
            m_rows.reserve(std::max(total, m_rows.capacity() * 2));
            m_times.reserve(m_rows.capacity());
            m_states.reserve(m_rows.capacity());
        }

        const int count = int(items.size());
        if (m_observer)
            m_observer->rowsAboutToBeInsertedAtTop(count);
        for (size_t i = 0; i < made.size(); ++i) {
            const auto &source = items[items.size() - 1 - i];
            m_times.push_back(source.first->modified);
            m_states.push_back(qint8(source.second));
            m_unreadCount += source.second == StateIndexUnread;
            if constexpr (IndexIds)
                m_ids.insert(made[i]->item.id);
            m_rows.push_back(std::move(made[i]));
        }
        if (m_observer)
            m_observer->rowsInsertedAtTop(count);
    }

    // Newest first by Modified. The part at the bottom that is already in
    // order stays in place; only the rows above it are sorted and merged in,
    // so a sort after a batch of k rows costs O(k log k) plus the rows it
    // really moves.
    void sortByModifiedDesc()
    {
        const size_t total = m_rows.size();
        // Slots ascend by time from the bottom (slot 0) to the top.
        size_t sorted = std::min(m_sortedSlots, total);
        if (sorted == 0 && total > 0)
            sorted = 1;
        while (sorted < total && m_times[sorted - 1] <= m_times[sorted])
            ++sorted;
        if (sorted >= total) {
            m_sortedSlots = total;
            return;
        }

        std::vector<size_t> tail(total - sorted);
        std::iota(tail.begin(), tail.end(), sorted);
        std::stable_sort(tail.begin(), tail.end(),
                         [this](size_t a, size_t b) { return m_times[a] < m_times[b]; });
        // Old rows no later than the earliest new one keep their slots.
        const DateTime earliest = m_times[tail.front()];
        const size_t first = size_t(std::upper_bound(m_times.begin(), m_times.begin() + qsizetype(sorted), earliest)
                                    - m_times.begin());

        // order[j]: the slot whose row goes to slot first + j. On equal times
        // the old row stays below the new one.
        std::vector<size_t> order;
        order.reserve(total - first);
        size_t old = first, fresh = 0;
        while (old < sorted || fresh < tail.size()) {
            if (fresh == tail.size() || (old < sorted && m_times[old] <= m_times[tail[fresh]]))
                order.push_back(old++);
            else
                order.push_back(tail[fresh++]);
        }
        bool moved = false;
        for (size_t j = 0; j < order.size() && !moved; ++j)
            moved = order[j] != first + j;
        if (!moved) {
            m_sortedSlots = total;
            return;
        }

        SortMoves moves;
        moves.newRowOf.resize(order.size());
        for (size_t j = 0; j < order.size(); ++j)
            moves.newRowOf[rowOf(order[j])] = rowOf(first + j);
        std::vector<std::unique_ptr<Row>> rows(order.size());
        std::vector<DateTime> times(order.size());
        std::vector<qint8> states(order.size());
        for (size_t j = 0; j < order.size(); ++j) {
            times[j] = m_times[order[j]];
            states[j] = m_states[order[j]];
        }

        if (m_observer)
            m_observer->rowsAboutToBeSorted();
        for (size_t j = 0; j < order.size(); ++j)
            rows[j] = std::move(m_rows[order[j]]);
        for (size_t j = 0; j < order.size(); ++j) {
            m_rows[first + j] = std::move(rows[j]);
            m_times[first + j] = times[j];
            m_states[first + j] = states[j];
        }
        m_sortedSlots = total;
        if (m_observer)
            m_observer->rowsSorted(moves);
    }

private:
    size_t slot(int row) const { return m_rows.size() - 1 - size_t(row); }
    int rowOf(size_t slot) const { return int(m_rows.size() - 1 - slot); }

    // Bottom-first: slot 0 is the last row, the top row is the last slot.
    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<DateTime> m_times;   // the rows' Modified, kept apart for the sort
    std::vector<qint8> m_states;
    QSet<QString> m_ids;              // only with IndexIds
    size_t m_sortedSlots = 0;         // the bottom slots known to be in order
    int m_unreadCount = 0;            // rows in StateIndexUnread
    RowListObserver *m_observer = nullptr;
};

using TimelineRows = RowList<TimelineEntry, true>;
using MessageRows = RowList<DirectMessage, false>;
