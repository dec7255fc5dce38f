// Posts a status, optionally as a reply to an entry.
#pragma once

#include "UnitRaderadWorker.h"

#include <QByteArray>

class TRaderadUpdate : public TRaderadWorker {
    Q_OBJECT
public:
    using TRaderadWorker::TRaderadWorker;

    // The status text, already UTF-8 and percent-encoded by the caller.
    void SetText(const QByteArray &text) { FText = text; }
    QByteArray Text() const { return FText; }
    // The input box text when sent, unencoded; not sent, read back by the
    // completion handler.
    void SetPostedText(const QString &text) { FPostedText = text; }
    QString PostedText() const { return FPostedText; }
    // Id of the entry answered, or empty.
    void SetReplyToId(const QString &id) { FReplyToId = id; }
    QString ReplyToId() const { return FReplyToId; }

    // "text=" + Text, or with a reply target
    // "text=" + Text + "&remsgid=" + ReplyToId + "&". Nothing is encoded here.
    QByteArray FormBody() const;

protected:
    void Execute() override;

private:
    QByteArray FText;
    QString FPostedText;
    QString FReplyToId;
};
