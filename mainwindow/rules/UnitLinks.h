// Web links in an entry text: where they are for colouring, which one lies
// under the pointer, and which addresses may be handed to the desktop.
#pragma once

#include <QList>
#include <QString>

// Printable ASCII except blank, " ' + < > [ \ ] ^ ` { | }.
bool IsLinkChar(QChar c);

constexpr int HighlightLinkLimit = 1024;   // characters coloured per link
constexpr int PointerLinkLimit = 256;      // characters of a link opened under the pointer

struct TLinkRange {
    int Start = 0;    // 0-based
    int Length = 0;

    bool operator==(const TLinkRange &) const = default;
};

// Every link, left to right: "http://" or "https://" (lower-case) and the
// longest run of link characters from there, at most 1024 characters.
QList<TLinkRange> HighlightLinks(const QString &text);

struct TLinkHit {
    int Start = -1;   // 0-based start, -1 when there is no link
    QString Link;     // empty when there is no link

    bool operator==(const TLinkHit &) const = default;
};

// The link under the 1-based position: walking left over link characters to
// the nearest "http://" or "https://"; at most 256 characters.
TLinkHit FindLinkAt(const QString &text, int position);

// Only web addresses are ever opened.
bool IsOpenableUrl(const QString &url);
