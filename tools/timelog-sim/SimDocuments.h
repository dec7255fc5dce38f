// The XML documents the service answers with, written the way the service
// writes them: memo texts HTML-escaped first and XML-escaped on top.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct TSimUser {
    QString Id;
    QString Name;
    QString ProfMsg;
    QString ProfUrl;
    QString Tags;       // comma-separated
};

struct TSimEntry {
    QString Id;
    QString AuthorId;
    QString AuthorName;
    QString Text;       // as typed, before any escaping
    QDateTime Modified; // local time; also the sort key
    QString ModifiedText; // when set, written instead of Modified as it stands
    QString ToId;
    QString Tag;
    bool Direct = false;
};

enum class TSimEncoding { Utf8, ShiftJis };

// "2007-06-01T09:30:00+09:00" in local time.
QString FormatModified(const QDateTime &local);

QString HtmlEscape(const QString &text);
// Escapes for element text; drops the control characters XML 1.0 forbids.
QString XmlEscape(const QString &text);

// baseUrl: "http://127.0.0.1:PORT", used for the icon addresses.
QByteArray TimelineDocument(const QList<TSimEntry> &entries, const QString &baseUrl,
                            TSimEncoding encoding = TSimEncoding::Utf8);
QByteArray UserDocument(const QList<TSimUser> &users, const QString &baseUrl,
                        TSimEncoding encoding = TSimEncoding::Utf8);

// A sample that only Shift_JIS as Windows writes it (CP932) holds: a circled
// digit, a variant kanji and half-width katakana.
QString ShiftJisSample();

// Hostile or broken documents for the fault switches. userDocument selects the
// root the client expects from "/show.asp".
QByteArray EmptyIdDocument(bool userDocument, const QString &baseUrl);
QByteArray BillionLaughsDocument(bool userDocument);
QByteArray ExternalFileEntityDocument(bool userDocument);
QByteArray ExternalHttpEntityDocument(bool userDocument, const QString &baseUrl);
QByteArray NotXmlBody();
