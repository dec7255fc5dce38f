// The direct-message list. Filled in by the messages work.
#include "UnitMain.h"

void TFormMain::StartMessagesFetch()
{
    if (FSettings->Username().isEmpty() || FSettings->Password().isEmpty())
        return;
}

void TFormMain::MessagesFetchDone(TRaderadWorker *sender, quint8 status)
{
    Q_UNUSED(sender);
    Q_UNUSED(status);
}

void TFormMain::MenuExecuteMessageClick()
{
    StartMessagesFetch();
}

void TFormMain::ListViewMessageSelectItem(int row, bool selected)
{
    Q_UNUSED(row);
    Q_UNUSED(selected);
    if (FClosing)
        return;
}

void TFormMain::ListViewMessageDblClick()
{
}
