/*
 * Copies the settings that the list merges and row colours read into plain records, one getter per
 * field, with the values as they are at the moment of the call.
 */
#include "rulesettings.h"

#include "settings.h"

MergeSettings mergeSettingsOf(const Settings &prefs)
{
    // A field that MergeSettings gains but that is not assigned here keeps its constructed value
    // in every merge.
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
