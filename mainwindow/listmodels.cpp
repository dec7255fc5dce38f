/*
 * Implements the list models declared in listmodels.h: the column count and search shared by both
 * lists, the per-role data of each row, the translation of the row list's sort notifications into
 * a layout change that moves persistent indexes, and the two merges, which run with the given
 * view's repainting turned off. rowsSorted depends on rowsAboutToBeSorted having run first,
 * because it maps the persistent indexes that call saved in m_persistentBefore and then empties
 * that list.
 */
#include "listmodels.h"

#include "stateimages.h"

#include <QPointer>
#include <QWidget>

namespace {

// Turns a widget's repainting off for a scope and back on afterwards, also
// when the scope is left by an exception.
class RepaintSuspender {
public:
    // Only a widget whose updates are on now is taken, so a suspension nested inside another one
    // does not turn repainting back on early.
    explicit RepaintSuspender(QWidget *widget)
        : m_widget(widget && widget->updatesEnabled() ? widget : nullptr)
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(false);
    }
    ~RepaintSuspender()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(true);
    }
    RepaintSuspender(const RepaintSuspender &) = delete;
    RepaintSuspender &operator=(const RepaintSuspender &) = delete;

private:
    // A QPointer becomes null if the widget is destroyed inside the scope, and the destructor then
    // skips it.
    QPointer<QWidget> m_widget;
};

} // namespace

int ListModel::columnCount(const QModelIndex &parent) const
{
    // A table, not a tree: child indexes have no columns.
    return parent.isValid() ? 0 : ColumnCount;
}

int ListModel::findRow(int selectedRow, const SearchOptions &options) const
{
    // Each row is matched through searchText, the author name followed directly by the text.
    return ::findRow(rowCount(), selectedRow, options, [this](int row) { return searchText(row); });
}

template <class Rows>
QVariant RowListModel<Rows>::data(const QModelIndex &index, int role) const
{
    // Rows past the end of the row list give an empty QVariant for every role.
    if (!index.isValid() || index.row() >= m_rows.count())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == CaptionColumn ? m_rows.caption(row) : m_rows.text(row);
    case Qt::DecorationRole:
        // A state whose image is null gives no decoration at all, rather than an empty image.
        if (index.column() == CaptionColumn && !stateImage(m_rows.state(row)).isNull())
            return stateImage(m_rows.state(row));
        return {};
    case Qt::AccessibleTextRole: {
        // The mark drawn as an image, read out before the name.
        const QString shown = index.column() == CaptionColumn ? m_rows.caption(row) : m_rows.text(row);
        const QString mark = index.column() == CaptionColumn ? stateText(m_rows.state(row)) : QString();
        // A mark and a name are joined with the separator, so mark "M" and name "abc" give
        // "M、abc"; without a mark only the shown text is read.
        return mark.isEmpty() ? shown : mark + QStringLiteral("、") + shown;
    }
    case Qt::AccessibleDescriptionRole:
        return index.column() == CaptionColumn ? stateText(m_rows.state(row)) : QString();
    case RecordRole:
        return QVariant::fromValue(m_rows.item(row));
    case StateRole:
        return m_rows.state(row);
    case SearchTextRole:
        return searchText(row);
    default:
        return {};
    }
}

template <class Rows>
void RowListModel<Rows>::rowsAboutToBeSorted()
{
    // The signal goes out before the snapshot so that views can turn their selection into
    // persistent indexes first, and those are then among the indexes remapped.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_persistentBefore = persistentIndexList();
}

template <class Rows>
void RowListModel<Rows>::rowsSorted(const SortMoves &moves)
{
    // Only the top rows moved; indexes below them stay as they are.
    QModelIndexList from, to;
    for (const QModelIndex &before : std::as_const(m_persistentBefore)) {
        // Only the top rows moved: with newRowOf of size 3, an index at row 5 is left out and
        // keeps row 5.
        if (size_t(before.row()) >= moves.newRowOf.size())
            continue;
        from << before;
        // The new row comes from the old row's entry in newRowOf, and the column stays the same.
        to << index(moves.newRowOf[size_t(before.row())], before.column());
    }
    // Cleared so that stale indexes are not kept until the next sort.
    m_persistentBefore.clear();
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Explicit instantiations matching the extern declarations in the header, so the template members
// are compiled only here.
template class RowListModel<TimelineRows>;
template class RowListModel<MessageRows>;

MergeResult TimelineModel::merge(const TimelineDocument &batch, const MergeSettings &settings,
                                  const MergeContext &context, QWidget *view)
{
    // Repainting stays off until merge returns, also when mergeTimeline throws.
    RepaintSuspender suspend(view);
    return mergeTimeline(m_rows, batch, settings, context);
}


MergeResult MessagesModel::merge(const DirectMessageDocument &batch, const MergeSettings &settings,
                                   const MergeContext &context, QWidget *view)
{
    RepaintSuspender suspend(view);
    return mergeMessages(m_rows, batch, settings, context);
}

