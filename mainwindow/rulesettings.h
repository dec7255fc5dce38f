// The parts of the settings that the rules read, copied into the rules' own
// records so the rules stay free of the settings object.
#pragma once

#include "merge.h"
#include "rowcolors.h"

class Settings;

// What both list merges read.
MergeSettings mergeSettingsOf(const Settings &prefs);
// The six list colours.
ListColors listColorsOf(const Settings &prefs);
