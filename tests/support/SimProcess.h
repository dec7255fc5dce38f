// The local Timelog service (tools/timelog-sim) started as a real process for
// a test, with its control requests ("/_sim/...") wrapped as calls.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// One plain HTTP exchange with the service, made with libcurl.
struct TSimReply {
    bool Ok = false;        // the exchange completed (any status)
    long Status = 0;
    QByteArray Body;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Header(const QByteArray &name) const;  // first match, any case
};

// The fields of "/_sim/entry": exactly this entry is added.
struct TSimEntryFields {
    std::optional<QString> Id;   // unset: the service picks one; "" stays empty
    QString Author;
    QString Text;
    QString Modified;            // ISO text as the document should carry it
    QString ToId;
    QString Tag;
    bool Direct = false;
};

class TSimProcess {
public:
    TSimProcess() = default;
    ~TSimProcess();
    TSimProcess(const TSimProcess &) = delete;
    TSimProcess &operator=(const TSimProcess &) = delete;

    // Starts timelog-sim and waits for its address (up to 15 s).
    bool Start(QStringList args = {QStringLiteral("--activity-seconds"), QStringLiteral("0")});
    // SIGTERM, then waits; true when it ended cleanly with code 0.
    bool Stop();
    bool Running() const;

    // "http://127.0.0.1:PORT" (no trailing slash).
    QString BaseUrl() const { return FBaseUrl; }
    int Port() const;
    static QByteArray DemoUser() { return "wren"; }
    static QByteArray DemoPassword() { return "wrenpass"; }

    // Every API request as received: {"line", "headers": [[name, value]],
    // "body": base64}. Texts hold the bytes one to one (toLatin1() gives them
    // back).
    QJsonArray Requests();
    // Clears the request record, the post record, the canary count and every
    // fault; the content stays.
    void Reset();
    // mode: none, 401, 500, redirect, notxml, sjis, emptyid, billion,
    // xxe-file, xxe-http, huge, stall, trickle, close. path empty: every API
    // path.
    bool SetFault(const QString &mode, const QString &path = {});
    // A friend's entry made now. kind: friend, reply (to the demo user) or dm
    // (a direct message to the demo user). Returns its id.
    QString AddEntry(const QString &kind, const QString &author, const QString &text,
                     const QString &tag = {});
    // Adds exactly the given entry; returns its id.
    QString AddExactEntry(const TSimEntryFields &fields);
    // The posts the client sent, decoded: {"text", "remsgid"}.
    QJsonArray Posts();
    // Empties the timeline and the direct messages.
    void Clear();
    // How often the canary address ("/_sim/canary") was fetched.
    int CanaryCount();

    // Plain exchanges for tests of the service itself. user empty: no
    // Authorization header.
    TSimReply Get(const QString &pathAndQuery, const QByteArray &user = {},
                  const QByteArray &password = {}, int timeoutMs = 15000);
    TSimReply Post(const QString &pathAndQuery, const QByteArray &body,
                   const QByteArray &user = {}, const QByteArray &password = {},
                   int timeoutMs = 15000);

private:
    TSimReply Control(const QString &pathAndQuery, const QList<QPair<QString, QString>> &fields);

    std::unique_ptr<QProcess> FProcess;
    QString FBaseUrl;
};

// Percent-encodes form fields (UTF-8) as name=value&name=value.
QByteArray SimFormBody(const QList<QPair<QString, QString>> &fields);
