// Posting and the tag marks: the counter and its limit, sending the input
// line, the outcome of a post, and the six buttons that put a mark in front.
#include "mainwindow.h"

#include "posting.h"
#include "postrequest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Puts a new text into the input line with the caret where it was, as the
// tag buttons and "タグ追加" leave it.
void replaceKeepingCaret(QLineEdit *edit, const QString &text)
{
    const int caret = edit->cursorPosition();
    edit->setText(text);
    edit->setCursorPosition(caret);
}

} // namespace

void MainWindow::beep()
{
    if (m_beep)
        m_beep();
    else
        QApplication::beep();
}

void MainWindow::onPostTextChanged()
{
    const StatusCount count = countStatus(m_postEdit->text());
    m_charCount->setText(count.text);
    QPalette palette = m_charCount->palette();
    palette.setColor(QPalette::WindowText, count.overLimit ? QColor(255, 0, 0)
                                                           : QApplication::palette(m_charCount).color(
                                                                 QPalette::WindowText));
    m_charCount->setPalette(palette);
    if (count.overLimit)
        beep();
    m_sendButton->setEnabled(!count.overLimit);
}

void MainWindow::onPostKey(QChar &key)
{
    if (key != QLatin1Char('\r'))
        return;
    // Enter never reaches the line (no character, no beep).
    key = QChar();
    if (m_sendButton->isEnabled())
        send();
}

void MainWindow::send()
{
    if (!m_postEdit->text().isEmpty())
        post();
    else
        refreshTimeline(0, true);
}

void MainWindow::insertMarkD()
{
    replaceKeepingCaret(m_postEdit, applyTagMark(m_postEdit->text(), tagMarks()[0]));
}

void MainWindow::insertMarkB()
{
    replaceKeepingCaret(m_postEdit, applyTagMark(m_postEdit->text(), tagMarks()[1]));
}

void MainWindow::insertMarkT()
{
    replaceKeepingCaret(m_postEdit, applyTagMark(m_postEdit->text(), tagMarks()[2]));
}

void MainWindow::insertMarkG()
{
    replaceKeepingCaret(m_postEdit, applyTagMark(m_postEdit->text(), tagMarks()[3]));
}

void MainWindow::insertMarkN()
{
    replaceKeepingCaret(m_postEdit, applyTagMark(m_postEdit->text(), tagMarks()[4]));
}

void MainWindow::insertMarkP()
{
    replaceKeepingCaret(m_postEdit, applyTagMark(m_postEdit->text(), tagMarks()[5]));
}

void MainWindow::post()
{
    if (!m_settings->hasAccount())
        return;
    if (m_settings->enableUpdateBlock()) {
        m_postEdit->setEnabled(false);
        m_sendButton->setEnabled(false);
        m_addTagButton->setEnabled(false);
    }
    setStatusText(QStringLiteral("ステータス送信中..."));

    auto *worker = new PostRequest(m_settings->account());
    ReplyMemory memory{m_replyToId, m_replyToUser};
    const PostDraft request = buildPost(m_postEdit->text(), m_settings->addWrenSign(), memory);
    m_replyToId = memory.replyToId;
    m_replyToUser = memory.replyToUser;
    worker->setText(request.text);
    worker->setPostedText(request.postedText);
    worker->setReplyToId(request.replyToId);
    worker->setOnFinished(this, [this](ServiceRequest *sender, quint8 status) { onPosted(sender, status); });
    worker->start();
}

void MainWindow::onPosted(ServiceRequest *sender, quint8 status)
{
    if (m_closing)
        return;
    if (status == StatusDone) {
        setStatusText(QStringLiteral("ステータス送信終了"));
        // A text the user changed while the post was under way is theirs.
        const auto *worker = qobject_cast<PostRequest *>(sender);
        if (worker && m_postEdit->text() == worker->postedText())
            m_postEdit->clear();
        refreshTimeline(2, false);
        fetchUser();
    } else {
        setStatusText(QStringLiteral("ステータス送信エラー"));
    }
    m_postEdit->setEnabled(true);
    m_postEdit->setFocus();
    // "更新" follows the counter: a text typed or marked past the limit
    // while the post was under way must not be sendable.
    m_sendButton->setEnabled(!countStatus(m_postEdit->text()).overLimit);
    m_addTagButton->setEnabled(true);
}
