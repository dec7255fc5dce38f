/*
 * Fetches the user's own record and parses it into a list that lives only across the completion
 * call.
 */
#include "UnitRaderadUser.h"

void TRaderadUser::Execute()
{
    QByteArray body;
    if (!HttpGet(QStringLiteral("/show.asp"), body)) {
        NotifyDone(StatusRequestFailed);
        return;
    }
    FUsers = std::make_unique<TUsers>();
    NotifyDone(FUsers->ParseXml(body) ? StatusDone : StatusParseFailed);
    FUsers.reset();
}
