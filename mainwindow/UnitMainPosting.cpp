// Posting and the tag marks: the counter and its limit, sending the input
// line, the outcome of a post, and the six buttons that put a mark in front.
#include "UnitMain.h"

#include "UnitPosting.h"
#include "UnitRaderadUpdate.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Puts a new text into the input line with the caret where it was, as the
// tag buttons and "タグ追加" leave it.
void ReplaceKeepingCaret(QLineEdit *edit, const QString &text)
{
    const int caret = edit->cursorPosition();
    edit->setText(text);
    edit->setCursorPosition(caret);
}

} // namespace

void TFormMain::Beep()
{
    if (FBeep)
        FBeep();
    else
        QApplication::beep();
}

void TFormMain::EditStatusChange()
{
    const TStatusCount count = CountStatus(EditStatus->text());
    LabelStatusLength->setText(count.Text);
    QPalette palette = LabelStatusLength->palette();
    palette.setColor(QPalette::WindowText, count.OverLimit ? QColor(255, 0, 0)
                                                           : QApplication::palette(LabelStatusLength).color(
                                                                 QPalette::WindowText));
    LabelStatusLength->setPalette(palette);
    if (count.OverLimit)
        Beep();
    ButtonUpdate->setEnabled(!count.OverLimit);
}

void TFormMain::EditStatusKeyPress(QChar &key)
{
    if (key != QLatin1Char('\r'))
        return;
    // Enter never reaches the line (no character, no beep).
    key = QChar();
    if (ButtonUpdate->isEnabled())
        ButtonUpdateClick();
}

void TFormMain::ButtonUpdateClick()
{
    if (!EditStatus->text().isEmpty())
        StartPost();
    else
        StartFriendsFetch(0, true);
}

void TFormMain::ButtonDClick()
{
    ReplaceKeepingCaret(EditStatus, ApplyTagMark(EditStatus->text(), TagMarks()[0]));
}

void TFormMain::ButtonBClick()
{
    ReplaceKeepingCaret(EditStatus, ApplyTagMark(EditStatus->text(), TagMarks()[1]));
}

void TFormMain::ButtonTClick()
{
    ReplaceKeepingCaret(EditStatus, ApplyTagMark(EditStatus->text(), TagMarks()[2]));
}

void TFormMain::ButtonGClick()
{
    ReplaceKeepingCaret(EditStatus, ApplyTagMark(EditStatus->text(), TagMarks()[3]));
}

void TFormMain::ButtonNClick()
{
    ReplaceKeepingCaret(EditStatus, ApplyTagMark(EditStatus->text(), TagMarks()[4]));
}

void TFormMain::ButtonPClick()
{
    ReplaceKeepingCaret(EditStatus, ApplyTagMark(EditStatus->text(), TagMarks()[5]));
}

void TFormMain::StartPost()
{
    if (!FSettings->HasAccount())
        return;
    if (FSettings->EnableUpdateBlock()) {
        EditStatus->setEnabled(false);
        ButtonUpdate->setEnabled(false);
        ButtonAddTag->setEnabled(false);
    }
    SetStatusText(QStringLiteral("ステータス送信中..."));

    auto *worker = new TRaderadUpdate(FSettings->Account());
    TReplyMemory memory{FReplyToId, FReplyToUser};
    const TPostRequest request = BuildPost(EditStatus->text(), FSettings->AddWrenSign(), memory);
    FReplyToId = memory.ReplyToId;
    FReplyToUser = memory.ReplyToUser;
    worker->SetText(request.Text);
    worker->SetPostedText(request.PostedText);
    worker->SetReplyToId(request.ReplyToId);
    worker->SetOnDone(this, [this](TRaderadWorker *sender, quint8 status) { PostDone(sender, status); });
    worker->Resume();
}

void TFormMain::PostDone(TRaderadWorker *sender, quint8 status)
{
    if (FClosing)
        return;
    if (status == StatusDone) {
        SetStatusText(QStringLiteral("ステータス送信終了"));
        // A text the user changed while the post was under way is theirs.
        const auto *worker = qobject_cast<TRaderadUpdate *>(sender);
        if (worker && EditStatus->text() == worker->PostedText())
            EditStatus->clear();
        StartFriendsFetch(2, false);
        StartUserFetch();
    } else {
        SetStatusText(QStringLiteral("ステータス送信エラー"));
    }
    EditStatus->setEnabled(true);
    EditStatus->setFocus();
    // "更新" follows the counter: a text typed or marked past the limit
    // while the post was under way must not be sendable.
    ButtonUpdate->setEnabled(!CountStatus(EditStatus->text()).OverLimit);
    ButtonAddTag->setEnabled(true);
}
