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
struct SimReply {
    bool ok = false;        // the exchange completed (any status)
    long status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray header(const QByteArray &name) const;  // first match, any case
};

// The fields of "/_sim/entry": exactly this entry is added.
struct SimEntryFields {
    std::optional<QString> id;   // unset: the service picks one; "" stays empty
    QString author;
    QString text;
    QString modified;            // ISO text as the document should carry it
    QString toId;
    QString tag;
    bool direct = false;
};

class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Starts timelog-sim and waits for its address (up to 15 s).
    bool start(QStringList args = {QStringLiteral("--activity-seconds"), QStringLiteral("0")});
    // SIGTERM, then waits; true when it ended cleanly with code 0.
    bool stop();
    bool running() const;

    // "http://127.0.0.1:PORT" (no trailing slash).
    QString baseUrl() const { return m_baseUrl; }
    int port() const;
    static QByteArray demoUser() { return "wren"; }
    static QByteArray demoPassword() { return "wrenpass"; }

    // Every API request as received: {"line", "headers": [[name, value]],
    // "body": base64}. Texts hold the bytes one to one (toLatin1() gives them
    // back).
    QJsonArray requests();
    // Clears the request record, the post record, the canary count and every
    // fault; the content stays.
    void reset();
    // mode: none, 401, 500, redirect, notxml, sjis, emptyid, billion,
    // xxe-file, xxe-http, huge, stall, trickle, close. path empty: every API
    // path.
    bool setFault(const QString &mode, const QString &path = {});
    // A friend's entry made now. kind: friend, reply (to the demo user) or dm
    // (a direct message to the demo user). Returns its id.
    QString addEntry(const QString &kind, const QString &author, const QString &text,
                     const QString &tag = {});
    // Adds exactly the given entry; returns its id.
    QString addExactEntry(const SimEntryFields &fields);
    // The posts the client sent, decoded: {"text", "remsgid"}.
    QJsonArray posts();
    // Empties the timeline and the direct messages.
    void clear();
    // How often the canary address ("/_sim/canary") was fetched.
    int canaryCount();

    // Plain exchanges for tests of the service itself. user empty: no
    // Authorization header.
    SimReply get(const QString &pathAndQuery, const QByteArray &user = {},
                  const QByteArray &password = {}, int timeoutMs = 15000);
    SimReply post(const QString &pathAndQuery, const QByteArray &body,
                   const QByteArray &user = {}, const QByteArray &password = {},
                   int timeoutMs = 15000);

private:
    SimReply control(const QString &pathAndQuery, const QList<QPair<QString, QString>> &fields);

    std::unique_ptr<QProcess> m_process;
    QString m_baseUrl;
};

// Percent-encodes form fields (UTF-8) as name=value&name=value.
QByteArray simFormBody(const QList<QPair<QString, QString>> &fields);
