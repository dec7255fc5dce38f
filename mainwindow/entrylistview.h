// The two lists: report-style tree views without a tree. They report
// selection changes row by row, double clicks anywhere on the list and key
// presses, so the window can map them onto its commands.
#pragma once

#include <QTreeView>

class EntryListView : public QTreeView {
    Q_OBJECT
public:
    explicit EntryListView(QWidget *parent = nullptr);
    // The selected row, or -1.
    int selectedRow() const;
    bool hasRows() const;
    // Makes `row` the only selected and the current row.
    void selectRow(int row);

signals:
    void rowSelectionChanged(int row, bool selected);
    // A double click anywhere on the list, or Enter.
    void entryActivated();

protected:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
