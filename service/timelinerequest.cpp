/*
 * Waits the set delay, fetches the timeline, and parses it into a TimelineDocument that exists
 * only during finish.
 */
#include "timelinerequest.h"

void TimelineRequest::execute()
{
    if (!waitSeconds(m_delay))
        return;
    QByteArray body;
    if (!httpGet(QStringLiteral("/friends_msg.asp?cnt=40"), body)) {
        finish(StatusRequestFailed);
        return;
    }
    m_timeline = std::make_unique<TimelineDocument>();
    finish(m_timeline->parseXml(body) ? StatusDone : StatusParseFailed);
    m_timeline.reset();
}
