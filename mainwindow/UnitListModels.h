// The timeline and direct-message lists as Qt models over the row lists of
// the rules: two columns (author name, text), the state image in column 0,
// and a Merge that runs the merge rule with the model signals a view needs:
// new rows inserted at the top in one block, the sort as a layout change that
// carries persistent indexes (so the selection follows its row), state
// changes as data changes.
#pragma once

#include "UnitMerge.h"
#include "UnitRowColors.h"
#include "UnitRowList.h"
#include "UnitTagsSearch.h"

#include <QAbstractTableModel>
#include <QModelIndexList>
#include <type_traits>
#include <utility>

class QWidget;

// What the delegate, the search and the window need of either list.
class TListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CaptionColumn = 0, TextColumn = 1, ColumnCount = 2 };
    enum Role {
        // Qt::DisplayRole: the author name (column 0) or the text without LF (column 1).
        // Qt::DecorationRole: column 0 only, the state image (QImage), none for -1.
        RecordRole = Qt::UserRole + 1,   // a copy of the row's record (TFriendItem / TMessageItem)
        StateRole,                       // the state mark: -1, StateIndexUnread, ...ReplyToMe, ...Own
        SearchTextRole,                  // author name followed directly by the text, as searched
    };

    using QAbstractTableModel::QAbstractTableModel;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;

    virtual int State(int row) const = 0;
    virtual void SetState(int row, int state) = 0;
    // Every unread mark becomes no mark; returns how many rows changed.
    virtual int ClearUnread() = 0;
    // The colour rule of this list for the painted row, with selectedRow the
    // selected row or -1.
    virtual TRowColor RowColor(int selectedRow, int paintedRow, const TListColors &colors) const = 0;
    virtual QString SearchText(int row) const = 0;

    // The search of the find dialog from the selected row; -1 when nothing matches.
    int FindRow(int selectedRow, const TSearchOptions &options) const;
};

// The Qt side shared by both lists; TRows is a TRowList of the rules.
template <class TRows>
class TRowListModel : public TListModel, private IRowListObserver {
public:
    using TItem = std::remove_cvref_t<decltype(std::declval<TRows>().Item(0))>;

    explicit TRowListModel(QObject *parent = nullptr) : TListModel(parent) { FRows.SetObserver(this); }

    const TRows &Rows() const { return FRows; }
    int Count() const { return FRows.Count(); }
    const TItem &Item(int row) const { return FRows.Item(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : FRows.Count();
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int State(int row) const override { return FRows.State(row); }
    void SetState(int row, int state) override
    {
        if (row >= 0 && row < FRows.Count())
            FRows.SetState(row, state);
    }
    int ClearUnread() override { return FRows.ClearUnread(); }
    QString SearchText(int row) const override { return FRows.Caption(row) + FRows.Text(row); }

protected:
    TRows FRows;

private:
    void RowsAboutToBeInsertedAtTop(int count) override { beginInsertRows(QModelIndex(), 0, count - 1); }
    void RowsInsertedAtTop(int) override { endInsertRows(); }
    void StatesChanged(int firstRow, int lastRow) override
    {
        emit dataChanged(index(firstRow, CaptionColumn), index(lastRow, CaptionColumn),
                         {Qt::DecorationRole, StateRole});
    }
    void RowsAboutToBeSorted() override;
    void RowsSorted(const TSortMoves &moves) override;

    QModelIndexList FPersistentBefore;
};

class TFriendsModel final : public TRowListModel<TFriendRows> {
public:
    using TRowListModel::TRowListModel;

    // FriendsFetchDone's merge. Repainting of `view` (when given) is
    // suspended from the first step to the last, also when a step fails.
    TMergeResult Merge(const TFriends &batch, const TMergeSettings &settings, const TMergeContext &context,
                       QWidget *view = nullptr);
    bool HasFriendEntry(const QString &id) const { return FRows.HasFriendEntry(id); }
    TRowColor RowColor(int selectedRow, int paintedRow, const TListColors &colors) const override;
};

class TMessagesModel final : public TRowListModel<TMessageRows> {
public:
    using TRowListModel::TRowListModel;

    // MessagesFetchDone's merge; `view` as for the timeline.
    TMergeResult Merge(const TMessages &batch, const TMergeSettings &settings, const TMergeContext &context,
                       QWidget *view = nullptr);
    TRowColor RowColor(int selectedRow, int paintedRow, const TListColors &colors) const override;
};

extern template class TRowListModel<TFriendRows>;
extern template class TRowListModel<TMessageRows>;
