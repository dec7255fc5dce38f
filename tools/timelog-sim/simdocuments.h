// The XML documents the service answers with, written the way the service
// writes them: memo texts HTML-escaped first and XML-escaped on top.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct SimUser {
    QString id;
    QString name;
    QString profMsg;
    QString profUrl;
    QString tags;       // comma-separated
};

struct SimEntry {
    QString id;
    QString authorId;
    QString authorName;
    QString text;       // as typed, before any escaping
    QDateTime modified; // local time; also the sort key
    QString modifiedText; // when set, written instead of Modified as it stands
    QString toId;
    QString tag;
    bool direct = false;
};

enum class SimEncoding { Utf8, ShiftJis };

// "2007-06-01T09:30:00+09:00" in local time.
QString formatModified(const QDateTime &local);

QString htmlEscape(const QString &text);
// Escapes for element text; drops the control characters XML 1.0 forbids.
QString xmlEscape(const QString &text);

// baseUrl: "http://127.0.0.1:PORT", used for the icon addresses.
QByteArray timelineDocument(const QList<SimEntry> &entries, const QString &baseUrl,
                            SimEncoding encoding = SimEncoding::Utf8);
QByteArray userDocument(const QList<SimUser> &users, const QString &baseUrl,
                        SimEncoding encoding = SimEncoding::Utf8);

// A sample that only Shift_JIS as Windows writes it (CP932) holds: a circled
// digit, a variant kanji and half-width katakana.
QString shiftJisSample();

// Hostile or broken documents for the fault switches. forUser selects the
// root the client expects from "/show.asp".
QByteArray emptyIdDocument(bool forUser, const QString &baseUrl);
QByteArray billionLaughsDocument(bool forUser);
QByteArray externalFileEntityDocument(bool forUser);
QByteArray externalHttpEntityDocument(bool forUser, const QString &baseUrl);
QByteArray notXmlBody();
