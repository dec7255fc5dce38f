/*
 * Keeps each placed child at its design rectangle's distances to its anchored edges. `place`
 * records the child and positions it at once, and every resize runs `arrange` again for each
 * recorded child; x/width and y/height are solved separately.
 */
#include "anchorpanel.h"

#include <algorithm>

namespace {

// With both edges, the child stretches and keeps both distances, its length clamped at 0. With the
// far edge only, it keeps its length and far distance; otherwise it keeps its design position.
// Example: total 352, start 8 and length 257 give a far distance of 87, so a total of 452 gives a
// length of 452-8-87 = 357.
void span(int designStart, int designLength, int designTotal, int total, bool nearEdge, bool farEdge,
          int &start, int &length)
{
    const int farDistance = designTotal - designStart - designLength;
    if (nearEdge && farEdge) {
        start = designStart;
        length = std::max(0, total - designStart - farDistance);
    } else if (farEdge) {
        start = total - farDistance - designLength;
        length = designLength;
    } else {
        start = designStart;
        length = designLength;
    }
}

} // namespace

AnchorPanel::AnchorPanel(QSize designSize, QWidget *parent) : QWidget(parent), m_design(designSize)
{
    resize(designSize);
}

void AnchorPanel::place(QWidget *child, QRect designRect, int anchors)
{
    child->setParent(this);
    m_children.push_back({child, designRect, anchors});
    arrange(m_children.back());
}

void AnchorPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (const Placed &placed : m_children)
        arrange(placed);
}

void AnchorPanel::arrange(const Placed &placed) const
{
    int x = 0, w = 0, y = 0, h = 0;
    span(placed.design.x(), placed.design.width(), m_design.width(), width(), placed.anchors & Left,
         placed.anchors & Right, x, w);
    span(placed.design.y(), placed.design.height(), m_design.height(), height(), placed.anchors & Top,
         placed.anchors & Bottom, y, h);
    placed.child->setGeometry(x, y, w, h);
}
