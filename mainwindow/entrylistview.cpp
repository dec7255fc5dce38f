#include "entrylistview.h"

#include "listdelegate.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>

EntryListView::EntryListView(QWidget *parent) : QTableView(parent)
{
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);   // Tab leaves the list, as in any list
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView *columns = horizontalHeader();
    columns->hide();
    columns->setDefaultSectionSize(100);
    columns->setStretchLastSection(true);
    columns->setSectionsClickable(false);
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    // One fixed height for every row: the header then never measures rows.
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setHighlightSections(false);
    updateRowHeight();

    // The selection stays visible while the list has no focus.
    QPalette palette = this->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    setPalette(palette);
}

void EntryListView::updateRowHeight()
{
    const int height = ListDelegate::rowHeight(fontMetrics());
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void EntryListView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
}

bool EntryListView::isHeaderHidden() const
{
    return horizontalHeader()->isHidden();
}

bool EntryListView::uniformRowHeights() const
{
    // Rows are only ever given the header's one mode and default size.
    const QHeaderView *rows = verticalHeader();
    const bool fixed = rows->count() == 0 || rows->sectionResizeMode(0) == QHeaderView::Fixed;
    return fixed && rows->defaultSectionSize() == ListDelegate::rowHeight(fontMetrics());
}

int EntryListView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool EntryListView::hasRows() const
{
    return model() && model()->rowCount() > 0;
}

void EntryListView::selectRow(int row)
{
    if (!model() || !selectionModel() || row < 0 || row >= model()->rowCount())
        return;
    selectionModel()->setCurrentIndex(model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void EntryListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    for (const QModelIndex &index : deselected.indexes())
        if (index.column() == 0)
            emit rowSelectionChanged(index.row(), false);
    for (const QModelIndex &index : selected.indexes())
        if (index.column() == 0)
            emit rowSelectionChanged(index.row(), true);
}

QModelIndex EntryListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // The keys move between rows, as in a list: Home and End go to the first
    // and last row, Left and Right scroll the text instead of moving between
    // the two columns of the same row.
    if (!model())
        return {};
    const int rowCount = model()->rowCount(rootIndex());
    const QModelIndex current = currentIndex();
    switch (cursorAction) {
    case MoveHome:
        return rowCount > 0 ? model()->index(0, 0, rootIndex()) : QModelIndex();
    case MoveEnd:
        return rowCount > 0 ? model()->index(rowCount - 1, 0, rootIndex()) : QModelIndex();
    case MoveLeft:
    case MoveRight: {
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() + (cursorAction == MoveLeft ? -bar->singleStep() : bar->singleStep()));
        return current;
    }
    default:
        break;
    }
    const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    // The current cell stays in the first column whatever the base moved.
    return next.isValid() ? next.siblingAtColumn(0) : next;
}

void EntryListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit entryActivated();
        return;
    }
    // Copying is the window's command (disabled on the lists); the view's
    // own copy of the current cell is not wanted.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void EntryListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit entryActivated();
}
