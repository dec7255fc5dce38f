// Which item actions are enabled, decided from plain data at idle time
// (before a menu opens or a shortcut is matched).
#pragma once

enum class FocusedControl { Other, AuthorName, EntryText, PostEdit, TimelineView, MessagesView };

struct ActionStates {
    bool copy = true;
    bool selectAll = true;
    bool reply = true;
    bool directMessage = true;
    bool friendHome = true;
    bool find = true;
    bool operator==(const ActionStates &) const = default;
};

// `previous` carries the states that the rule leaves alone (direct message
// and find keep theirs while the focus is not on a list). textSelected is the
// focused text field's selection.
ActionStates idleActionStates(FocusedControl focus, bool textSelected, bool friendSelected,
                              bool messageSelected, const ActionStates &previous);
