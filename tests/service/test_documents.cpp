// The three service documents read into their records: element dispatch,
// text values, the memo rewriting, encodings, failures and hostile input.
#include "datetime.h"
#include "directmessagedocument.h"
#include "timelinedocument.h"
#include "userdocument.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

// Reads from the WRENLET_TEST_DATA directory. A missing file adds a failure but the test goes on
// with an empty array, which then fails at the parse.
QByteArray readFixture(const char *name)
{
    QFile file(QStringLiteral(WRENLET_TEST_DATA "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return file.readAll();
}

// Builds the time from local wall-clock fields. kSecond, 1/86400, is one second when DateTime
// counts in days.
DateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return dateTimeFromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
}

// A timeline with one entry made of the given children (id and modified
// included unless given).
QByteArray Timeline(const QByteArray &children)
{
    // The contains checks are plain text searches, so a given "<id>" or "<modified>" anywhere in
    // the children stops the default from being added. The defaults are prepended, so modified
    // ends up first and the given children come last.
    QByteArray entry = children;
    if (!entry.contains("<id>"))
        entry.prepend("<id>1</id>");
    if (!entry.contains("<modified>"))
        entry.prepend("<modified>2007-05-01T12:34:56+09:00</modified>");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><response><entry>" + entry
           + "</entry></response>";
}

constexpr double kSecond = 1.0 / 86400;

} // namespace

// --- The timeline -------------------------------------------------------

TEST(FriendsDocument, ReadsEveryFieldOfTheServicesTimeline)
{
    // The memo shows the rewriting: a ">alice" prefix from toid, the tags appended in brackets,
    // and the service escapes and marks replaced. The raw tag list is still kept in tag.
    TimelineDocument friends;
    ASSERT_TRUE(friends.parseXml(readFixture("friends_timeline.xml")));
    ASSERT_EQ(friends.count(), 2);

    const TimelineEntry &first = friends.items(0);
    EXPECT_EQ(first.id, u"12345");
    EXPECT_EQ(first.memo, u">alice A & B ○ [foo][bar]");
    EXPECT_NEAR(first.modified, at(2007, 6, 1, 9, 30, 0), kSecond / 10);
    EXPECT_EQ(first.tag, u"foo,bar");
    EXPECT_EQ(first.toId, u"alice");
    EXPECT_EQ(first.authorId, u"bob");
    EXPECT_EQ(first.authorName, u"Bob");
    EXPECT_TRUE(first.imageUrl.isEmpty());

    const TimelineEntry &second = friends.items(1);
    EXPECT_EQ(second.id, u"12346");
    EXPECT_EQ(second.memo, u"髙橋さん<3 ×");
    EXPECT_NEAR(second.modified, at(2007, 6, 1, 10, 0, 5), kSecond / 10);
    EXPECT_EQ(second.authorName, u"キャロル");
    EXPECT_EQ(second.imageUrl, u"http://127.0.0.1/icon/carol.png");
    EXPECT_TRUE(second.toId.isEmpty());
    EXPECT_TRUE(second.tag.isEmpty());
}

// children is raw XML placed inside one entry by Timeline; memo is the expected result as a UTF-16
// literal.
struct MemoCase {
    const char *name;
    const char *children;   // inside <entry>
    const char16_t *memo;
};

// gtest prints parameters through PrintTo, so a failing case shows its name instead of raw bytes.
void PrintTo(const MemoCase &c, std::ostream *os) { *os << c.name; }

class FriendsMemo : public ::testing::TestWithParam<MemoCase> {};

// Each case must parse to exactly one entry before its memo is compared.
TEST_P(FriendsMemo, IsUnescapedAndRewritten)
{
    TimelineDocument friends;
    ASSERT_TRUE(friends.parseXml(Timeline(GetParam().children)));
    ASSERT_EQ(friends.count(), 1);
    EXPECT_EQ(friends.items(0).memo, QString::fromUtf16(GetParam().memo));
}

// The cases set the memo rules. After XML decoding, the service escapes &quot;, &gt;, &nbsp; and
// &lt; are replaced, and &amp; is replaced after them. Only the first {@J|0} becomes ○ and only
// the first {@J|1} becomes ×. A toid adds ">toid " in front. A tag element adds a blank plus the
// formatted tags, even when they format to nothing ("hi "). A later element with text replaces an
// earlier one and an empty one keeps it. Line breaks arrive as LF, and element names must match in
// case.
INSTANTIATE_TEST_SUITE_P(
    Table, FriendsMemo,
    ::testing::Values(
        // "&amp;" is unescaped last, so it is not unescaped twice.
        MemoCase{"AmpersandOnce", "<memo>a &amp;amp;lt; b</memo>", u"a &lt; b"},
        MemoCase{"ServiceEscapes", "<memo>&amp;quot;x&amp;quot; &amp;gt; &amp;nbsp;y</memo>",
                 u"\"x\" >  y"},
        MemoCase{"FirstCircleOnly", "<memo>{@J|0}{@J|0}</memo>", u"○{@J|0}"},
        MemoCase{"FirstCrossOnly", "<memo>{@J|1}x{@J|1}</memo>", u"×x{@J|1}"},
        MemoCase{"BothMarks", "<memo>{@J|1}{@J|0}</memo>", u"×○"},
        MemoCase{"ReplyTarget", "<toid>bob</toid><memo>hi</memo>", u">bob hi"},
        MemoCase{"ReplyTargetAndTags", "<toid>bob</toid><memo>hi</memo><tag>x,,y</tag>",
                 u">bob hi [x][y]"},
        MemoCase{"LoneCommaTag", "<memo>hi</memo><tag>,</tag>", u"hi "},
        MemoCase{"TagsNotTrimmed", "<memo>hi</memo><tag>a, b</tag>", u"hi [a][ b]"},
        MemoCase{"NoMemoButTag", "<tag>foo</tag>", u" [foo]"},
        MemoCase{"EmptyMemoAndToId", "<memo/><toid>bob</toid>", u">bob "},
        MemoCase{"MarksReplacedBeforePrefix", "<toid>{@J|0}</toid><memo>m</memo>",
                 u">{@J|0} m"},
        MemoCase{"LaterElementWins", "<memo>one</memo><memo>two</memo>", u"two"},
        MemoCase{"LaterEmptyElementKeepsValue", "<memo>one</memo><memo></memo>", u"one"},
        MemoCase{"CData", "<memo><![CDATA[<b> & {@J|0}]]></memo>", u"<b> & ○"},
        MemoCase{"LineBreakArrivesAsLf", "<memo>a\r\nb\rc</memo>", u"a\nb\nc"},
        MemoCase{"CharacterReference", "<memo>&#x9AD9;&#9312;</memo>", u"髙①"},
        MemoCase{"NamesAreCaseSensitive", "<Memo>no</Memo><memo>yes</memo><TOID>x</TOID>",
                 u"yes"}),
    [](const auto &info) { return std::string(info.param.name); });

// tags is the raw list and formatted the expected bracketed result, both UTF-16 literals.
struct TagsCase {
    const char16_t *tags;
    const char16_t *formatted;
};

// Percent-encoded, so that test names stay on one line of plain ASCII.
void PrintTo(const TagsCase &c, std::ostream *os)
{
    *os << QString::fromUtf16(c.tags).toUtf8().toPercentEncoding().toStdString();
}

class FormatTags : public ::testing::TestWithParam<TagsCase> {};

// FormatTags splits on commas, CR and LF, drops empty items and brackets each one as it stands,
// without trimming.
TEST_P(FormatTags, BracketsEveryNonEmptyLine)
{
    EXPECT_EQ(TimelineDocument::FormatTags(QString::fromUtf16(GetParam().tags)),
              QString::fromUtf16(GetParam().formatted));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatTags,
    ::testing::Values(TagsCase{u"", u""}, TagsCase{u",", u""}, TagsCase{u"foo", u"[foo]"},
                      TagsCase{u"x,,y", u"[x][y]"}, TagsCase{u"a, b", u"[a][ b]"},
                      TagsCase{u"a\r\nb", u"[a][b]"}, TagsCase{u"a\rb\nc,", u"[a][b][c]"},
                      TagsCase{u"日本語,タグ", u"[日本語][タグ]"}));

// A zero expected value means the entry must carry the time at which it was parsed.
struct ModifiedCase {
    const char *name;
    const char *text;
    bool ok;
    DateTime expected;     // 0: the current time
};

void PrintTo(const ModifiedCase &c, std::ostream *os) { *os << c.name; }

class FriendsModified : public ::testing::TestWithParam<ModifiedCase> {};

// The offset in the text is ignored: 12:34:56+09:00 becomes 12:34:56 local time. A year of zero or
// one that is not a number yields the current time, so the check brackets the parse between before
// and now, one second either side. An invalid month or hour fails the parse and leaves no entry.
TEST_P(FriendsModified, IsTheLocalWallClockAsWritten)
{
    const ModifiedCase &c = GetParam();
    TimelineDocument friends;
    const DateTime before = nowDateTime();
    const bool ok = friends.parseXml(Timeline("<modified>" + QByteArray(c.text) + "</modified>"));
    ASSERT_EQ(ok, c.ok);
    if (!ok) {
        EXPECT_EQ(friends.count(), 0);
        return;
    }
    ASSERT_EQ(friends.count(), 1);
    if (c.expected != 0) {
        EXPECT_NEAR(friends.items(0).modified, c.expected, kSecond / 10);
    } else {
        EXPECT_GE(friends.items(0).modified, before - kSecond);
        EXPECT_LE(friends.items(0).modified, nowDateTime() + kSecond);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FriendsModified,
    ::testing::Values(
        ModifiedCase{"NoZoneShift", "2007-05-01T12:34:56+09:00", true, at(2007, 5, 1, 12, 34, 56)},
        ModifiedCase{"YearZeroIsNow", "0000-05-01T12:34:56+09:00", true, 0},
        ModifiedCase{"YearNotANumberIsNow", "abcd-05-01T12:34:56+09:00", true, 0},
        ModifiedCase{"InvalidMonth", "2007-13-01T12:34:56+09:00", false, 0},
        ModifiedCase{"InvalidHour", "2007-05-01T25:00:00+09:00", false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// body is the whole document as sent; ok is the expected result of parseXml.
struct FailureCase {
    const char *name;
    QByteArray body;
    bool ok;
    int count;     // records in the list afterwards
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

class FriendsFailure : public ::testing::TestWithParam<FailureCase> {};

// The record added first must be gone after the parse, whatever the result, so count is only the
// entries completed before any failure.
TEST_P(FriendsFailure, KeepsTheRecordsCompletedBefore)
{
    TimelineDocument friends;
    friends.add(TimelineEntry{});   // cleared by every parse
    EXPECT_EQ(friends.parseXml(GetParam().body), GetParam().ok);
    EXPECT_EQ(friends.count(), GetParam().count);
}

// The smallest entry that parses: an id and a time with no offset.
const QByteArray kGood = "<entry><id>1</id><modified>2007-05-01T12:34:56</modified></entry>";

// Any root name is accepted, but entries count only as direct children of the root, and a document
// with no entry succeeds. Entries without optional fields or an author pass. An empty id, an id
// holding an element, a comment or CDATA mixed into memo text, an empty modified, an empty author
// id or an element inside tag fails the parse and keeps the entries completed before it. An
// undeclared entity leaves no entry at all, even the good one ahead of it.
INSTANTIATE_TEST_SUITE_P(
    Table, FriendsFailure,
    ::testing::Values(
        FailureCase{"EmptyBody", "", false, 0},
        FailureCase{"NotXml", "<html><body>Service Unavailable", false, 0},
        FailureCase{"PlainText", "Internal Server Error", false, 0},
        FailureCase{"UndeclaredEntity", "<r>" + kGood + "<entry><memo>&nbsp;</memo></entry></r>",
                    false, 0},
        FailureCase{"NoEntryIsSuccess", "<response><status>ok</status></response>", true, 0},
        FailureCase{"AnyRootName", "<whatever>" + kGood + "</whatever>", true, 1},
        FailureCase{"EntryOnlyAsRootChild", "<r><list>" + kGood + "</list></r>", true, 0},
        FailureCase{"MissingOptionalsAndAuthor", "<r><entry/><entry><id>2</id></entry></r>", true, 2},
        FailureCase{"EmptyIdAfterGoodOne",
                    "<r>" + kGood + "<entry><id></id></entry>" + kGood + "</r>", false, 1},
        FailureCase{"IdWithChildElement", "<r>" + kGood + "<entry><id><b>1</b></id></entry></r>",
                    false, 1},
        FailureCase{"MemoWithComment", "<r><entry><memo>a<!--c-->b</memo></entry></r>", false, 0},
        FailureCase{"MemoTextAndCData", "<r><entry><memo>a<![CDATA[b]]></memo></entry></r>",
                    false, 0},
        FailureCase{"EmptyModified", "<r><entry><modified></modified></entry></r>", false, 0},
        FailureCase{"EmptyAuthorId", "<r><entry><author><id/></author></entry></r>", false, 0},
        FailureCase{"AuthorWithoutId", "<r><entry><author><name>n</name></author></entry></r>",
                    true, 1},
        FailureCase{"TagWithElement", "<r><entry><tag><b/></tag></entry></r>", false, 0},
        FailureCase{"UnknownElementWithChildren", "<r><entry><x><y/></x></entry></r>", true, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// The entries before the one with the empty id stay in the list, in document order, even though
// parseXml reports failure.
TEST(FriendsDocument, EmptyIdFixtureKeepsTheEntriesBeforeIt)
{
    TimelineDocument friends;
    EXPECT_FALSE(friends.parseXml(readFixture("friends_empty_id.xml")));
    ASSERT_EQ(friends.count(), 2);
    EXPECT_EQ(friends.items(0).memo, u"first");
    EXPECT_EQ(friends.items(1).memo, u"second");
}

// --- Encodings ------------------------------------------------------------

TEST(FriendsDocument, ShiftJisDocumentReadsAsCp932)
{
    // The loop rewrites the declaration with each name, so every spelling must select the same
    // decoder and yield the same memo, author name and id.
    const QByteArray sjis = readFixture("friends_sjis.xml");
    // Every name the declaration may give for Shift-JIS.
    for (const char *name : {"Shift_JIS", "shift_jis", "Shift-JIS", "SJIS", "x-sjis",
                             "Windows-31J", "CP932", "MS932"}) {
        SCOPED_TRACE(name);
        QByteArray body = sjis;
        body.replace("encoding=\"Shift_JIS\"", "encoding='" + QByteArray(name) + "'");
        TimelineDocument friends;
        ASSERT_TRUE(friends.parseXml(body));
        ASSERT_EQ(friends.count(), 1);
        EXPECT_EQ(friends.items(0).memo, u"丸数字①と髙、～と－ [日本語][タグ]");
        EXPECT_EQ(friends.items(0).authorName, u"髙橋①");
        EXPECT_EQ(friends.items(0).authorId, u"takahashi");
    }
}

// With no mark and no declaration the body reads as UTF-8. A UTF-8 mark, a UTF-16 mark with a
// matching declaration, or a UTF-16 mark alone must all give the same memo.
TEST(FriendsDocument, EncodingFromByteOrderMarkOrDeclaration)
{
    const QString memo = QStringLiteral("髙橋 ① あ");
    const QString xml = QStringLiteral("<r><entry><id>1</id><memo>%1</memo></entry></r>").arg(memo);
    // Writes a two-byte mark followed by the raw UTF-16 code units of the text.
    auto utf16le = [](const QString &text) {
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return bytes;
    };
    const QByteArray bodies[] = {
        xml.toUtf8(),                                             // neither: UTF-8
        "\xEF\xBB\xBF" + xml.toUtf8(),                            // UTF-8 mark
        utf16le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + xml),
        utf16le(xml),                                             // UTF-16 mark only
    };
    for (const QByteArray &body : bodies) {
        SCOPED_TRACE(body.left(40).toHex().toStdString());
        TimelineDocument friends;
        ASSERT_TRUE(friends.parseXml(body));
        ASSERT_EQ(friends.count(), 1);
        EXPECT_EQ(friends.items(0).memo, memo);
    }
}

// --- Hostile documents -----------------------------------------------------

class HostileDocument : public ::testing::Test {
protected:
    // The fixture with @FILE@ naming a local file that holds secret.
    QByteArray withLocalFile(const char *fixture, const QByteArray &content)
    {
        // The file lives in the per-test temporary directory, and its path replaces @FILE@ in the
        // fixture text.
        const QString path = m_dir.filePath(QStringLiteral("secret.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        return readFixture(fixture).replace("@FILE@", path.toUtf8());
    }

    // Nothing the three parsers produce holds the marker.
    static void expectNoLeak(const QByteArray &body, const QString &marker)
    {
        TimelineDocument friends;
        friends.parseXml(body);
        for (int i = 0; i < friends.count(); ++i)
            EXPECT_FALSE(friends.items(i).memo.contains(marker));
        DirectMessageDocument messages;
        messages.parseXml(body);
        for (int i = 0; i < messages.count(); ++i)
            EXPECT_FALSE(messages.items(i).memo.contains(marker));
        UserDocument users;
        users.parseXml(body);
        for (int i = 0; i < users.count(); ++i) {
            EXPECT_FALSE(users.items(i).profMsg.contains(marker));
            EXPECT_FALSE(users.items(i).tags.contains(marker));
        }
    }

    // QTemporaryDir deletes the directory and the file in it when the fixture object is destroyed.
    QTemporaryDir m_dir;
};

// Both the timeline and the user parser report failure and keep no record from the nested-entity
// document.
TEST_F(HostileDocument, BillionLaughsFailsWithoutExpanding)
{
    const QByteArray body = readFixture("billion_laughs.xml");
    TimelineDocument friends;
    EXPECT_FALSE(friends.parseXml(body));
    EXPECT_EQ(friends.count(), 0);
    UserDocument users;
    EXPECT_FALSE(users.parseXml(body));
    EXPECT_EQ(users.count(), 0);
}

TEST_F(HostileDocument, ExternalEntityNamingALocalFileIsNotRead)
{
    const QByteArray body = withLocalFile("xxe_file.xml", "SECRET-FILE-TEXT");
    TimelineDocument friends;
    EXPECT_FALSE(friends.parseXml(body));
    expectNoLeak(body, QStringLiteral("SECRET"));
}

// The parse result is not checked here, since these documents may still parse; only the text from
// the file must never appear.
TEST_F(HostileDocument, ExternalParameterEntityAndDtdAreNotLoaded)
{
    const QByteArray dtd = "<!ENTITY leak \"SECRET-DTD-TEXT\">";
    for (const char *fixture : {"xxe_param.xml", "external_dtd.xml"}) {
        SCOPED_TRACE(fixture);
        const QByteArray body = withLocalFile(fixture, dtd);
        TimelineDocument friends;
        friends.parseXml(body);
        if (friends.count() > 0) {
            EXPECT_NE(friends.items(0).memo, u"SECRET-DTD-TEXT");
        }
        expectNoLeak(body, QStringLiteral("SECRET"));
    }
}

// --- Direct messages -----------------------------------------------------------

TEST(MessagesDocument, UnescapesTheMemoAndRewritesNothing)
{
    // Message memos get the service unescaping (&quot; becomes ") but not the mark replacement or
    // the reply prefix, so {@J|0} stays. The second message has neither a memo nor an author id.
    DirectMessageDocument messages;
    ASSERT_TRUE(messages.parseXml(readFixture("messages.xml")));
    ASSERT_EQ(messages.count(), 2);
    const DirectMessage &m = messages.items(0);
    EXPECT_EQ(m.id, u"m1");
    EXPECT_EQ(m.memo, u"\"hi\" {@J|0}");
    EXPECT_NEAR(m.modified, at(2007, 6, 3, 21, 15, 30), kSecond / 10);
    EXPECT_EQ(m.toId, u"demo");
    EXPECT_EQ(m.authorId, u"dave");
    EXPECT_EQ(m.authorName, u"デイブ");
    EXPECT_EQ(m.imageUrl, u"http://127.0.0.1/icon/dave.png");
    EXPECT_TRUE(messages.items(1).memo.isEmpty());
    EXPECT_TRUE(messages.items(1).authorId.isEmpty());
}

// An entry completed before the empty id is kept, the next parse clears the list even when it
// fails, and an empty root succeeds.
TEST(MessagesDocument, FailsLikeTheTimeline)
{
    DirectMessageDocument messages;
    EXPECT_FALSE(messages.parseXml("<r>" + kGood + "<entry><id/></entry></r>"));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_FALSE(messages.parseXml("not xml"));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(messages.parseXml("<r/>"));
}

// --- The user record -----------------------------------------------------------

TEST(userDocument, ReadsTheRecordAsSent)
{
    // Fields are stored as decoded XML with no service unescaping, so the name still holds a
    // literal "&amp;".
    UserDocument users;
    ASSERT_TRUE(users.parseXml(readFixture("user.xml")));
    ASSERT_EQ(users.count(), 1);
    const UserRecord &u = users.items(0);
    EXPECT_EQ(u.id, u"demo");
    EXPECT_EQ(u.name, u"デモ &amp; ユーザー");   // never unescaped
    EXPECT_EQ(u.url, u"http://example.invalid/demo");
    EXPECT_EQ(u.profUrl, u"http://example.invalid/demo/profile");
    EXPECT_EQ(u.profMsg, u"こんにちは");
    EXPECT_EQ(u.tags, u"仕事,趣味, 旅行");
}

// A prof_msg holding elements is left empty while the parse still succeeds and the other fields
// are read.
TEST(userDocument, ProfileWithElementsIsLeftEmpty)
{
    UserDocument users;
    ASSERT_TRUE(users.parseXml(readFixture("user_prof_msg_elements.xml")));
    ASSERT_EQ(users.count(), 1);
    EXPECT_EQ(users.items(0).id, u"demo");
    EXPECT_EQ(users.items(0).name, u"Demo");
    EXPECT_TRUE(users.items(0).profMsg.isEmpty());
    EXPECT_TRUE(users.items(0).profUrl.isEmpty());
    EXPECT_EQ(users.items(0).tags, u"a,b");
}

struct UserCase {
    const char *name;
    QByteArray body;
    bool ok;
    int count;
};

void PrintTo(const UserCase &c, std::ostream *os) { *os << c.name; }

class UserFailure : public ::testing::TestWithParam<UserCase> {};

// Users need a non-empty id and name. An element inside url or a comment inside tags fails the
// parse, and records completed before a failure stay. A comment inside prof_msg still passes with
// one record, and truncated XML fails with none.
TEST_P(UserFailure, RequiresIdAndName)
{
    UserDocument users;
    EXPECT_EQ(users.parseXml(GetParam().body), GetParam().ok);
    EXPECT_EQ(users.count(), GetParam().count);
}

// The smallest user that parses: an id and a name.
const QByteArray kUser = "<user><id>a</id><name>A</name></user>";

INSTANTIATE_TEST_SUITE_P(
    Table, UserFailure,
    ::testing::Values(
        UserCase{"Minimal", "<r>" + kUser + "</r>", true, 1},
        UserCase{"NoUser", "<r><entry/></r>", true, 0},
        UserCase{"EmptyId", "<r>" + kUser + "<user><id/><name>B</name></user></r>", false, 1},
        UserCase{"EmptyName", "<r><user><id>b</id><name></name></user></r>", false, 0},
        UserCase{"UrlWithElement", "<r><user><id>b</id><name>B</name><url><a/></url></user></r>",
                 false, 0},
        UserCase{"TagsWithComment",
                 "<r><user><id>b</id><name>B</name><tags>x<!--y--></tags></user></r>", false, 0},
        UserCase{"ProfMsgWithComment",
                 "<r><user><id>b</id><name>B</name><prof_msg>x<!--y--></prof_msg></user></r>",
                 true, 1},
        UserCase{"NotXml", "<r><user>", false, 0}),
    [](const auto &info) { return std::string(info.param.name); });
