/*
 * Sends the input line as a post for the configured account and reports progress and outcome
 * through signals. setReplyTo stores a reply target, and post hands it to buildPost together with
 * the input. post then keeps whatever buildPost leaves in it, so the target can outlive one post
 * or be dropped. The request's completion comes back to onPosted, which does nothing once stop has
 * been called.
 */
#include "postingcontroller.h"

#include "posting.h"
#include "postrequest.h"
#include "settings.h"

PostingController::PostingController(Settings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("postingController"));
}

void PostingController::setReplyTo(const QString &id, const QString &user)
{
    m_replyToId = id;
    m_replyToUser = user;
}

void PostingController::post(const QString &input)
{
    if (!m_settings.hasAccount())
        return;
    emit postStarted();
    emit statusTextChanged(QStringLiteral("ステータス送信中..."));

    auto *worker = new PostRequest(m_settings.account());
    // The members go through a local copy so buildPost can change them; writing them back
    // afterwards is what makes a post keep or forget the reply target.
    ReplyMemory memory{m_replyToId, m_replyToUser};
    const PostDraft request = buildPost(input, m_settings.addWrenSign(), memory);
    m_replyToId = memory.replyToId;
    m_replyToUser = memory.replyToUser;
    worker->setText(request.text);
    worker->setPostedText(request.postedText);
    worker->setReplyToId(request.replyToId);
    worker->setOnFinished(this, [this](ServiceRequest *sender, quint8 status) { onPosted(sender, status); });
    worker->start();
}

void PostingController::onPosted(ServiceRequest *sender, quint8 status)
{
    // After stop() a late completion emits nothing.
    if (m_stopped)
        return;
    const bool done = status == StatusDone;
    emit statusTextChanged(done ? QStringLiteral("ステータス送信終了") : QStringLiteral("ステータス送信エラー"));
    // A cause goes out only for a failed post with a known sender; otherwise an empty text clears
    // any earlier cause.
    emit failureCauseChanged(done || !sender ? QString() : failureCauseText(sender->failure()));
    const auto *worker = qobject_cast<PostRequest *>(sender);
    // The posted text is read only from a PostRequest sender; any other or missing sender gives an
    // empty text.
    emit postFinished(done, worker ? worker->postedText() : QString());
}
