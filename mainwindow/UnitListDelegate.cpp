/*
 * Paints each cell of a list view and reports its size. A selected row that is shown as selected
 * takes its colours from the view's palette. Any other row takes them from the model's colour
 * rule, which is asked with the currently selected row. Because every row's colour can depend on
 * that selection, the first paint after a model change connects to the view's current selection
 * model, and each selection change repaints the whole viewport. SetColors also repaints. sizeHint
 * measures the same layout that paint draws: the state image slot in the caption column, then the
 * text with carriage returns turned into spaces.
 */
#include "UnitListDelegate.h"

#include "UnitGuiUtil.h"
#include "UnitListModels.h"
#include "UnitStateImages.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPainter>

namespace {
// The space in pixels to the left and to the right of the state image slot in the caption column;
// TextMargin pads the text the same way.
constexpr int ImageMargin = 2;   // on both sides of the state image
constexpr int TextMargin = 3;
} // namespace

// FView is a QPointer, so every use below sees null once the view is gone; the delegate is also a
// child of the view.
TListDelegate::TListDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), FView(view) {}

void TListDelegate::SetColors(const TListColors &colors)
{
    FColors = colors;
    if (FView)
        FView->viewport()->update();
}

// Returns the row of the first selected index, or -1 when there is no view, no selection model or
// nothing selected.
int TListDelegate::SelectedRow() const
{
    if (!FView || !FView->selectionModel())
        return -1;
    const QModelIndexList selected = FView->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

TRowColor TListDelegate::RowColorFor(const QModelIndex &index) const
{
    // A model that is not a TListModel, or a row past the model's end, gets an empty TRowColor,
    // which paint treats like NoColor.
    const auto *model = qobject_cast<const TListModel *>(index.model());
    if (!model || index.row() >= model->rowCount())
        return {};
    // The selected row is looked up again for every painted cell, so a cell's colour always
    // matches the selection at the time it is painted.
    return model->RowColor(SelectedRow(), index.row(), FColors);
}

void TListDelegate::WatchSelection() const
{
    // The view creates a new selection model for each model it is given, so the pointer differs
    // after a model change and a new connection is made; the same model is never connected twice.
    if (!FView || FWatched == FView->selectionModel())
        return;
    FWatched = FView->selectionModel();
    if (FWatched) {
        // Every row's colour follows the selection, so the whole list is repainted.
        QPointer<QAbstractItemView> view = FView;
        // The connection lives on this delegate, and the lambda checks its captured QPointer, so
        // it does nothing once the view is destroyed.
        connect(FWatched, &QItemSelectionModel::selectionChanged, this, [view] {
            if (view)
                view->viewport()->update();
        });
    }
}

void TListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Done on every paint because the view has no signal here for a new selection model; when
    // nothing has changed it only compares two pointers.
    WatchSelection();
    // The option is used as the view gives it: the model has no fonts or
    // colours of its own, and the image is drawn here.
    const QStyleOptionViewItem &opt = option;

    // Focus picks the palette group: Active while the view has focus, Inactive otherwise.
    const bool focused = FView && FView->hasFocus();
    const QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
    QColor background;
    QColor text = opt.palette.color(group, QPalette::Text);
    // Without focus, a list that does not keep its selection visible paints its selected row with
    // the colour rule, like any other row.
    if ((opt.state & QStyle::State_Selected) && (focused || FSelectionVisibleWithoutFocus)) {
        background = opt.palette.color(group, QPalette::Highlight);
        text = opt.palette.color(group, QPalette::HighlightedText);
    } else {
        const TRowColor color = RowColorFor(index);
        // With NoColor the background stays invalid, so no fill is drawn and the palette's text
        // colour is kept.
        if (color.Kind != TRowColorKind::NoColor) {
            background = QColorFromColor(color.Background);
            const QColor textColor = QColorFromColor(color.Text);
            // A rule colour that converts to an invalid QColor leaves the palette text colour in
            // place.
            if (textColor.isValid())
                text = textColor;
        }
    }

    // Saved and restored so that the font and pen set below do not carry over to the next cell the
    // view paints.
    painter->save();
    if (background.isValid())
        painter->fillRect(opt.rect, background);
    QRect textRect = opt.rect.adjusted(TextMargin, 0, -TextMargin, 0);
    // Example: for a cell whose left edge is at 0, the image is drawn at x = 2, and the text
    // starts at 2 + StateImageSize + 2 even when the row has no image.
    if (index.column() == TListModel::CaptionColumn) {
        // The state image column is kept for every row, marked or not.
        const QImage image = index.data(Qt::DecorationRole).value<QImage>();
        const int left = opt.rect.left() + ImageMargin;
        if (!image.isNull())
            painter->drawImage(QPoint(left, opt.rect.top() + (opt.rect.height() - image.height()) / 2), image);
        textRect.setLeft(left + StateImageSize + ImageMargin);
    }
    QString shown = index.data(Qt::DisplayRole).toString();
    // Carriage returns become spaces, so multi-line text stays on its single line.
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    painter->setFont(opt.font);
    painter->setPen(text);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      opt.fontMetrics.elidedText(shown, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QSize TListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStyleOptionViewItem &opt = option;
    QString shown = index.data(Qt::DisplayRole).toString();
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Example: text 80 px wide gives 80 + 2·3 = 86; in the caption column StateImageSize + 4 is
    // added on top.
    int width = opt.fontMetrics.horizontalAdvance(shown) + 2 * TextMargin;
    if (index.column() == TListModel::CaptionColumn)
        width += StateImageSize + 2 * ImageMargin;
    // The row is as tall as the taller of the font and the state image, plus 2 px.
    const int height = std::max(opt.fontMetrics.height(), StateImageSize) + 2;
    return {width, height};
}
