/*
 * Fetches the direct messages and hands the parsed list to the completion call.
 */
#include "UnitRaderadMessages.h"

void TRaderadMessages::Execute()
{
    QByteArray body;
    if (!HttpGet(QStringLiteral("/direct_msg.asp?cnt=40"), body)) {
        NotifyDone(StatusRequestFailed);
        return;
    }
    FMessages = std::make_unique<TMessages>();
    NotifyDone(FMessages->ParseXml(body) ? StatusDone : StatusParseFailed);
    // Freed once NotifyDone returns.
    FMessages.reset();
}
