/*
 * Builds the pieces of a post: the length count against the limit, the optionally signed text
 * encoded as UTF-8 for the request, and the reply id that goes with it. BuildPost reads and may
 * clear the caller's reply memory, so a reply target lasts only while the input still starts with
 * its mention. The tag-mark table gives fixed prefixes for six buttons.
 */
#include "UnitPosting.h"

#include "UnitUtil.h"

TStatusCount CountStatus(const QString &input)
{
    TStatusCount count;
    // UTF-16 units are counted without the signature: a 200-unit input is not over the limit, yet
    // with the sign on it goes out as 205.
    count.Length = int(input.size());
    count.Text = QString::number(count.Length);
    count.OverLimit = count.Length > StatusLengthLimit;
    return count;
}

QString SignedText(const QString &input, bool addWrenSign)
{
    return addWrenSign ? input + QStringLiteral(" *Wr*") : input;
}

QByteArray EncodePostText(const QString &input, bool addWrenSign)
{
    return UrlEncode(SignedText(input, addWrenSign).toUtf8());
}

bool KeepsReply(const QString &input, const TReplyMemory &memory)
{
    return input.startsWith(QLatin1Char('@') + memory.ReplyToUser);
}

TPostRequest BuildPost(const QString &input, bool addWrenSign, TReplyMemory &memory)
{
    TPostRequest request;
    request.Text = EncodePostText(input, addWrenSign);
    // With memory user "ab", the input "@ab hi" keeps the memory, while "hello" clears both
    // fields.
    if (!KeepsReply(input, memory))
        memory = {};
    request.PostedText = input;
    // The id is read after the possible clear, so a dropped reply sends no id.
    request.ReplyToId = memory.ReplyToId;
    return request;
}

const std::array<TTagMark, 6> &TagMarks()
{
    // The table is built once, on the first call.
    static const std::array<TTagMark, 6> marks = {{
        {"ButtonD", QStringLiteral("D"), QStringLiteral("メッセージ"), QStringLiteral("/D @ ")},
        {"ButtonB", QStringLiteral("B"), QStringLiteral("ブックマーク"), QStringLiteral("/B http:// ")},
        {"ButtonT", QStringLiteral("T"), QStringLiteral("TODO"), QStringLiteral("/T 0000 ")},
        {"ButtonG", QStringLiteral("G"), QStringLiteral("Goodマーク"), QStringLiteral("/G ")},
        {"ButtonN", QStringLiteral("N"), QStringLiteral("Newマーク"), QStringLiteral("/N ")},
        {"ButtonP", QStringLiteral("P"), QStringLiteral("パブリック非表示"), QStringLiteral("/P ")},
    }};
    return marks;
}

QString ApplyTagMark(const QString &input, const TTagMark &mark)
{
    // Tag marks only ever prefix the input: "/G " and "nice" give "/G nice".
    return mark.Text + input;
}
