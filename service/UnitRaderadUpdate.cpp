#include "UnitRaderadUpdate.h"

#include "UnitIniFile.h"

QByteArray TRaderadUpdate::FormBody() const
{
    QByteArray body = "text=" + FText;
    if (!FReplyToId.isEmpty())
        body += "&remsgid=" + ToAnsi(FReplyToId) + "&";
    return body;
}

void TRaderadUpdate::Execute()
{
    // The answer's body means nothing to the program: a success status is
    // a successful post.
    NotifyDone(HttpPost(QStringLiteral("/new.asp"), FormBody()) ? StatusDone : StatusRequestFailed);
}
