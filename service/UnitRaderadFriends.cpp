/*
 * Waits out the delay, fetches the friends timeline and hands the parsed list to the completion
 * call.
 */
#include "UnitRaderadFriends.h"

void TRaderadFriends::Execute()
{
    // Stopped while waiting: no completion call at all.
    if (!Wait(FDelay))
        return;
    QByteArray body;
    if (!HttpGet(QStringLiteral("/friends_msg.asp?cnt=40"), body)) {
        NotifyDone(StatusRequestFailed);
        return;
    }
    FFriends = std::make_unique<TFriends>();
    NotifyDone(FFriends->ParseXml(body) ? StatusDone : StatusParseFailed);
    FFriends.reset();
}
