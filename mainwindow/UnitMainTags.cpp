// The user's tags (the chooser under the input line and "タグ追加") and the
// search of the active page's list through the modeless find dialog.
#include "UnitMain.h"

#include "UnitRaderadUser.h"
#include "UnitTagsSearch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The list the search works on: the one of the page shown now.
TMainListView *ActivePageList(const TFormMain &form)
{
    return form.PageControlList->currentWidget() == form.TabSheetTimeline ? form.ListViewFriends
                                                                          : form.ListViewMessage;
}

} // namespace

void TFormMain::MenuExecuteTagsClick()
{
    StartUserFetch();
}

void TFormMain::UserFetchDone(TRaderadWorker *sender, quint8 status)
{
    if (FClosing)
        return;
    switch (status) {
    case StatusDone:
        try {
            const auto *worker = qobject_cast<TRaderadUser *>(sender);
            const TUsers *users = worker ? worker->Users() : nullptr;
            if (users && users->Count() > 0) {
                SetTagList(users->Items(0).Tags);
                if (ComboBoxTag->count() > 0)
                    ComboBoxTag->setCurrentIndex(0);
            }
            SetStatusText(QStringLiteral("ユーザ情報取得終了"));
        } catch (...) {
            SetStatusText(QStringLiteral("ユーザ情報取得エラー"));
        }
        break;
    case StatusParseFailed:
        SetStatusText(QStringLiteral("ユーザ情報XMLパースエラー"));
        break;
    default:
        SetStatusText(QStringLiteral("ユーザ情報取得エラー"));
        break;
    }
}

void TFormMain::SetTagList(const QString &tags)
{
    ComboBoxTag->clear();
    ComboBoxTag->addItems(SplitTagList(tags));
}

void TFormMain::ButtonAddTagClick()
{
    const QString text = AddTag(EditStatus->text(), ComboBoxTag->currentText());
    if (text == EditStatus->text())
        return;
    // Appended at the end; the caret stays where the user left it.
    const int caret = EditStatus->cursorPosition();
    EditStatus->setText(text);
    EditStatus->setCursorPosition(caret);
}

void TFormMain::ActionFindExecute()
{
    if (ActivePageList(*this)->SelectedRow() < 0)
        return;
    if (!FindDialogMain) {
        FindDialogMain = new TFindDialog(this);
        connect(FindDialogMain, &TFindDialog::Find, this, &TFormMain::FindDialogMainFind);
    }
    FindDialogMain->ShowFind();
}

void TFormMain::FindDialogMainFind()
{
    if (!FindDialogMain)
        return;
    // Chosen at each press, so a page switch while the dialog is open
    // searches the other list.
    TMainListView *list = ActivePageList(*this);
    const int selected = list->SelectedRow();
    const auto *model = qobject_cast<const TListModel *>(list->model());
    if (selected < 0 || !model)
        return;
    TSearchOptions options;
    options.Text = FindDialogMain->FindText();
    options.Direction = FindDialogMain->SearchDown() ? TSearchDirection::Down : TSearchDirection::Up;
    options.MatchCase = FindDialogMain->MatchCase();
    const int row = model->FindRow(selected, options);
    if (row < 0)
        return;
    list->SelectRow(row);
    const QModelIndex index = model->index(row, 0);
    if (!list->visualRect(index).intersects(list->viewport()->rect()))
        list->scrollTo(index);
}
