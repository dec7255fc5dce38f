// Paints the rows of both lists: the background and text colour given by the
// list's colour rule for the row selected now, and the state image at the
// start of the first column.
#pragma once

#include "UnitRowColors.h"

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QItemSelectionModel;

class TListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The view whose selection decides the colours; it gets repainted
    // whenever that selection changes.
    explicit TListDelegate(QAbstractItemView *view);

    // The six colours of the settings; the window sets them at start and
    // after the preferences dialog.
    void SetColors(const TListColors &colors);
    const TListColors &Colors() const { return FColors; }

    // Whether the selected row keeps its highlight while the list has no
    // focus (the message list does, the timeline does not).
    void SetSelectionVisibleWithoutFocus(bool visible) { FSelectionVisibleWithoutFocus = visible; }

    // The colour rule's answer for the row of index, for the row selected now.
    TRowColor RowColorFor(const QModelIndex &index) const;
    int SelectedRow() const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void WatchSelection() const;

    QPointer<QAbstractItemView> FView;
    TListColors FColors;
    bool FSelectionVisibleWithoutFocus = true;
    // The view makes a new selection model with every model it is given.
    mutable QPointer<QItemSelectionModel> FWatched;
};
