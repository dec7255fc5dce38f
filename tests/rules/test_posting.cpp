// Posting: the counter and its limit, the text sent, the reply check and the
// tag-mark texts.
#include "rulestestsupport.h"
#include "posting.h"

#include <gtest/gtest.h>

// countStatus reports the length in UTF-16 code units, that length as text, and whether it is over
// the limit. The cases put the limit at 200: 200 characters are not over it and 201 are. An emoji
// is a surrogate pair, so 199 'a' plus one emoji gives 201 units and is over the limit.
TEST(Posting, CounterAndLimit)
{
    const struct {
        const char *name;
        QString input;
        int length;
        bool over;
    } cases[] = {
        {"empty", QString(), 0, false},
        {"ASCII", QStringLiteral("hello"), 5, false},
        {"200 Japanese characters", QString(200, QChar(0x3042)), 200, false},
        {"201 Japanese characters", QString(201, QChar(0x3042)), 201, true},
        {"an emoji counts two code units", QString(199, QLatin1Char('a')) + QStringLiteral("😀"), 201, true},
    };
    for (const auto &c : cases) {
        const StatusCount count = countStatus(c.input);
        EXPECT_EQ(count.length, c.length) << c.name;
        // The count text is just the decimal form of the length, for example "201" for the emoji
        // case.
        EXPECT_EQ(count.text, QString::number(c.length)) << c.name;
        EXPECT_EQ(count.overLimit, c.over) << c.name;
    }
}

// Only empty text, spaces, tabs and full-width spaces count as blank. Any visible character makes
// the input non-blank, and so does a line feed.
TEST(Posting, BlankLinesPostNothing)
{
    struct Row {
        const char *input;
        bool blank;
    } rows[] = {
        {"", true},
        {"   ", true},
        {"\t", true},
        {"\u3000\u3000", true},         // full-width spaces
        {" \u3000\t ", true},
        {" a ", false},
        {"\u3000あ", false},
        {"\n", false},                  // not a blank the input line can hold
    };
    for (const Row &row : rows)
        EXPECT_EQ(isBlankInput(QString::fromUtf8(row.input)), row.blank) << row.input;
}

// encodePostText leaves only ASCII letters and digits unchanged and percent-encodes every other
// UTF-8 byte, even '-', '_', '.' and '~'. With sign set, " *Wr*" is appended before encoding, so
// its blank and asterisks come out encoded too.
TEST(Posting, SentText)
{
    const struct {
        const char *name;
        QString input;
        bool sign;
        QByteArray encoded;
    } cases[] = {
        {"letters and digits stay", QStringLiteral("abcXYZ019"), false, "abcXYZ019"},
        {"everything else is percent-encoded", QStringLiteral("a b-_.~*"), false, "a%20b%2D%5F%2E%7E%2A"},
        {"signature", QStringLiteral("hi"), true, "hi%20%2AWr%2A"},
        {"Japanese as UTF-8", QStringLiteral("あ"), false, "%E3%81%82"},
        {"text outside CP932 goes out as typed", QStringLiteral("😀〜"), false, "%F0%9F%98%80%E3%80%9C"},
        {"a reply with its mark", QStringLiteral("@bob ok"), true, "%40bob%20ok%20%2AWr%2A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(encodePostText(c.input, c.sign), c.encoded) << c.name;

    // signedText ignores the 200-character limit: 200 characters plus the five of " *Wr*" give
    // 205, and with sign off the text is returned unchanged.
    const QString full(200, QChar(0x3042));
    EXPECT_EQ(signedText(full, true), full + QStringLiteral(" *Wr*"));
    EXPECT_EQ(signedText(full, true).size(), 205);
    EXPECT_EQ(signedText(full, false), full);
}

// keepsReply keeps a remembered reply only while the text starts with "@" plus that user, as a
// case-sensitive prefix, so "@bobby" still keeps "bob". With nothing remembered, any text starting
// with "@" counts as kept.
TEST(Posting, ReplyCheck)
{
    const struct {
        const char *name;
        ReplyMemory memory;
        QString input;
        bool kept;
    } cases[] = {
        {"still answering", {"123", "bob"}, QStringLiteral("@bob hello"), true},
        {"rest of the text replaced", {"123", "bob"}, QStringLiteral("@bob"), true},
        {"a longer id beginning with it", {"123", "bob"}, QStringLiteral("@bobby hi"), true},
        {"mark moved away from the start", {"123", "bob"}, QStringLiteral("hi @bob"), false},
        {"a shorter id", {"123", "bob"}, QStringLiteral("@bo hi"), false},
        {"case-sensitive", {"123", "bob"}, QStringLiteral("@Bob hi"), false},
        {"mark removed", {"123", "bob"}, QStringLiteral("hello"), false},
        {"no reply remembered, text with @", {}, QStringLiteral("@carol hi"), true},
        {"no reply remembered, plain text", {}, QStringLiteral("hi"), false},
    };
    for (const auto &c : cases) {
        // buildPost takes the memory by reference and may clear it, so it gets a copy and c.memory
        // still holds the state from before the post.
        ReplyMemory memory = c.memory;
        const PostDraft request = buildPost(c.input, true, memory);
        EXPECT_EQ(keepsReply(c.input, c.memory), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(memory.replyToId, c.memory.replyToId) << c.name;
            EXPECT_EQ(memory.replyToUser, c.memory.replyToUser) << c.name;
        } else {
            // A dropped reply clears both the id and the user, never just one of them.
            EXPECT_TRUE(memory.replyToId.isEmpty() && memory.replyToUser.isEmpty()) << c.name;
        }
        // The draft carries the reply id the memory holds after the call, so it is empty once the
        // reply is dropped. The posted text is the input as typed, even with sign set.
        EXPECT_EQ(request.replyToId, memory.replyToId) << c.name;
        EXPECT_EQ(request.postedText, c.input) << c.name;
    }
}

// The memory survives as many posts as keep the mark. Once a post drops it, a later "@ann" post
// has no id to bring back.
TEST(Posting, ReplyMemoryOutlivesAPostThatKeepsIt)
{
    ReplyMemory memory{QStringLiteral("77"), QStringLiteral("ann")};
    EXPECT_EQ(buildPost(QStringLiteral("@ann one"), false, memory).replyToId, QStringLiteral("77"));
    EXPECT_EQ(buildPost(QStringLiteral("@ann two"), false, memory).replyToId, QStringLiteral("77"));
    EXPECT_EQ(buildPost(QStringLiteral("three"), false, memory).replyToId, QString());
    EXPECT_EQ(buildPost(QStringLiteral("@ann four"), false, memory).replyToId, QString());
}

// Each mark holds a button object name, a caption, a hint and the text it inserts. The loop reads
// one expected row per mark, so the six rows must cover every mark tagMarks returns.
TEST(Posting, TagMarks)
{
    const auto &marks = tagMarks();
    const char *expected[][4] = {
        {"markButtonD", "D", "メッセージ", "/D @ "},
        {"markButtonB", "B", "ブックマーク", "/B http:// "},
        {"markButtonT", "T", "TODO", "/T 0000 "},
        {"markButtonG", "G", "Goodマーク", "/G "},
        {"markButtonN", "N", "Newマーク", "/N "},
        {"markButtonP", "P", "パブリック非表示", "/P "},
    };
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_STREQ(marks[i].button, expected[i][0]);
        EXPECT_EQ(marks[i].caption, QString::fromUtf8(expected[i][1]));
        EXPECT_EQ(marks[i].hint, QString::fromUtf8(expected[i][2]));
        EXPECT_EQ(marks[i].text, QString::fromUtf8(expected[i][3]));
    }
    // applyTagMark prepends the mark's text without looking for one already there, so applying it
    // twice doubles the mark.
    const QString once = applyTagMark(QStringLiteral("abc"), marks[1]);
    EXPECT_EQ(once, QStringLiteral("/B http:// abc"));
    EXPECT_EQ(applyTagMark(once, marks[1]), QStringLiteral("/B http:// /B http:// abc"));
}
