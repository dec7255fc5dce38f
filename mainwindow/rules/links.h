// Web links in an entry text: where they are for colouring, which one lies
// under the pointer, and which addresses may be handed to the desktop.
#pragma once

#include <QList>
#include <QString>

// Printable ASCII except blank, " ' + < > [ \ ] ^ ` { | }.
bool isLinkChar(QChar c);

constexpr int highlightLinkLimit = 1024;   // characters coloured per link
constexpr int pointerLinkLimit = 256;      // characters of a link opened under the pointer

struct LinkRange {
    int start = 0;    // 0-based
    int length = 0;

    bool operator==(const LinkRange &) const = default;
};

// Every link, left to right: "http://" or "https://" (lower-case) and the
// longest run of link characters from there, at most 1024 characters.
QList<LinkRange> highlightLinks(const QString &text);

struct LinkHit {
    int start = -1;   // 0-based start, -1 when there is no link
    QString link;     // empty when there is no link

    bool operator==(const LinkHit &) const = default;
};

// The link under the 1-based position: walking left over link characters to
// the nearest "http://" or "https://"; at most 256 characters.
LinkHit findLinkAt(const QString &text, int position);

// Only web addresses are ever opened.
bool isOpenableUrl(const QString &url);
