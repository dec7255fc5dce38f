/*
 * Runs the fetch cycle behind the two lists: the refresh timer starts a timeline fetch that chains
 * a direct-message fetch, and each fetch starts a request worker whose completion comes back to
 * one of the on…Fetched handlers. A handler drops the completion after stop(), reports the failure
 * cause, and then either puts out an error status or merges the fetched document into its model
 * and announces the result. Each list's newest time is fed into the next merge's context and
 * replaced by that merge's result, so each merge sees the one before it.
 */
#include "timelinecontroller.h"

#include "directmessagesrequest.h"
#include "listmodels.h"
#include "notifysound.h"
#include "rulesettings.h"
#include "settings.h"
#include "timelinerequest.h"
#include "userrequest.h"

#include <QTimer>

namespace {

constexpr int defaultRefreshSeconds = 60;

} // namespace

TimelineController::TimelineController(Settings &settings, TimelineModel &timeline, MessagesModel &messages,
                                       QObject *parent)
    : QObject(parent), m_settings(settings), m_timeline(timeline), m_messages(messages),
      m_playSound([](int sound) { playNotifySound(quint8(sound)); })
{
    setObjectName(QStringLiteral("timelineController"));
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setObjectName(QStringLiteral("refreshTimer"));
    // The timer always refreshes with no delay and chains the message fetch; it runs only once
    // setRefreshInterval has started it.
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { refreshTimeline(0, true); });
}

void TimelineController::setRefreshInterval(int seconds)
{
    const int msec = Settings::refreshTimerMsec(seconds > 0 ? seconds : defaultRefreshSeconds);
    // Restarting only on a changed interval or a stopped timer keeps a repeated call with the same
    // value from resetting the countdown.
    if (m_refreshTimer->interval() != msec || !m_refreshTimer->isActive())
        m_refreshTimer->start(msec);
}

void TimelineController::stop()
{
    // Completions of requests already running still arrive; this flag makes each handler return at
    // once.
    m_stopped = true;
    m_refreshTimer->stop();
}

void TimelineController::refreshTimeline(int delay, bool thenFetchMessages)
{
    // Without an account, not even the status text changes.
    if (!m_settings.hasAccount())
        return;
    emit statusTextChanged(QStringLiteral("フレンド・タイムライン取得中..."));
    auto *worker = new TimelineRequest(m_settings.account());
    worker->setDelay(delay);
    worker->setThenFetchMessages(thenFetchMessages);
    worker->setOnFinished(this, [this](ServiceRequest *sender, quint8 status) { onTimelineFetched(sender, status); });
    worker->start();
}

void TimelineController::fetchMessages()
{
    if (!m_settings.hasAccount())
        return;
    emit statusTextChanged(QStringLiteral("ダイレクト・メッセージ取得中..."));
    auto *worker = new DirectMessagesRequest(m_settings.account());
    worker->setOnFinished(this, [this](ServiceRequest *sender, quint8 status) { onMessagesFetched(sender, status); });
    worker->start();
}

void TimelineController::fetchUser()
{
    if (!m_settings.hasAccount())
        return;
    emit statusTextChanged(QStringLiteral("ユーザ情報取得中..."));
    auto *worker = new UserRequest(m_settings.account());
    worker->setOnFinished(this, [this](ServiceRequest *sender, quint8 status) { onUserFetched(sender, status); });
    worker->start();
}

ListViewState TimelineController::viewStateOf(EntryList list) const
{
    return m_viewState ? m_viewState(list) : ListViewState{};
}

MergeContext TimelineController::contextOf(EntryList list) const
{
    const ListViewState state = viewStateOf(list);
    MergeContext context;
    // int(list) is 0 for the timeline and 1 for messages, the same slots that newestTimelineTime
    // and newestMessageTime read.
    context.newestTime = m_newestTime[int(list)];
    context.pageActive = state.pageActive;
    context.hasSelection = state.hasSelection;
    return context;
}

void TimelineController::announce(EntryList list, const MergeResult &result)
{
    emit statusTextChanged(result.statusText);
    if (result.showBalloon)
        emit balloonRequested(result.balloonTitle, result.notice);
    emit pageCaptionChanged(list, result.pageCaption);
    if (result.sound != SoundNone && m_playSound)
        m_playSound(result.sound);
    if (result.selectRow0)
        emit firstRowSelectionRequested(list);   // runs the window's selection handler
    // The newest time is stored last, so slots run on a direct connection by the signals above
    // still read the previous merge's time, and an exception thrown above leaves it unchanged.
    m_newestTime[int(list)] = result.newestTime;
}

void TimelineController::reportCause(const ServiceRequest *sender, quint8 status)
{
    // A success or a missing sender clears any cause shown earlier.
    emit failureCauseChanged(status == StatusDone || !sender ? QString() : failureCauseText(sender->failure()));
}

void TimelineController::onTimelineFetched(ServiceRequest *sender, quint8 status)
{
    if (m_stopped)
        return;
    reportCause(sender, status);
    if (status != StatusDone) {
        emit statusTextChanged(timelineFetchErrorText(status));
        return;
    }
    auto *worker = qobject_cast<TimelineRequest *>(sender);
    // A finished request that is not a timeline request, or that carries no document, is shown as
    // a failed request.
    if (!worker || !worker->friends()) {
        emit statusTextChanged(timelineFetchErrorText(StatusRequestFailed));
        return;
    }
    try {
        announce(EntryList::Timeline,
                 m_timeline.merge(*worker->friends(), mergeSettingsOf(m_settings), contextOf(EntryList::Timeline),
                                  viewStateOf(EntryList::Timeline).view));
    } catch (...) {
        // The rows inserted so far stay; nothing after the failing step runs.
        emit statusTextChanged(timelineFetchErrorText(StatusRequestFailed));
        // Returning here also skips the chained message fetch.
        return;
    }
    if (worker->thenFetchMessages())
        fetchMessages();
}

void TimelineController::onMessagesFetched(ServiceRequest *sender, quint8 status)
{
    if (m_stopped)
        return;
    reportCause(sender, status);
    const auto *worker = qobject_cast<DirectMessagesRequest *>(sender);
    // A finished request without a document is reported as StatusRequestFailed; a failed request
    // is reported with its own status.
    if (status != StatusDone || !worker || !worker->messages()) {
        // A failed fetch changes nothing but the status line.
        emit statusTextChanged(messagesFetchErrorText(status == StatusDone ? int(StatusRequestFailed) : int(status)));
        return;
    }
    try {
        announce(EntryList::Messages,
                 m_messages.merge(*worker->messages(), mergeSettingsOf(m_settings), contextOf(EntryList::Messages),
                                  viewStateOf(EntryList::Messages).view));
    } catch (...) {
        // The rows inserted so far stay.
        emit statusTextChanged(messagesFetchErrorText(StatusRequestFailed));
    }
}

void TimelineController::onUserFetched(ServiceRequest *sender, quint8 status)
{
    if (m_stopped)
        return;
    reportCause(sender, status);
    switch (status) {
    case StatusDone:
        try {
            const auto *worker = qobject_cast<UserRequest *>(sender);
            const UserDocument *users = worker ? worker->users() : nullptr;
            // Only the first user's tags go out; with no user, the fetch still ends with the done
            // text.
            if (users && users->count() > 0)
                emit tagsArrived(users->items(0).tags);
            emit statusTextChanged(QStringLiteral("ユーザ情報取得終了"));
        } catch (...) {
            emit statusTextChanged(QStringLiteral("ユーザ情報取得エラー"));
        }
        break;
    case StatusParseFailed:
        emit statusTextChanged(QStringLiteral("ユーザ情報XMLパースエラー"));
        break;
    default:
        emit statusTextChanged(QStringLiteral("ユーザ情報取得エラー"));
        break;
    }
}
