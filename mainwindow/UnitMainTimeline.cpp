// The refresh cycle, the timeline list, the detail pane and the commands on
// the selected entry. Filled in by the timeline work; until then the bodies
// do as little as the window needs to run.
#include "UnitMain.h"

#include <QLineEdit>
#include <QTextEdit>

void TFormMain::StartFriendsFetch(int delay, bool thenFetchMessages)
{
    Q_UNUSED(delay);
    Q_UNUSED(thenFetchMessages);
    if (FSettings->Username().isEmpty() || FSettings->Password().isEmpty())
        return;
}

void TFormMain::FriendsFetchDone(TRaderadWorker *sender, quint8 status)
{
    Q_UNUSED(sender);
    Q_UNUSED(status);
}

void TFormMain::StartUserFetch()
{
    if (FSettings->Username().isEmpty() || FSettings->Password().isEmpty())
        return;
}

void TFormMain::TimerMainTimer()
{
    StartFriendsFetch(0, true);
}

void TFormMain::MenuExecuteReloadClick()
{
    StartFriendsFetch(0, false);
}

void TFormMain::MenuExecuteSortClick()
{
}

void TFormMain::MenuExecuteClearUnreadClick()
{
}

bool TFormMain::HasFriendEntry(const QString &id) const
{
    Q_UNUSED(id);
    return false;
}

void TFormMain::ListViewFriendsDblClick()
{
}

void TFormMain::ListViewFriendsSelectItem(int row, bool selected)
{
    Q_UNUSED(row);
    Q_UNUSED(selected);
    if (FClosing)
        return;
}

void TFormMain::HighlightLinks()
{
}

int TFormMain::FindLinkAt(int position, QString &link) const
{
    Q_UNUSED(position);
    link.clear();
    return -1;
}

void TFormMain::RichEditTextMouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
}

void TFormMain::RichEditTextMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
}

// The first of the three text fields that has the focus copies its
// selection; none focused, nothing happens.
void TFormMain::ActionCopyExecute()
{
    QWidget *focus = focusWidget();
    if (focus == EditName)
        EditName->copy();
    else if (focus == RichEditText || focus == RichEditText->viewport())
        RichEditText->copy();
    else if (focus == EditStatus)
        EditStatus->copy();
}

void TFormMain::ActionSelectAllExecute()
{
    QWidget *focus = focusWidget();
    if (focus == EditName)
        EditName->selectAll();
    else if (focus == RichEditText || focus == RichEditText->viewport())
        RichEditText->selectAll();
    else if (focus == EditStatus)
        EditStatus->selectAll();
}

void TFormMain::ActionReplyExecute()
{
}

void TFormMain::ActionDirectMessageExecute()
{
}

void TFormMain::ActionFriendHomeExecute()
{
}

void TFormMain::ActionRaderadExecute()
{
}
