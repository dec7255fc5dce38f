// A panel whose children keep their distances to the anchored edges, the
// way the design places them (design metrics in pixels at 96 dpi).
#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

class AnchorPanel : public QWidget {
public:
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    AnchorPanel(QSize designSize, QWidget *parent = nullptr);
    // Makes `child` a child of the panel at `designRect` of the design size.
    void place(QWidget *child, QRect designRect, int anchors);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Placed {
        QWidget *child;
        QRect design;
        int anchors;
    };
    void arrange(const Placed &placed) const;

    QSize m_design;
    std::vector<Placed> m_children;
};
