// Posting and the tag marks. Filled in by the posting work.
#include "UnitMain.h"

void TFormMain::EditStatusChange()
{
}

void TFormMain::EditStatusKeyPress(QChar &key)
{
    Q_UNUSED(key);
}

void TFormMain::ButtonUpdateClick()
{
}

void TFormMain::ButtonDClick()
{
}

void TFormMain::ButtonBClick()
{
}

void TFormMain::ButtonTClick()
{
}

void TFormMain::ButtonGClick()
{
}

void TFormMain::ButtonNClick()
{
}

void TFormMain::ButtonPClick()
{
}

void TFormMain::StartPost()
{
}

void TFormMain::PostDone(TRaderadWorker *sender, quint8 status)
{
    Q_UNUSED(sender);
    Q_UNUSED(status);
}
