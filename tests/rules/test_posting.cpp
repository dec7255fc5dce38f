// Posting: the counter and its limit, the text sent, the reply check and the
// tag-mark texts.
#include "RulesTestSupport.h"
#include "UnitPosting.h"

#include <gtest/gtest.h>

TEST(Posting, CounterAndLimit)
{
    const struct {
        const char *Name;
        QString Input;
        int Length;
        bool Over;
    } cases[] = {
        {"empty", QString(), 0, false},
        {"ASCII", QStringLiteral("hello"), 5, false},
        {"200 Japanese characters", QString(200, QChar(0x3042)), 200, false},
        {"201 Japanese characters", QString(201, QChar(0x3042)), 201, true},
        {"an emoji counts two code units", QString(199, QLatin1Char('a')) + QStringLiteral("😀"), 201, true},
    };
    for (const auto &c : cases) {
        const TStatusCount count = CountStatus(c.Input);
        EXPECT_EQ(count.Length, c.Length) << c.Name;
        EXPECT_EQ(count.Text, QString::number(c.Length)) << c.Name;
        EXPECT_EQ(count.OverLimit, c.Over) << c.Name;
    }
}

TEST(Posting, SentText)
{
    const struct {
        const char *Name;
        QString Input;
        bool Sign;
        QByteArray Encoded;
    } cases[] = {
        {"letters and digits stay", QStringLiteral("abcXYZ019"), false, "abcXYZ019"},
        {"everything else is percent-encoded", QStringLiteral("a b-_.~*"), false, "a%20b%2D%5F%2E%7E%2A"},
        {"signature", QStringLiteral("hi"), true, "hi%20%2AWr%2A"},
        {"Japanese as UTF-8", QStringLiteral("あ"), false, "%E3%81%82"},
        {"text outside CP932 goes out as typed", QStringLiteral("😀〜"), false, "%F0%9F%98%80%E3%80%9C"},
        {"a reply with its mark", QStringLiteral("@bob ok"), true, "%40bob%20ok%20%2AWr%2A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EncodePostText(c.Input, c.Sign), c.Encoded) << c.Name;

    const QString full(200, QChar(0x3042));
    EXPECT_EQ(SignedText(full, true), full + QStringLiteral(" *Wr*"));
    EXPECT_EQ(SignedText(full, true).size(), 205);
    EXPECT_EQ(SignedText(full, false), full);
}

TEST(Posting, ReplyCheck)
{
    const struct {
        const char *Name;
        TReplyMemory Memory;
        QString Input;
        bool Kept;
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
        TReplyMemory memory = c.Memory;
        const TPostRequest request = BuildPost(c.Input, true, memory);
        EXPECT_EQ(KeepsReply(c.Input, c.Memory), c.Kept) << c.Name;
        if (c.Kept) {
            EXPECT_EQ(memory.ReplyToId, c.Memory.ReplyToId) << c.Name;
            EXPECT_EQ(memory.ReplyToUser, c.Memory.ReplyToUser) << c.Name;
        } else {
            EXPECT_TRUE(memory.ReplyToId.isEmpty() && memory.ReplyToUser.isEmpty()) << c.Name;
        }
        EXPECT_EQ(request.ReplyToId, memory.ReplyToId) << c.Name;
        EXPECT_EQ(request.PostedText, c.Input) << c.Name;
    }
}

TEST(Posting, ReplyMemoryOutlivesAPostThatKeepsIt)
{
    TReplyMemory memory{QStringLiteral("77"), QStringLiteral("ann")};
    EXPECT_EQ(BuildPost(QStringLiteral("@ann one"), false, memory).ReplyToId, QStringLiteral("77"));
    EXPECT_EQ(BuildPost(QStringLiteral("@ann two"), false, memory).ReplyToId, QStringLiteral("77"));
    EXPECT_EQ(BuildPost(QStringLiteral("three"), false, memory).ReplyToId, QString());
    EXPECT_EQ(BuildPost(QStringLiteral("@ann four"), false, memory).ReplyToId, QString());
}

TEST(Posting, TagMarks)
{
    const auto &marks = TagMarks();
    const char *expected[][4] = {
        {"ButtonD", "D", "メッセージ", "/D @ "},
        {"ButtonB", "B", "ブックマーク", "/B http:// "},
        {"ButtonT", "T", "TODO", "/T 0000 "},
        {"ButtonG", "G", "Goodマーク", "/G "},
        {"ButtonN", "N", "Newマーク", "/N "},
        {"ButtonP", "P", "パブリック非表示", "/P "},
    };
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_STREQ(marks[i].Button, expected[i][0]);
        EXPECT_EQ(marks[i].Caption, QString::fromUtf8(expected[i][1]));
        EXPECT_EQ(marks[i].Hint, QString::fromUtf8(expected[i][2]));
        EXPECT_EQ(marks[i].Text, QString::fromUtf8(expected[i][3]));
    }
    const QString once = ApplyTagMark(QStringLiteral("abc"), marks[1]);
    EXPECT_EQ(once, QStringLiteral("/B http:// abc"));
    EXPECT_EQ(ApplyTagMark(once, marks[1]), QStringLiteral("/B http:// /B http:// abc"));
}
