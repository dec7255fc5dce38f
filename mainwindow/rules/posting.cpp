/*
 * Prepares a post from the input line: the counter, the blank check, the signed and
 * percent-encoded text, and the reply memory. Also holds the compose bar's tag marks.
 */
#include "posting.h"

#include "textutil.h"

StatusCount countStatus(const QString &input)
{
    StatusCount count;
    count.length = int(input.size());
    count.text = QString::number(count.length);
    // Over means more than 200 units: 200 is allowed, 201 is not.
    count.overLimit = count.length > statusLengthLimit;
    return count;
}

bool isBlankInput(const QString &input)
{
    for (const QChar ch : input) {
        // An empty input never enters the loop, so it counts as blank.
        if (ch != u' ' && ch != u'\u3000' && ch != u'\t')
            return false;
    }
    return true;
}

QString signedText(const QString &input, bool addWrenSign)
{
    return addWrenSign ? input + QStringLiteral(" *Wr*") : input;
}

QByteArray encodePostText(const QString &input, bool addWrenSign)
{
    return urlEncode(signedText(input, addWrenSign).toUtf8());
}

bool keepsReply(const QString &input, const ReplyMemory &memory)
{
    return input.startsWith(QLatin1Char('@') + memory.replyToUser);
}

PostDraft buildPost(const QString &input, bool addWrenSign, ReplyMemory &memory)
{
    PostDraft request;
    request.text = encodePostText(input, addWrenSign);
    // Clearing happens before the id is copied, so an input like "hi" after a reply to "ab" goes
    // out with no reply id.
    if (!keepsReply(input, memory))
        memory = {};
    request.postedText = input;
    request.replyToId = memory.replyToId;
    return request;
}

const std::array<TagMark, 6> &tagMarks()
{
    // Built once on the first call. Each mark's text goes in front of the input, so "/G " and
    // "nice" give "/G nice".
    static const std::array<TagMark, 6> marks = {{
        {"markButtonD", QStringLiteral("D"), QStringLiteral("メッセージ"), QStringLiteral("/D @ ")},
        {"markButtonB", QStringLiteral("B"), QStringLiteral("ブックマーク"), QStringLiteral("/B http:// ")},
        {"markButtonT", QStringLiteral("T"), QStringLiteral("TODO"), QStringLiteral("/T 0000 ")},
        {"markButtonG", QStringLiteral("G"), QStringLiteral("Goodマーク"), QStringLiteral("/G ")},
        {"markButtonN", QStringLiteral("N"), QStringLiteral("Newマーク"), QStringLiteral("/N ")},
        {"markButtonP", QStringLiteral("P"), QStringLiteral("パブリック非表示"), QStringLiteral("/P ")},
    }};
    return marks;
}

QString applyTagMark(const QString &input, const TagMark &mark)
{
    return mark.text + input;
}
