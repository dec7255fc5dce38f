/*
 * Implements the Qt model side of the two lists over their row lists. data maps each role onto the
 * row list's caption, text, state and record. The row list's observer callbacks become row-insert,
 * data-change and layout-change signals. Each concrete model adds its own merge and its own colour
 * rule. A sort arrives as RowsAboutToBeSorted and then RowsSorted, in that order: the first saves
 * the persistent indexes, and the second maps them through the moves table so the selection and
 * current index follow their rows. A merge runs while the given view's repainting is suspended by
 * a scoped guard.
 */
#include "UnitListModels.h"

#include "UnitStateImages.h"

#include <QPointer>
#include <QWidget>

namespace {

// Turns a widget's repainting off for a scope and back on afterwards, also
// when the scope is left by an exception.
class TRepaintSuspender {
public:
    // The guard only acts on a widget whose updates are enabled now, so an outer guard, or a
    // caller that already disabled updates, is not re-enabled when this scope ends.
    explicit TRepaintSuspender(QWidget *widget)
        : FWidget(widget && widget->updatesEnabled() ? widget : nullptr)
    {
        if (FWidget)
            FWidget->setUpdatesEnabled(false);
    }
    ~TRepaintSuspender()
    {
        if (FWidget)
            FWidget->setUpdatesEnabled(true);
    }
    TRepaintSuspender(const TRepaintSuspender &) = delete;
    TRepaintSuspender &operator=(const TRepaintSuspender &) = delete;

private:
    // A QPointer, so a widget destroyed inside the scope is not touched by the destructor.
    QPointer<QWidget> FWidget;
};

} // namespace

int TListModel::columnCount(const QModelIndex &parent) const
{
    // A flat table: only the root has columns; any valid parent reports 0.
    return parent.isValid() ? 0 : ColumnCount;
}

int TListModel::FindRow(int selectedRow, const TSearchOptions &options) const
{
    // Delegates to the free search function, passing the row count, the start row, the options and
    // a callback that supplies each row's search text.
    return ::FindRow(rowCount(), selectedRow, options, [this](int row) { return SearchText(row); });
}

template <class TRows>
QVariant TRowListModel<TRows>::data(const QModelIndex &index, int role) const
{
    // Indexes outside the row list, such as a stale index during a change, return an empty
    // QVariant for every role.
    if (!index.isValid() || index.row() >= FRows.Count())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == CaptionColumn ? FRows.Caption(row) : FRows.Text(row);
    case Qt::DecorationRole:
        // Only a non-null image is returned as decoration; paint then treats an empty QVariant as
        // "no image" but keeps the slot.
        if (index.column() == CaptionColumn && !StateImage(FRows.State(row)).isNull())
            return StateImage(FRows.State(row));
        return {};
    case RecordRole:
        return QVariant::fromValue(FRows.Item(row));
    case StateRole:
        return FRows.State(row);
    case SearchTextRole:
        return SearchText(row);
    default:
        return {};
    }
}

template <class TRows>
void TRowListModel<TRows>::RowsAboutToBeSorted()
{
    // The signal goes out before the persistent indexes are taken, as Qt's layout-change protocol
    // requires.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    FPersistentBefore = persistentIndexList();
}

template <class TRows>
void TRowListModel<TRows>::RowsSorted(const TSortMoves &moves)
{
    // Only the top rows moved; indexes below them stay as they are.
    QModelIndexList from, to;
    for (const QModelIndex &before : std::as_const(FPersistentBefore)) {
        // NewRowOf maps an old row to its new row. Example: with {2, 0, 1}, a persistent index at
        // row 0 moves to row 2, and one at row 5 is not listed and stays where it is.
        if (size_t(before.row()) >= moves.NewRowOf.size())
            continue;
        from << before;
        to << index(moves.NewRowOf[size_t(before.row())], before.column());
    }
    // Cleared so that a later sort never remaps indexes saved for an earlier one.
    FPersistentBefore.clear();
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Explicit instantiations, matching the extern declarations in the header, so the member
// definitions in this file are compiled once.
template class TRowListModel<TFriendRows>;
template class TRowListModel<TMessageRows>;

TMergeResult TFriendsModel::Merge(const TFriends &batch, const TMergeSettings &settings,
                                  const TMergeContext &context, QWidget *view)
{
    // The guard stays alive until MergeFriends returns or throws, and only then restores
    // repainting.
    TRepaintSuspender suspend(view);
    return MergeFriends(FRows, batch, settings, context);
}

TRowColor TFriendsModel::RowColor(int selectedRow, int paintedRow, const TListColors &colors) const
{
    const bool hasSelection = selectedRow >= 0;
    // A selected row past Count() is passed on as "has a selection" with a null record; paintedRow
    // itself must be a valid row, which the delegate checks against rowCount.
    const TFriendItem *selected = hasSelection && selectedRow < Count() ? &Item(selectedRow) : nullptr;
    return ColorOfKind(FriendRowColorKind(hasSelection, selected, Item(paintedRow)), colors);
}

TMergeResult TMessagesModel::Merge(const TMessages &batch, const TMergeSettings &settings,
                                   const TMergeContext &context, QWidget *view)
{
    TRepaintSuspender suspend(view);
    return MergeMessages(FRows, batch, settings, context);
}

TRowColor TMessagesModel::RowColor(int selectedRow, int paintedRow, const TListColors &colors) const
{
    const bool hasSelection = selectedRow >= 0;
    // The same rule as the timeline, with the message list's colour kinds.
    const TMessageItem *selected = hasSelection && selectedRow < Count() ? &Item(selectedRow) : nullptr;
    return ColorOfKind(MessageRowColorKind(hasSelection, selected, Item(paintedRow)), colors);
}
