#include "UnitDetailText.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

QString NormalizeLineBreaks(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

TDetailTextEdit::TDetailTextEdit(QWidget *parent) : QTextEdit(parent)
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

void TDetailTextEdit::SetDetailText(const QString &text)
{
    // The colouring is part of the shown text, not an edit the user could undo.
    document()->setUndoRedoEnabled(false);
    setPlainText(NormalizeLineBreaks(text));
    // setPlainText carries the format at the old caret (a link's, often)
    // over to the new text; start from the default format instead.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.setCharFormat(QTextCharFormat());
    setCurrentCharFormat(QTextCharFormat());
    HighlightLinks();
    document()->setUndoRedoEnabled(true);
}

QString TDetailTextEdit::DetailText() const
{
    // toRawText keeps one character per position (toPlainText turns a
    // non-breaking space into a blank, which is no link character either).
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void TDetailTextEdit::HighlightLinks()
{
    const QList<TLinkRange> links = ::HighlightLinks(DetailText());
    if (links.isEmpty())
        return;
    QTextCharFormat linkFormat;
    linkFormat.setForeground(QColor::fromRgb(LinkColor));
    linkFormat.setFontUnderline(true);
    QTextCursor cursor(document());
    for (const TLinkRange &link : links) {
        cursor.setPosition(link.Start);
        cursor.setPosition(link.Start + link.Length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(linkFormat);
    }
    setTextCursor(cursor);
}

TLinkHit TDetailTextEdit::FindLinkAt(int position) const
{
    return ::FindLinkAt(DetailText(), position);
}

int TDetailTextEdit::CharIndexAt(const QPoint &viewportPos) const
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

void TDetailTextEdit::RichEditTextMouseMove(const QPoint &viewportPos)
{
    const int index = CharIndexAt(viewportPos);
    const bool overLink = index >= 0 && FindLinkAt(index + 1).Start >= 0;
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool TDetailTextEdit::RichEditTextMouseDown(Qt::MouseButton button, bool doubleClick,
                                            const QPoint &viewportPos)
{
    if (button != Qt::LeftButton || !doubleClick)
        return false;
    const int index = CharIndexAt(viewportPos);
    const TLinkHit hit = index >= 0 ? FindLinkAt(index + 1) : TLinkHit{};
    QTextCursor cursor = textCursor();
    if (hit.Start >= 0) {
        cursor.setPosition(hit.Start);
        cursor.setPosition(hit.Start + int(hit.Link.size()), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    if (!hit.Link.isEmpty() && IsOpenableUrl(hit.Link))
        emit OpenLink(hit.Link);
    // No selection stays behind: the caret goes to where the selection began.
    cursor = textCursor();
    cursor.setPosition(cursor.selectionStart());
    setTextCursor(cursor);
    return true;
}

void TDetailTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    RichEditTextMouseMove(event->position().toPoint());
}

void TDetailTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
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
    RichEditTextMouseDown(event->button(), true, event->position().toPoint());
    event->accept();
}
