// The direct-message list: fetching, merging a batch with its notices, and
// the list's double click and Enter.
#include "UnitMain.h"

#include "UnitMerge.h"
#include "UnitRaderadMessages.h"
#include "UnitSound.h"

#include <QAction>
#include <QTabWidget>


void TFormMain::StartMessagesFetch()
{
    if (!FSettings->HasAccount())
        return;
    SetStatusText(QStringLiteral("ダイレクト・メッセージ取得中..."));
    auto *worker = new TRaderadMessages(FSettings->Account());
    worker->SetOnDone(this, [this](TRaderadWorker *sender, quint8 status) { MessagesFetchDone(sender, status); });
    worker->Resume();
}

void TFormMain::MessagesFetchDone(TRaderadWorker *sender, quint8 status)
{
    if (FClosing)
        return;
    const auto *worker = qobject_cast<TRaderadMessages *>(sender);
    if (status != StatusDone || !worker || !worker->Messages()) {
        // A failed fetch changes nothing but the status line.
        SetStatusText(MessagesFetchErrorText(status == StatusDone ? int(StatusRequestFailed) : int(status)));
        return;
    }
    try {
        TMergeContext context;
        context.NewestTime = FNewestMessageTime;
        context.PageActive = PageControlList->currentWidget() == TabSheetMessage;
        context.HasSelection = ListViewMessage->SelectedRow() >= 0;
        const TMergeResult result = FMessagesModel->Merge(*worker->Messages(), MergeSettingsOf(*FSettings),
                                                          context, ListViewMessage);
        SetStatusText(result.StatusText);
        if (result.ShowBalloon && FTrayHost)
            FTrayHost->ShowBalloon(TBalloonIconKind::biifInfo, result.BalloonTitle, result.Notice);
        PageControlList->setTabText(PageControlList->indexOf(TabSheetMessage), result.PageCaption);
        if (result.Sound != SoundNone)
            PlayNotifySound(quint8(result.Sound));
        if (result.SelectRow0)
            ListViewMessage->SelectRow(0);
        FNewestMessageTime = result.NewestTime;
    } catch (...) {
        // The rows inserted so far stay.
        SetStatusText(MessagesFetchErrorText(StatusRequestFailed));
    }
}

void TFormMain::MenuExecuteMessageClick()
{
    StartMessagesFetch();
}

// The pane follows the row losing the selection as well as the row gaining
// it, so the selected flag is not looked at.
void TFormMain::ListViewMessageSelectItem(int row, bool selected)
{
    Q_UNUSED(selected);
    DetailSelectItem(ListViewMessage, row);
}

void TFormMain::ListViewMessageDblClick()
{
    QAction *action = nullptr;
    switch (FSettings->ListDubbleClickMode()) {
    case 0:  // "返信": on this page the reply is a direct message too
    case 1:
        action = ActionDirectMessage;
        break;
    case 2:
        action = ActionFriendHome;
        break;
    default:
        return;
    }
    RunListAction(action);
}
