// Merging a fetched batch into the timeline or the direct-message list, and
// the decisions that follow from it (status text, balloon, page caption,
// sound, selection of row 0, the newest time). The window performs the
// decisions; nothing here touches a widget.
#pragma once

#include "rowlist.h"
#include "soundfile.h"

#include <QString>
#include <QStringList>

// The settings the merge reads, copied from the settings object.
struct MergeSettings {
    QString username;
    QStringList ngWords;
    bool enableUnreadManager = false;
    bool enableBalloon = true;
    bool enableSort = true;
    bool sndReply = false;
    bool sndStatus = false;
    bool sndMessage = false;
};

// The window's state the merge reads.
struct MergeContext {
    DateTime newestTime = 0;   // m_newestFriendTime or m_newestMessageTime
    bool pageActive = false;    // the list's page is the active one
    bool hasSelection = false;  // the list has a selected row
};

enum : int { SoundNone = -1 };

struct MergeResult {
    int newerCount = 0;        // fetched entries later than the newest time, before any filter
    int inserted = 0;          // rows added on top
    QString notice;            // one "name : text" CR LF line per new row, in document order
    QString statusText;        // status bar panel 0
    bool showBalloon = false;
    QString balloonTitle;
    QString pageCaption;
    int sound = SoundNone;     // SoundStatus, SoundReply, SoundMessage or SoundNone
    bool selectRow0 = false;   // select row 0 (runs the selection handler)
    DateTime newestTime = 0;  // the new FNewest...Time
};

// Status texts of a fetch that ended without a merge, or whose merge failed.
QString timelineFetchErrorText(int status);   // 14 and a failing step; 15
QString messagesFetchErrorText(int status);

// True at the first non-empty NG word found in the record's Memo (case-sensitive).
bool containsNgWord(const TimelineEntry &item, const QStringList &ngWords);

// The timeline merge: entries not listed yet (by Id) and without NG words go
// on top in document order, marked; the list is sorted when enableSort is on.
MergeResult mergeTimeline(TimelineRows &rows, const TimelineDocument &batch,
                          const MergeSettings &settings, const MergeContext &context);

// The direct-message merge: messages later than the newest time go on top in
// document order; no id test, no NG words, only the own-message mark.
MergeResult mergeMessages(MessageRows &rows, const DirectMessageDocument &batch,
                           const MergeSettings &settings, const MergeContext &context);
