// The user's tags and the search. Filled in by the tags-and-search work.
#include "UnitMain.h"

void TFormMain::MenuExecuteTagsClick()
{
    StartUserFetch();
}

void TFormMain::UserFetchDone(TRaderadWorker *sender, quint8 status)
{
    Q_UNUSED(sender);
    Q_UNUSED(status);
}

void TFormMain::SetTagList(const QString &tags)
{
    Q_UNUSED(tags);
}

void TFormMain::ButtonAddTagClick()
{
}

void TFormMain::ActionFindExecute()
{
}

void TFormMain::FindDialogMainFind()
{
}
