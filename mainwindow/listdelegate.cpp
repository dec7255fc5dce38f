/*
 * Paints the rows of the entry lists: a background from the selection highlight or the model's row
 * colour, the state image in the caption column, and text cut to one line. Row colours depend on
 * which row is selected, so paint connects to the view's selection model and each selection change
 * repaints the whole viewport. rowHeight is the one row height that both paint and sizeHint use.
 */
#include "listdelegate.h"

#include "guiutil.h"
#include "listmodels.h"
#include "stateimages.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPainter>

namespace {
constexpr int imageMargin = 2;   // on both sides of the state image
constexpr int textMargin = 3;
} // namespace

// The view is both the parent and the source of focus, selection and the viewport to repaint.
ListDelegate::ListDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view) {}

void ListDelegate::setColors(const ListColors &colors)
{
    m_colors = colors;
    if (m_view)
        m_view->viewport()->update();
}

int ListDelegate::selectedRow() const
{
    if (!m_view || !m_view->selectionModel())
        return -1;
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

RowColor ListDelegate::rowColorFor(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ListModel *>(index.model());
    // Indexes from another model, or rows beyond the count, get a default RowColor.
    if (!model || index.row() >= model->rowCount())
        return {};
    return model->rowColor(selectedRow(), index.row(), m_colors);
}

void ListDelegate::watchSelection() const
{
    // Checked on every paint, so the connection is made on the first paint and again after the
    // view's selection model is replaced.
    if (!m_view || m_watched == m_view->selectionModel())
        return;
    m_watched = m_view->selectionModel();
    if (m_watched) {
        // Every row's colour follows the selection, so the whole list is repainted.
        QPointer<QAbstractItemView> view = m_view;
        // The selection model can outlive the view; the QPointer makes the repaint skip a deleted
        // view.
        connect(m_watched, &QItemSelectionModel::selectionChanged, this, [view] {
            if (view)
                view->viewport()->update();
        });
    }
}

void ListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    watchSelection();
    // The option is used as the view gives it: the model has no fonts or
    // colours of its own, and the image is drawn here.
    const QStyleOptionViewItem &opt = option;

    const bool focused = m_view && m_view->hasFocus();
    const QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
    QColor background;
    QColor text = opt.palette.color(group, QPalette::Text);
    // Without focus a selected row is highlighted only when m_selectionVisibleWithoutFocus is set;
    // otherwise it is painted in its row colour like any other row.
    if ((opt.state & QStyle::State_Selected) && (focused || m_selectionVisibleWithoutFocus)) {
        background = opt.palette.color(group, QPalette::Highlight);
        text = opt.palette.color(group, QPalette::HighlightedText);
    } else {
        const RowColor color = rowColorFor(index);
        if (color.kind != RowColorKind::NoColor) {
            background = QColorFromColor(color.background);
            const QColor textColor = readableRowText(color.text, background);
            // When no readable text colour is found, the palette's text colour stays.
            if (textColor.isValid())
                text = textColor;
        }
    }

    painter->save();
    if (background.isValid())
        painter->fillRect(opt.rect, background);
    QRect textRect = opt.rect.adjusted(textMargin, 0, -textMargin, 0);
    if (index.column() == ListModel::CaptionColumn) {
        // The state image column is kept for every row, marked or not.
        const QImage image = index.data(Qt::DecorationRole).value<QImage>();
        const int left = opt.rect.left() + imageMargin;
        if (!image.isNull())
            painter->drawImage(QPoint(left, opt.rect.top() + (opt.rect.height() - image.height()) / 2), image);
        // The text starts after the image slot even when the image is null, so captions line up in
        // every row.
        textRect.setLeft(left + stateImageSize + imageMargin);
    }
    QString shown = index.data(Qt::DisplayRole).toString();
    // A carriage return is shown as a blank, so each row stays on one line; sizeHint measures the
    // same text.
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    painter->setFont(opt.font);
    painter->setPen(text);
    // Measuring is cheaper than eliding, and most rows fit.
    if (opt.fontMetrics.horizontalAdvance(shown) > textRect.width())
        shown = opt.fontMetrics.elidedText(shown, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}

QSize ListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStyleOptionViewItem &opt = option;
    QString shown = index.data(Qt::DisplayRole).toString();
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    int width = opt.fontMetrics.horizontalAdvance(shown) + 2 * textMargin;
    if (index.column() == ListModel::CaptionColumn)
        width += stateImageSize + 2 * imageMargin;
    // The height matches the view's fixed row height, whatever the text.
    return {width, rowHeight(opt.fontMetrics)};
}

int ListDelegate::rowHeight(const QFontMetrics &metrics)
{
    // The taller of the font height and the state image, plus two pixels: a font height of 20 over
    // a smaller image gives rows of 22.
    return std::max(metrics.height(), stateImageSize) + 2;
}
