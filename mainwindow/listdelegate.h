// Paints the rows of both lists: the background and text colour given by the
// list's colour rule for the row selected now, and the state image at the
// start of the first column.
#pragma once

#include "rowcolors.h"

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QItemSelectionModel;

class ListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The view whose selection decides the colours; it gets repainted
    // whenever that selection changes.
    explicit ListDelegate(QAbstractItemView *view);

    // The six colours of the settings; the window sets them at start and
    // after the preferences dialog.
    void setColors(const ListColors &colors);
    const ListColors &colors() const { return m_colors; }

    // Whether the selected row keeps its highlight while the list has no
    // focus (the message list does, the timeline does not).
    void setSelectionVisibleWithoutFocus(bool visible) { m_selectionVisibleWithoutFocus = visible; }

    // The colour rule's answer for the row of index, for the row selected now.
    RowColor rowColorFor(const QModelIndex &index) const;
    int selectedRow() const;

    // The height of every row for a list font: the text or the state image,
    // whichever is taller, and a pixel above and below.
    static int rowHeight(const QFontMetrics &metrics);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void watchSelection() const;

    QPointer<QAbstractItemView> m_view;
    ListColors m_colors;
    bool m_selectionVisibleWithoutFocus = true;
    // The view makes a new selection model with every model it is given.
    mutable QPointer<QItemSelectionModel> m_watched;
};
