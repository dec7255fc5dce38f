/*
 * Fetches direct messages with one GET, parses them into a new document, and frees the document
 * once finish returns.
 */
#include "directmessagesrequest.h"

void DirectMessagesRequest::execute()
{
    QByteArray body;
    if (!httpGet(QStringLiteral("/direct_msg.asp?cnt=40"), body)) {
        finish(StatusRequestFailed);
        return;
    }
    m_messages = std::make_unique<DirectMessageDocument>();
    finish(m_messages->parseXml(body) ? StatusDone : StatusParseFailed);
    m_messages.reset();
}
