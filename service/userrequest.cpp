/*
 * Fetches the user's own record and reports whether it parsed; the document lives only during
 * finish.
 */
#include "userrequest.h"

void UserRequest::execute()
{
    QByteArray body;
    if (!httpGet(QStringLiteral("/show.asp"), body)) {
        finish(StatusRequestFailed);
        return;
    }
    m_users = std::make_unique<UserDocument>();
    finish(m_users->parseXml(body) ? StatusDone : StatusParseFailed);
    m_users.reset();
}
