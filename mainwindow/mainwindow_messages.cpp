// The direct-message list: fetching, merging a batch with its notices, and
// the list's double click and Enter.
#include "mainwindow.h"

#include "merge.h"
#include "directmessagesrequest.h"
#include "notifysound.h"

#include <QAction>
#include <QTabWidget>


void MainWindow::fetchMessages()
{
    if (!m_settings->hasAccount())
        return;
    setStatusText(QStringLiteral("ダイレクト・メッセージ取得中..."));
    auto *worker = new DirectMessagesRequest(m_settings->account());
    worker->setOnFinished(this, [this](ServiceRequest *sender, quint8 status) { onMessagesFetched(sender, status); });
    worker->start();
}

void MainWindow::onMessagesFetched(ServiceRequest *sender, quint8 status)
{
    if (m_closing)
        return;
    const auto *worker = qobject_cast<DirectMessagesRequest *>(sender);
    if (status != StatusDone || !worker || !worker->messages()) {
        // A failed fetch changes nothing but the status line.
        setStatusText(messagesFetchErrorText(status == StatusDone ? int(StatusRequestFailed) : int(status)));
        return;
    }
    try {
        MergeContext context;
        context.newestTime = m_newestMessageTime;
        context.pageActive = m_listTabs->currentWidget() == m_messagesPage;
        context.hasSelection = m_messagesView->selectedRow() >= 0;
        const MergeResult result = m_messagesModel->merge(*worker->messages(), mergeSettingsOf(*m_settings),
                                                          context, m_messagesView);
        setStatusText(result.statusText);
        if (result.showBalloon && m_trayHost)
            m_trayHost->showBalloon(BalloonIcon::Information, result.balloonTitle, result.notice);
        m_listTabs->setTabText(m_listTabs->indexOf(m_messagesPage), result.pageCaption);
        if (result.sound != SoundNone)
            playNotifySound(quint8(result.sound));
        if (result.selectRow0)
            m_messagesView->selectRow(0);
        m_newestMessageTime = result.newestTime;
    } catch (...) {
        // The rows inserted so far stay.
        setStatusText(messagesFetchErrorText(StatusRequestFailed));
    }
}

void MainWindow::reloadMessages()
{
    fetchMessages();
}

// The pane follows the row losing the selection as well as the row gaining
// it, so the selected flag is not looked at.
void MainWindow::onMessageRowSelected(int row, bool selected)
{
    Q_UNUSED(selected);
    detailSelectItem(m_messagesView, row);
}

void MainWindow::onMessageActivated()
{
    QAction *action = nullptr;
    switch (m_settings->doubleClickAction()) {
    case 0:  // "返信": on this page the reply is a direct message too
    case 1:
        action = m_directMessageAction;
        break;
    case 2:
        action = m_openAuthorHomeAction;
        break;
    default:
        return;
    }
    runListAction(action);
}
