#include "entrytextedit.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

QString normalizeLineBreaks(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

EntryTextEdit::EntryTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);   // pasted text stays plain too
    setFrameShape(QFrame::NoFrame);
    setReadOnly(false);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    setPalette(pal);
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        m_shownTextStale = true;
        m_shownText.clear();
    });
}

void EntryTextEdit::setDetailText(const QString &text)
{
    // The colouring is part of the shown text, not an edit the user could undo.
    document()->setUndoRedoEnabled(false);
    // A text that surely overfills the pane gets its scroll bar before the
    // layout; the bar appearing afterwards would narrow the pane and lay the
    // whole text out a second time (seconds for an entry of megabytes).
    setVerticalScrollBarPolicy(surelyOverfills(text) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    // The text and its colours in one edit block: the document is laid out
    // once, after both, whatever the number of links.
    QTextCursor batch(document());
    batch.beginEditBlock();
    setPlainText(normalizeLineBreaks(text));
    // setPlainText carries the format at the old caret (a link's, often)
    // over to the new text; start from the default format instead.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.setCharFormat(QTextCharFormat());
    setCurrentCharFormat(QTextCharFormat());
    colourLinks();
    batch.endEditBlock();
    // Nothing stays selected (typing would replace it): the caret at the top.
    moveCursor(QTextCursor::Start);
    document()->setUndoRedoEnabled(true);
}

bool EntryTextEdit::surelyOverfills(const QString &text) const
{
    if (!isVisible())
        return false;   // sized later; the next text decides again
    // Counted generously: every character a quarter of the average width.
    const QFontMetrics metrics(font());
    const qint64 perLine = viewport()->width() / std::max(1, metrics.averageCharWidth() / 4);
    const qint64 lines = viewport()->height() / std::max(1, metrics.lineSpacing()) + 1;
    return text.size() > perLine * lines;
}

QString EntryTextEdit::detailText() const
{
    // toRawText keeps one character per position (toPlainText turns a
    // non-breaking space into a blank, which is no link character either).
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void EntryTextEdit::highlightLinks()
{
    colourLinks();
    moveCursor(QTextCursor::Start);
}

void EntryTextEdit::colourLinks()
{
    const QList<LinkRange> links = ::highlightLinks(detailText());
    if (links.isEmpty())
        return;
    QTextCharFormat linkFormat;
    linkFormat.setForeground(QColor::fromRgb(LinkColor));
    linkFormat.setFontUnderline(true);
    // One edit block for all links, so the document is laid out once. Each
    // format change still drops the layout of its block, walking all the
    // block's lines to do so: the lines go first, or a long entry would cost
    // its links times its lines.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    int clearedBlock = -1;
    for (const LinkRange &link : links) {
        cursor.setPosition(link.start);
        if (cursor.blockNumber() != clearedBlock) {
            cursor.block().layout()->clearLayout();
            clearedBlock = cursor.blockNumber();
        }
        cursor.setPosition(link.start + link.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(linkFormat);
    }
    cursor.endEditBlock();
}

LinkHit EntryTextEdit::findLinkAt(int position) const
{
    // The pointer asks on every move: the text is read from the document
    // once per change, not copied for each question.
    if (m_shownTextStale) {
        m_shownText = detailText();
        m_shownTextStale = false;
    }
    return ::findLinkAt(m_shownText, position);
}

int EntryTextEdit::charIndexAt(const QPoint &viewportPos) const
{
    const QTextCursor cursor = cursorForPosition(viewportPos);
    const QRect caret = cursorRect(cursor);
    if (viewportPos.y() < caret.top() || viewportPos.y() > caret.bottom())
        return -1;
    // The nearest caret position lies between two characters: left of it
    // the pointer is over the one before, right of it over the one after.
    const int position = cursor.position();
    if (viewportPos.x() < caret.x() && position > cursor.block().position())
        return position - 1;
    return position;
}

void EntryTextEdit::onEntryTextMouseMove(const QPoint &viewportPos)
{
    const int index = charIndexAt(viewportPos);
    const bool overLink = index >= 0 && findLinkAt(index + 1).start >= 0;
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool EntryTextEdit::onEntryTextMouseDown(Qt::MouseButton button, bool doubleClick,
                                            const QPoint &viewportPos)
{
    if (button != Qt::LeftButton || !doubleClick)
        return false;
    const int index = charIndexAt(viewportPos);
    const LinkHit hit = index >= 0 ? findLinkAt(index + 1) : LinkHit{};
    QTextCursor cursor = textCursor();
    if (hit.start >= 0) {
        cursor.setPosition(hit.start);
        cursor.setPosition(hit.start + int(hit.link.size()), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    if (!hit.link.isEmpty() && isOpenableUrl(hit.link))
        emit openLink(hit.link);
    // No selection stays behind: the caret goes to where the selection began.
    cursor = textCursor();
    cursor.setPosition(cursor.selectionStart());
    setTextCursor(cursor);
    return true;
}

void EntryTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    onEntryTextMouseMove(event->position().toPoint());
}

void EntryTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    // The control sees an ordinary press instead of its word-selecting
    // double click, so the release that follows finds it in a plain state
    // (a press on the selected link armed a drag whose release would move
    // the caret to the pointer).
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                      event->pointingDevice());
    QTextEdit::mousePressEvent(&press);
    onEntryTextMouseDown(event->button(), true, event->position().toPoint());
    event->accept();
}
