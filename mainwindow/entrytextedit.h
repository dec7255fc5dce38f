// The entry text of the detail pane (m_entryText): plain text the user may
// edit, with its web links coloured, a hand pointer over them, and a double
// click that opens the link under the pointer.
//
// Character positions: a line break counts as one character (CR LF and a
// lone CR are shown as one break), and every UTF-16 code unit as one, so the
// positions of the link rules are the document's cursor positions.
#pragma once

#include "links.h"

#include <QPoint>
#include <QString>
#include <QTextEdit>

class EntryTextEdit : public QTextEdit {
    Q_OBJECT
public:
    static constexpr QRgb LinkColor = 0xFF000080;   // navy

    explicit EntryTextEdit(QWidget *parent = nullptr);

    // Replaces the whole text (never read as HTML) and colours its links.
    void setDetailText(const QString &text);
    // The text as shown now, the user's edits included; line breaks as "\n".
    QString detailText() const;

    // Colours every link navy and underlined. The selection is left on the
    // last coloured link (on the start of the text when there is none).
    void highlightLinks();
    // The link under the 1-based character position (see links.h).
    LinkHit findLinkAt(int position) const;
    // The 0-based index of the character under a viewport point, -1 when
    // the point is beside or below the text.
    int charIndexAt(const QPoint &viewportPos) const;

signals:
    // A link was double-clicked; only http:// and https:// addresses.
    void openLink(const QString &url);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Pointer handlers; the mouse events of the viewport call them.
    // Hand over a link, arrow elsewhere.
    void onEntryTextMouseMove(const QPoint &viewportPos);
    // The second press of a left double click: opens the link under the
    // pointer and leaves the caret at its start with nothing selected. Returns
    // false for every other press, which the control then handles itself.
    bool onEntryTextMouseDown(Qt::MouseButton button, bool doubleClick, const QPoint &viewportPos);

    void colourLinks();
    // More text than the pane could show, even of the narrowest characters.
    bool surelyOverfills(const QString &text) const;

    // detailText() as findLinkAt last read it; stale after every change.
    mutable QString m_shownText;
    mutable bool m_shownTextStale = true;
};

// CR LF and lone CR as "\n", the breaks the text control shows.
QString normalizeLineBreaks(const QString &text);
