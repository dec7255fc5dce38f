// Merging a fetched batch into the timeline or the direct-message list, and
// the decisions that follow from it (status text, balloon, page caption,
// sound, selection of row 0, the newest time). The window performs the
// decisions; nothing here touches a widget.
#pragma once

#include "UnitRowList.h"

#include <QString>
#include <QStringList>

// The settings the merge reads, copied from the settings object.
struct TMergeSettings {
    QString Username;
    QStringList NGWordList;
    bool EnableUnreadManager = false;
    bool EnableBalloon = true;
    bool EnableSort = true;
    bool SndReply = false;
    bool SndStatus = false;
    bool SndMessage = false;
};

// The window's state the merge reads.
struct TMergeContext {
    TDateTime NewestTime = 0;   // FNewestFriendTime or FNewestMessageTime
    bool PageActive = false;    // the list's page is the active one
    bool HasSelection = false;  // the list has a selected row
};

enum : int { SoundNone = -1 };

struct TMergeResult {
    int NewerCount = 0;        // fetched entries later than the newest time, before any filter
    int Inserted = 0;          // rows added on top
    QString Notice;            // one "name : text" CR LF line per new row, in document order
    QString StatusText;        // status bar panel 0
    bool ShowBalloon = false;
    QString BalloonTitle;
    QString PageCaption;
    int Sound = SoundNone;     // SoundStatus, SoundReply, SoundMessage or SoundNone
    bool SelectRow0 = false;   // select row 0 (runs the selection handler)
    TDateTime NewestTime = 0;  // the new FNewest...Time
};

// Status texts of a fetch that ended without a merge, or whose merge failed.
QString FriendsFetchErrorText(int status);   // 14 and a failing step; 15
QString MessagesFetchErrorText(int status);

// True at the first non-empty NG word found in the record's Memo (case-sensitive).
bool ContainsNgWord(const TFriendItem &item, const QStringList &ngWords);

// The timeline merge: entries not listed yet (by Id) and without NG words go
// on top in document order, marked; the list is sorted when EnableSort is on.
TMergeResult MergeFriends(TFriendRows &rows, const TFriends &batch,
                          const TMergeSettings &settings, const TMergeContext &context);

// The direct-message merge: messages later than the newest time go on top in
// document order; no id test, no NG words, only the own-message mark.
TMergeResult MergeMessages(TMessageRows &rows, const TMessages &batch,
                           const TMergeSettings &settings, const TMergeContext &context);
