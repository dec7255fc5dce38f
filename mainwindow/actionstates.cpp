/*
 * Derives the enabled item actions from the focus and the selection flags, starting from
 * `previous` so that fields a focus case leaves alone keep their values.
 */
#include "actionstates.h"

ActionStates idleActionStates(FocusedControl focus, bool textSelected, bool friendSelected,
                              bool messageSelected, const ActionStates &previous)
{
    ActionStates states = previous;
    // Copy and select-all start off and only a text field turns them back on.
    states.copy = false;
    states.selectAll = false;
    states.reply = friendSelected;
    states.friendHome = friendSelected;
    switch (focus) {
    case FocusedControl::AuthorName:
    case FocusedControl::EntryText:
    case FocusedControl::PostEdit:
        states.copy = textSelected;
        states.selectAll = true;
        break;
    case FocusedControl::TimelineView:
        states.directMessage = friendSelected;
        states.find = friendSelected;
        break;
    // On the messages list, all four item actions follow the message selection instead of the
    // friend selection.
    case FocusedControl::MessagesView:
        states.friendHome = messageSelected;
        states.reply = messageSelected;
        states.directMessage = messageSelected;
        states.find = messageSelected;
        break;
    case FocusedControl::Other:
        break;
    }
    return states;
}
