// Posts a status, optionally as a reply to an entry.
#pragma once

#include "servicerequest.h"

#include <QByteArray>

class PostRequest : public ServiceRequest {
    Q_OBJECT
public:
    using ServiceRequest::ServiceRequest;

    // The status text, already UTF-8 and percent-encoded by the caller.
    void setText(const QByteArray &text) { m_text = text; }
    QByteArray text() const { return m_text; }
    // The input box text when sent, unencoded; not sent, read back by the
    // completion handler.
    void setPostedText(const QString &text) { m_postedText = text; }
    QString postedText() const { return m_postedText; }
    // Id of the entry answered, or empty.
    void setReplyToId(const QString &id) { m_replyToId = id; }
    QString replyToId() const { return m_replyToId; }

    // "text=" + Text, or with a reply target
    // "text=" + Text + "&remsgid=" + replyToId + "&". Nothing is encoded here.
    QByteArray formBody() const;

protected:
    void execute() override;

private:
    QByteArray m_text;
    QString m_postedText;
    QString m_replyToId;
};
