#include "postrequest.h"

#include "textcodec.h"

QByteArray PostRequest::formBody() const
{
    QByteArray body = "text=" + m_text;
    if (!m_replyToId.isEmpty())
        body += "&remsgid=" + toAnsi(m_replyToId) + "&";
    return body;
}

void PostRequest::execute()
{
    // The answer's body means nothing to the program: a success status is
    // a successful post.
    finish(httpPost(QStringLiteral("/new.asp"), formBody()) ? StatusDone : StatusRequestFailed);
}
