// The timeline and direct-message lists as Qt models over the row lists of
// the rules: two columns (author name, text), the state image in column 0,
// and a Merge that runs the merge rule with the model signals a view needs:
// new rows inserted at the top in one block, the sort as a layout change that
// carries persistent indexes (so the selection follows its row), state
// changes as data changes.
#pragma once

#include "merge.h"
#include "rowcolors.h"
#include "rowlist.h"
#include "tagssearch.h"

#include <QAbstractTableModel>
#include <QModelIndexList>
#include <type_traits>
#include <utility>

class QWidget;

// What the delegate, the search and the window need of either list.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CaptionColumn = 0, TextColumn = 1, ColumnCount = 2 };
    enum Role {
        // Qt::DisplayRole: the author name (column 0) or the text without LF (column 1).
        // Qt::DecorationRole: column 0 only, the state image (QImage), none for -1.
        RecordRole = Qt::UserRole + 1,   // a copy of the row's record (TimelineEntry / DirectMessage)
        StateRole,                       // the state mark: -1, StateIndexUnread, ...replyToMe, ...Own
        SearchTextRole,                  // author name followed directly by the text, as searched
    };

    using QAbstractTableModel::QAbstractTableModel;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;

    virtual int state(int row) const = 0;
    virtual void setState(int row, int state) = 0;
    // Every unread mark becomes no mark; returns how many rows changed.
    virtual int clearUnread() = 0;
    // The colour rule of this list for the painted row, with selectedRow the
    // selected row or -1.
    virtual RowColor rowColor(int selectedRow, int paintedRow, const ListColors &colors) const = 0;
    virtual QString searchText(int row) const = 0;

    // The search of the find dialog from the selected row; -1 when nothing matches.
    int findRow(int selectedRow, const SearchOptions &options) const;
};

// The Qt side shared by both lists; Rows is a RowList of the rules.
template <class Rows>
class RowListModel : public ListModel, private RowListObserver {
public:
    using Record = std::remove_cvref_t<decltype(std::declval<Rows>().item(0))>;

    explicit RowListModel(QObject *parent = nullptr) : ListModel(parent) { m_rows.setObserver(this); }

    const Rows &rows() const { return m_rows; }
    int count() const { return m_rows.count(); }
    const Record &item(int row) const { return m_rows.item(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows.count();
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int state(int row) const override { return m_rows.state(row); }
    void setState(int row, int state) override
    {
        if (row >= 0 && row < m_rows.count())
            m_rows.setState(row, state);
    }
    int clearUnread() override { return m_rows.clearUnread(); }
    QString searchText(int row) const override { return m_rows.caption(row) + m_rows.text(row); }
    RowColor rowColor(int selectedRow, int paintedRow, const ListColors &colors) const override
    {
        const bool hasSelection = selectedRow >= 0;
        const Record *selected = hasSelection && selectedRow < count() ? &item(selectedRow) : nullptr;
        return colorOfKind(rowColorKind(hasSelection, selected, item(paintedRow)), colors);
    }

protected:
    Rows m_rows;

private:
    void rowsAboutToBeInsertedAtTop(int count) override { beginInsertRows(QModelIndex(), 0, count - 1); }
    void rowsInsertedAtTop(int) override { endInsertRows(); }
    void statesChanged(int firstRow, int lastRow) override
    {
        emit dataChanged(index(firstRow, CaptionColumn), index(lastRow, CaptionColumn),
                         {Qt::DecorationRole, StateRole});
    }
    void rowsAboutToBeSorted() override;
    void rowsSorted(const SortMoves &moves) override;

    QModelIndexList m_persistentBefore;
};

class TimelineModel final : public RowListModel<TimelineRows> {
public:
    using RowListModel::RowListModel;

    // onTimelineFetched's merge. Repainting of `view` (when given) is
    // suspended from the first step to the last, also when a step fails.
    MergeResult merge(const TimelineDocument &batch, const MergeSettings &settings, const MergeContext &context,
                       QWidget *view = nullptr);
    bool hasTimelineEntry(const QString &id) const { return m_rows.hasTimelineEntry(id); }
};

class MessagesModel final : public RowListModel<MessageRows> {
public:
    using RowListModel::RowListModel;

    // onMessagesFetched's merge; `view` as for the timeline.
    MergeResult merge(const DirectMessageDocument &batch, const MergeSettings &settings, const MergeContext &context,
                       QWidget *view = nullptr);
};

extern template class RowListModel<TimelineRows>;
extern template class RowListModel<MessageRows>;
