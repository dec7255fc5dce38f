// Posting: the character counter and its limit, the text that goes out, the
// reply check and the tag-mark buttons' texts.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

constexpr int StatusLengthLimit = 200;

struct TStatusCount {
    int Length = 0;          // UTF-16 code units
    QString Text;            // the counter's text
    bool OverLimit = false;  // red counter, beep, "更新" disabled
};

TStatusCount CountStatus(const QString &input);

// The input with the signature " *Wr*" when AddWrenSign is on.
QString SignedText(const QString &input, bool addWrenSign);
// The "text=" value: the signed text as UTF-8, percent-encoded.
QByteArray EncodePostText(const QString &input, bool addWrenSign);

// FReplyToId / FReplyToUser: set by the reply command, read by the post.
struct TReplyMemory {
    QString ReplyToId;
    QString ReplyToUser;
};

// True when the input still answers the remembered author: it begins with
// "@" + ReplyToUser (a prefix test, so "@abc" keeps a reply to "ab").
bool KeepsReply(const QString &input, const TReplyMemory &memory);

struct TPostRequest {
    QByteArray Text;      // encoded, with the signature
    QString PostedText;   // the input as it was, to compare when the post is done
    QString ReplyToId;    // "remsgid"; empty when the post is no reply
};

// The request for the input; forgets the reply memory when the input no
// longer answers the remembered author.
TPostRequest BuildPost(const QString &input, bool addWrenSign, TReplyMemory &memory);

struct TTagMark {
    const char *Button;   // object name of the button
    QString Caption;
    QString Hint;
    QString Text;         // put in front of the input line
};

// ButtonD, ButtonB, ButtonT, ButtonG, ButtonN, ButtonP, left to right.
const std::array<TTagMark, 6> &TagMarks();
QString ApplyTagMark(const QString &input, const TTagMark &mark);
