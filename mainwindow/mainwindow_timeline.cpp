// The refresh cycle, the timeline list, the detail pane and the commands on
// the selected entry. The merge, the marks, the colours and the link rules
// are rules over data (rules/, listmodels, entrytextedit); this file
// wires the window's events to them and performs what they decide.
#include "mainwindow.h"

#include "entrytime.h"
#include "links.h"
#include "timelinerequest.h"
#include "userrequest.h"
#include "notifysound.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <optional>

MergeSettings mergeSettingsOf(const Settings &prefs)
{
    MergeSettings settings;
    settings.username = prefs.username();
    settings.ngWords = prefs.ngWords();
    settings.enableUnreadManager = prefs.enableUnreadManager();
    settings.enableBalloon = prefs.enableBalloon();
    settings.enableSort = prefs.enableSort();
    settings.sndReply = prefs.sndReply();
    settings.sndStatus = prefs.sndStatus();
    settings.sndMessage = prefs.sndMessage();
    return settings;
}

namespace {

ListColors listColorsOf(const Settings &prefs)
{
    ListColors colors;
    colors.listStatusColor = prefs.listStatusColor();
    colors.listStatusTextColor = prefs.listStatusTextColor();
    colors.listReplyColor = prefs.listReplyColor();
    colors.listReplyTextColor = prefs.listReplyTextColor();
    colors.listReplyToColor = prefs.listReplyToColor();
    colors.listReplyToTextColor = prefs.listReplyToTextColor();
    return colors;
}

} // namespace

void MainWindow::wireTimeline()
{
    // The detail text keeps a selection on its last link; like the
    // original control it shows it only while the text has the focus, and
    // the links keep their colour meanwhile.
    QPalette palette = m_entryText->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(Qt::NoBrush));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::NoBrush));
    m_entryText->setPalette(palette);

    connect(m_entryText, &EntryTextEdit::openLink, this, &MainWindow::openWebAddress);
    connect(m_iconLoader, &IconLoader::iconReady, this, &MainWindow::iconArrived);
}

// ---------------------------------------------------------------------------
// Refresh cycle

void MainWindow::refreshTimeline(int delay, bool thenFetchMessages)
{
    if (!m_settings->hasAccount())
        return;
    setStatusText(QStringLiteral("フレンド・タイムライン取得中..."));
    auto *worker = new TimelineRequest(m_settings->account());
    worker->setDelay(delay);
    worker->setThenFetchMessages(thenFetchMessages);
    worker->setOnFinished(this, [this](ServiceRequest *sender, quint8 status) { onTimelineFetched(sender, status); });
    worker->start();
}

void MainWindow::onTimelineFetched(ServiceRequest *sender, quint8 status)
{
    if (m_closing)
        return;
    if (status != StatusDone) {
        setStatusText(timelineFetchErrorText(status));
        return;
    }
    auto *worker = qobject_cast<TimelineRequest *>(sender);
    if (!worker || !worker->friends()) {
        setStatusText(timelineFetchErrorText(StatusRequestFailed));
        return;
    }
    bool thenFetchMessages = false;
    try {
        MergeContext context;
        context.newestTime = m_newestFriendTime;
        context.pageActive = m_listTabs->currentWidget() == m_timelinePage;
        context.hasSelection = m_timelineView->selectedRow() >= 0;
        const MergeResult result =
            m_timelineModel->merge(*worker->friends(), mergeSettingsOf(*m_settings), context, m_timelineView);

        setStatusText(result.statusText);
        if (result.showBalloon && m_trayHost)
            m_trayHost->showBalloon(BalloonIcon::Information, result.balloonTitle, result.notice);
        m_listTabs->setTabText(m_listTabs->indexOf(m_timelinePage), result.pageCaption);
        if (result.sound != SoundNone)
            playNotifySound(quint8(result.sound));
        if (result.selectRow0)
            m_timelineView->selectRow(0);   // runs the selection handler
        m_newestFriendTime = result.newestTime;
        thenFetchMessages = worker->thenFetchMessages();
    } catch (...) {
        // The rows inserted so far stay; nothing after the failing step runs.
        setStatusText(timelineFetchErrorText(StatusRequestFailed));
        return;
    }
    if (thenFetchMessages)
        fetchMessages();
}

void MainWindow::fetchUser()
{
    if (!m_settings->hasAccount())
        return;
    setStatusText(QStringLiteral("ユーザ情報取得中..."));
    auto *worker = new UserRequest(m_settings->account());
    worker->setOnFinished(this, [this](ServiceRequest *sender, quint8 status) { onUserFetched(sender, status); });
    worker->start();
}

void MainWindow::onRefreshTimer()
{
    refreshTimeline(0, true);
}

void MainWindow::reloadTimeline()
{
    refreshTimeline(0, false);
}

// ---------------------------------------------------------------------------
// The timeline list

void MainWindow::applyListColors()
{
    const ListColors colors = listColorsOf(*m_settings);
    m_timelineDelegate->setColors(colors);
    m_messagesDelegate->setColors(colors);
}

// The menu item checks and unchecks itself; the setting follows it and
// the next fetch sorts.
void MainWindow::toggleSort()
{
    m_settings->setEnableSort(m_sortAction->isChecked());
}

void MainWindow::clearUnread()
{
    if (m_listTabs->currentWidget() == m_messagesPage)
        m_messagesModel->clearUnread();
    else if (m_listTabs->currentWidget() == m_timelinePage)
        m_timelineModel->clearUnread();
}

bool MainWindow::hasTimelineEntry(const QString &id) const
{
    return m_timelineModel->hasTimelineEntry(id);
}

void MainWindow::runListAction(QAction *action)
{
    // The enabled states as the idle handler leaves them for this moment.
    updateActions();
    if (action->isEnabled())
        action->trigger();
}

void MainWindow::onTimelineActivated()
{
    QAction *action = nullptr;
    switch (m_settings->doubleClickAction()) {
    case 0:
        action = m_replyAction;
        break;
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

// ---------------------------------------------------------------------------
// Detail pane

void MainWindow::onTimelineRowSelected(int row, bool selected)
{
    // Runs for the row losing the selection too: moving from A to B shows A,
    // then B; clearing the selection leaves A in the pane.
    Q_UNUSED(selected);
    detailSelectItem(m_timelineView, row);
}

void MainWindow::detailSelectItem(EntryListView *list, int row)
{
    const bool messages = list == m_messagesView;
    if (m_closing || m_listTabs->currentWidget() != (messages ? m_messagesPage : m_timelinePage))
        return;
    QAbstractItemModel *model = list->model();
    if (!model || row < 0 || row >= model->rowCount())
        return;

    // setDetailText colours the links as well (highlightLinks).
    m_entryText->setDetailText(model->index(row, ListModel::TextColumn).data().toString());

    // iconWithoutUrl: a message row loads its icon page even without an
    // address, which shows the blank picture.
    auto showRecord = [this](const auto &item, bool iconWithoutUrl) {
        m_authorName->setText(item.authorName + QLatin1Char('(') + item.authorId + QLatin1Char(')'));
        m_authorName->setCursorPosition(0);
        QString when;
        if (formatEntryDateTime(item.modified, QLocale(), when)) {
            m_entryTime->setText(when);
            m_entryTime->setVisible(true);
        } else {
            m_entryTime->setVisible(false);
        }
        keepNameBesideTime();
        if (m_settings->visibleIcon() && (iconWithoutUrl || !item.imageUrl.isEmpty()))
            showIcon(item.imageUrl);
    };
    ListModel *rows = nullptr;
    if (!messages && model == m_timelineModel && row < m_timelineModel->count()) {
        showRecord(m_timelineModel->item(row), false);
        rows = m_timelineModel;
    } else if (messages && model == m_messagesModel && row < m_messagesModel->count()) {
        showRecord(m_messagesModel->item(row), true);
        rows = m_messagesModel;
    } else {
        return;   // a row without record
    }

    if (m_settings->enableUnreadManager() && rows->state(row) == StateIndexUnread)
        rows->setState(row, StateIndexNone);
    // Every row's colour follows the selection.
    list->viewport()->update();
}

// The time sits at the right end of the name's line. Both keep their
// distance to the right edge, so the name's text stops where the time's text
// begins at every window width; a long name is cut rather than written over.
void MainWindow::keepNameBesideTime()
{
    constexpr int gap = 4;
    int margin = 0;
    if (m_entryTime->isVisibleTo(m_detailPane)) {
        const int timeLeft = m_entryTime->geometry().right() -
                             m_entryTime->fontMetrics().horizontalAdvance(m_entryTime->text());
        margin = std::max(0, m_authorName->geometry().right() - timeLeft + gap);
    }
    m_authorName->setTextMargins(0, 0, margin, 0);
}

// The icon view shows the picture of the last row shown. It starts blank
// and stays so until the picture arrives, as a freshly loaded page would;
// an address that cannot be fetched leaves it blank.
void MainWindow::showIcon(const QString &url)
{
    m_iconUrl = url;
    m_authorIcon->clear();
    // A cached picture arrives before Request returns.
    if (!m_iconLoader->request(url, m_settings->account()))
        m_iconUrl.clear();
}

void MainWindow::iconArrived(const QString &url, const QPixmap &icon)
{
    // A slow answer for a row shown earlier never replaces the current icon.
    if (m_iconUrl.isEmpty() || url != m_iconUrl || url != m_iconLoader->latestUrl())
        return;
    m_authorIcon->setPixmap(icon);
}

void MainWindow::highlightLinks()
{
    m_entryText->highlightLinks();
}

int MainWindow::findLinkAt(int position, QString &link) const
{
    const LinkHit hit = m_entryText->findLinkAt(position);
    link = hit.link;
    return hit.start;
}

// ---------------------------------------------------------------------------
// Item actions

// The first of the three text fields that has the focus copies its
// selection; none focused, nothing happens.
void MainWindow::copy()
{
    QWidget *focus = focusWidget();
    if (focus == m_authorName)
        m_authorName->copy();
    else if (focus == m_entryText || focus == m_entryText->viewport())
        m_entryText->copy();
    else if (focus == m_postEdit)
        m_postEdit->copy();
}

void MainWindow::selectAll()
{
    QWidget *focus = focusWidget();
    if (focus == m_authorName)
        m_authorName->selectAll();
    else if (focus == m_entryText || focus == m_entryText->viewport())
        m_entryText->selectAll();
    else if (focus == m_postEdit)
        m_postEdit->selectAll();
}

const TimelineEntry *MainWindow::selectedTimelineEntry() const
{
    if (m_timelineView->model() != m_timelineModel)
        return nullptr;
    const int row = m_timelineView->selectedRow();
    return row >= 0 && row < m_timelineModel->count() ? &m_timelineModel->item(row) : nullptr;
}

const DirectMessage *MainWindow::selectedMessage() const
{
    if (m_messagesView->model() != m_messagesModel)
        return nullptr;
    const int row = m_messagesView->selectedRow();
    return row >= 0 && row < m_messagesModel->count() ? &m_messagesModel->item(row) : nullptr;
}

void MainWindow::setInputLine(const QString &text)
{
    m_postEdit->setText(text);
    m_postEdit->setFocus();
    m_postEdit->deselect();
    m_postEdit->setCursorPosition(int(m_postEdit->text().size()));
}

// A reply on the timeline is remembered for the post; on the message page
// it is a direct message and the reply memory stays as it is.
void MainWindow::reply()
{
    if (!m_postEdit->isEnabled())
        return;
    if (m_listTabs->currentWidget() == m_timelinePage) {
        const TimelineEntry *item = selectedTimelineEntry();
        if (!item)
            return;
        const TimelineEntry entry = *item;
        setInputLine(QLatin1Char('@') + entry.authorId + QLatin1Char(' '));
        m_replyToId = entry.id;
        m_replyToUser = entry.authorId;
    } else if (m_listTabs->currentWidget() == m_messagesPage) {
        if (const DirectMessage *message = selectedMessage())
            setInputLine(QStringLiteral("/D @") + message->authorId + QLatin1Char(' '));
    }
}

// The author id of the row selected on the active page, or nothing.
std::optional<QString> MainWindow::selectedAuthorId() const
{
    if (m_listTabs->currentWidget() == m_timelinePage) {
        if (const TimelineEntry *item = selectedTimelineEntry())
            return item->authorId;
    } else if (m_listTabs->currentWidget() == m_messagesPage) {
        if (const DirectMessage *message = selectedMessage())
            return message->authorId;
    }
    return std::nullopt;
}

void MainWindow::directMessage()
{
    if (!m_postEdit->isEnabled())
        return;
    if (const std::optional<QString> authorId = selectedAuthorId())
        setInputLine(QStringLiteral("/D @") + *authorId + QLatin1Char(' '));
}

// The author's home page: the site's root with the author id as the whole
// query, not encoded.
void MainWindow::openAuthorHome()
{
    if (const std::optional<QString> authorId = selectedAuthorId())
        openWebAddress(m_settings->siteBaseUrl() + QLatin1Char('?') + *authorId);
}

void MainWindow::openSite()
{
    openWebAddress(m_settings->siteBaseUrl());
}

// Only web addresses reach the desktop; what it makes of them is not
// reported.
void MainWindow::openWebAddress(const QString &url)
{
    if (!isOpenableUrl(url))
        return;
    if (m_openUrl)
        m_openUrl(url);
    else
        QDesktopServices::openUrl(QUrl(url));
}
