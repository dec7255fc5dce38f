// Posting: the character counter and its limit, the text that goes out, the
// reply check and the tag-mark buttons' texts.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

constexpr int statusLengthLimit = 200;

struct StatusCount {
    int length = 0;          // UTF-16 code units
    QString text;            // the counter's text
    bool overLimit = false;  // red counter, beep, "更新" disabled
};

StatusCount countStatus(const QString &input);

// True when the input holds nothing to post: empty, or only blanks (spaces,
// full-width spaces, tabs). Such a line refreshes instead of posting.
bool isBlankInput(const QString &input);

// The input with the signature " *Wr*" when addWrenSign is on.
QString signedText(const QString &input, bool addWrenSign);
// The "text=" value: the signed text as UTF-8, percent-encoded.
QByteArray encodePostText(const QString &input, bool addWrenSign);

// m_replyToId / m_replyToUser: set by the reply command, read by the post.
struct ReplyMemory {
    QString replyToId;
    QString replyToUser;
};

// True when the input still answers the remembered author: it begins with
// "@" + replyToUser (a prefix test, so "@abc" keeps a reply to "ab").
bool keepsReply(const QString &input, const ReplyMemory &memory);

struct PostDraft {
    QByteArray text;      // encoded, with the signature
    QString postedText;   // the input as it was, to compare when the post is done
    QString replyToId;    // "remsgid"; empty when the post is no reply
};

// The request for the input; forgets the reply memory when the input no
// longer answers the remembered author.
PostDraft buildPost(const QString &input, bool addWrenSign, ReplyMemory &memory);

struct TagMark {
    const char *button;   // object name of the button
    QString caption;
    QString hint;
    QString text;         // put in front of the input line
};

// The six mark buttons of the compose bar, left to right.
const std::array<TagMark, 6> &tagMarks();
QString applyTagMark(const QString &input, const TagMark &mark);
