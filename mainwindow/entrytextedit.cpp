#include "entrytextedit.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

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
}

void EntryTextEdit::setDetailText(const QString &text)
{
    // The colouring is part of the shown text, not an edit the user could undo.
    document()->setUndoRedoEnabled(false);
    setPlainText(normalizeLineBreaks(text));
    // setPlainText carries the format at the old caret (a link's, often)
    // over to the new text; start from the default format instead.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.setCharFormat(QTextCharFormat());
    setCurrentCharFormat(QTextCharFormat());
    highlightLinks();
    document()->setUndoRedoEnabled(true);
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
    const QList<LinkRange> links = ::highlightLinks(detailText());
    if (links.isEmpty())
        return;
    QTextCharFormat linkFormat;
    linkFormat.setForeground(QColor::fromRgb(LinkColor));
    linkFormat.setFontUnderline(true);
    // One edit block for all links: the document is laid out once, not once
    // per link, which made the cost grow with the square of their number.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const LinkRange &link : links) {
        cursor.setPosition(link.start);
        cursor.setPosition(link.start + link.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(linkFormat);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

LinkHit EntryTextEdit::findLinkAt(int position) const
{
    // A line break ends every link, so the line (block) under the position
    // is all the rule needs: no copy of the whole text on each pointer move.
    if (position < 1 || position >= document()->characterCount())
        return {};
    const QTextBlock block = document()->findBlock(position - 1);
    if (!block.isValid())
        return {};
    LinkHit hit = ::findLinkAt(block.text(), position - block.position());
    if (hit.start >= 0)
        hit.start += block.position();
    return hit;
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
