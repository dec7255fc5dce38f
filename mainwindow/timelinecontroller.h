// The work behind the two lists, without a widget: the refresh timer, the
// timeline, direct-message and user fetches, the merges into the list models
// and their notices. What the window shows of it (status texts, balloons,
// page captions, the first row selected, the user's tags) goes out as
// signals; the notice sound is played through an injected player.
#pragma once

#include "merge.h"
#include "datetime.h"

#include <QObject>
#include <QString>
#include <functional>

class MessagesModel;
class QTimer;
class QWidget;
class ServiceRequest;
class Settings;
class TimelineModel;

enum class EntryList { Timeline, Messages };

// What a merge needs to know of a list as it is shown now.
struct ListViewState {
    bool pageActive = false;    // its page is the active one
    bool hasSelection = false;  // it has a selected row
    QWidget *view = nullptr;    // repainting is suspended there during the merge; may be null
};

class TimelineController : public QObject {
    Q_OBJECT
public:
    TimelineController(Settings &settings, TimelineModel &timeline, MessagesModel &messages,
                       QObject *parent = nullptr);

    // How the lists are shown; without it every list counts as hidden and unselected.
    void setViewState(std::function<ListViewState(EntryList)> state) { m_viewState = std::move(state); }
    // Plays a notice sound (SoundStatus, SoundReply, SoundMessage); the
    // program's sounds unless replaced.
    void setSoundPlayer(std::function<void(int sound)> player) { m_playSound = std::move(player); }

    // The refresh timer at `seconds` (60 when not above 0); it refreshes the
    // timeline and then the direct messages.
    void setRefreshInterval(int seconds);
    // No timer, and no completion is taken any more (shutdown).
    void stop();

    // Each needs an account; without one nothing starts.
    void refreshTimeline(int delay, bool thenFetchMessages);
    void fetchMessages();
    void fetchUser();

    // The time of the newest row after the last merge of each list.
    DateTime newestTimelineTime() const { return m_newestTime[0]; }
    DateTime newestMessageTime() const { return m_newestTime[1]; }

signals:
    void statusTextChanged(const QString &text);
    // Why the last request failed, in Japanese; empty after a success.
    void failureCauseChanged(const QString &cause);
    void balloonRequested(const QString &title, const QString &text);
    void pageCaptionChanged(EntryList list, const QString &caption);
    // The list's row 0 is to be selected (new rows arrived on an unselected list).
    void firstRowSelectionRequested(EntryList list);
    // The user's tags as the service lists them.
    void tagsArrived(const QString &tags);

private:
    // The cause of a finished request: its failure's text, or empty.
    void reportCause(const ServiceRequest *sender, quint8 status);
    void onTimelineFetched(ServiceRequest *sender, quint8 status);
    void onMessagesFetched(ServiceRequest *sender, quint8 status);
    void onUserFetched(ServiceRequest *sender, quint8 status);
    // Puts out what a merge decided; its newest time becomes the list's.
    void announce(EntryList list, const MergeResult &result);
    MergeContext contextOf(EntryList list) const;
    ListViewState viewStateOf(EntryList list) const;

    Settings &m_settings;
    TimelineModel &m_timeline;
    MessagesModel &m_messages;
    QTimer *m_refreshTimer = nullptr;
    bool m_stopped = false;
    DateTime m_newestTime[2] = {0, 0};
    std::function<ListViewState(EntryList)> m_viewState;
    std::function<void(int)> m_playSound;
};
