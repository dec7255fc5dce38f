// Posting without a widget: the reply memory, the post of the input line
// and its outcome. The window hands it the input and shows what it reports.
#pragma once

#include <QObject>
#include <QString>

class ServiceRequest;
class Settings;

class PostingController : public QObject {
    Q_OBJECT
public:
    explicit PostingController(Settings &settings, QObject *parent = nullptr);

    // The entry a reply answers, remembered until the post that uses it.
    void setReplyTo(const QString &id, const QString &user);
    const QString &replyToId() const { return m_replyToId; }
    const QString &replyToUser() const { return m_replyToUser; }

    // Posts `input`; nothing happens without an account.
    void post(const QString &input);
    // No completion is taken any more (shutdown).
    void stop() { m_stopped = true; }

signals:
    void statusTextChanged(const QString &text);
    // Why the post failed, in Japanese; empty after a success.
    void failureCauseChanged(const QString &cause);
    // A post is on its way.
    void postStarted();
    // The post ended; `postedText` is the input line as it was sent.
    void postFinished(bool done, const QString &postedText);

private:
    void onPosted(ServiceRequest *sender, quint8 status);

    Settings &m_settings;
    QString m_replyToId;
    QString m_replyToUser;
    bool m_stopped = false;
};
