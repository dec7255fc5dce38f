// The two lists: two-column tables (state image and author name, then the
// text) without grid or headers, one row selected at a time. Rows are all of
// one height, so inserting or sorting rows costs the view nothing per row.
// They report selection changes row by row, double clicks anywhere on the
// list and key presses, so the window can map them onto its commands.
#pragma once

#include <QTableView>

class EntryListView : public QTableView {
    Q_OBJECT
public:
    explicit EntryListView(QWidget *parent = nullptr);
    // The selected row, or -1.
    int selectedRow() const;
    bool hasRows() const;
    // Makes `row` the only selected and the current row.
    void selectRow(int row);

    // The look asked of a list, in the words of a report-style tree view.
    bool isHeaderHidden() const;
    bool uniformRowHeights() const;
    bool rootIsDecorated() const { return false; }   // rows never have children

signals:
    void rowSelectionChanged(int row, bool selected);
    // A double click anywhere on the list, or Enter.
    void entryActivated();

protected:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateRowHeight();
};
