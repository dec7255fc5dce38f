// The local Timelog service itself, over real HTTP: what the client relies
// on when it runs against it (authentication, the documents, posts, the
// request record and the fault switches).
#include "SimProcess.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

const QByteArray kUser = TSimProcess::DemoUser();
const QByteArray kPass = TSimProcess::DemoPassword();

struct TParsed {
    bool WellFormed = false;
    QString Root;
    QStringList Ids;        // entry or user ids in order
    QStringList Memos;      // element text as the parser gives it
    QStringList Modified;
    QStringList ToIds;
};

// Reads an answer the way any XML reader would, without the client's code.
TParsed Parse(const QByteArray &body)
{
    TParsed parsed;
    QXmlStreamReader xml(body);
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            if (path.size() == 1)
                parsed.Root = path.first();
            QString where = path.mid(1).join(u'/');
            if (where == QLatin1String("entry/id") || where == QLatin1String("user/id"))
                parsed.Ids << xml.readElementText();
            else if (where == QLatin1String("entry/memo"))
                parsed.Memos << xml.readElementText();
            else if (where == QLatin1String("entry/modified"))
                parsed.Modified << xml.readElementText();
            else if (where == QLatin1String("entry/toid"))
                parsed.ToIds << xml.readElementText();
            else
                continue;
            path.removeLast();  // readElementText consumed the end tag
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    parsed.WellFormed = !xml.hasError();
    return parsed;
}

class SimTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Sim = new TSimProcess;
        ASSERT_TRUE(Sim->Start());
    }
    static void TearDownTestSuite()
    {
        EXPECT_TRUE(Sim->Stop());
        delete Sim;
        Sim = nullptr;
    }
    void SetUp() override { Sim->Reset(); }

    static TSimProcess *Sim;
};

TSimProcess *SimTest::Sim = nullptr;

TEST_F(SimTest, PrintsItsAddressOnLoopback)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:\\d+$"))
                    .match(Sim->BaseUrl())
                    .hasMatch())
        << Sim->BaseUrl().toStdString();
    EXPECT_GT(Sim->Port(), 0);
}

TEST_F(SimTest, RefusesWrongCredentialsOnEveryApiRequest)
{
    struct Case {
        const char *user;
        const char *password;
    };
    const Case cases[] = {{"", ""}, {"wren", "wrong"}, {"hanako", "wrenpass"}, {"wren", ""}};
    const QString paths[] = {QStringLiteral("/friends_msg.asp?cnt=40"), QStringLiteral("/direct_msg.asp?cnt=40"),
                             QStringLiteral("/show.asp")};
    for (const Case &c : cases) {
        for (const QString &path : paths) {
            TSimReply reply = Sim->Get(path, c.user, c.password);
            EXPECT_EQ(reply.Status, 401) << c.user << ":" << c.password << " " << path.toStdString();
            EXPECT_TRUE(reply.Header("WWW-Authenticate").startsWith("Basic"));
        }
        TSimReply post = Sim->Post(QStringLiteral("/new.asp"), "text=x", c.user, c.password);
        EXPECT_EQ(post.Status, 401);
    }
    EXPECT_TRUE(Sim->Posts().isEmpty());
    EXPECT_EQ(Sim->Get(QStringLiteral("/show.asp"), kUser, kPass).Status, 200);
}

TEST_F(SimTest, DocumentsAreWellFormedAndShapedAsTheClientReadsThem)
{
    TSimReply timeline = Sim->Get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass);
    ASSERT_EQ(timeline.Status, 200);
    EXPECT_TRUE(timeline.Body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    TParsed t = Parse(timeline.Body);
    EXPECT_TRUE(t.WellFormed);
    EXPECT_EQ(t.Root, QStringLiteral("memos"));
    EXPECT_EQ(t.Ids.size(), 40);  // more are stored; cnt limits
    EXPECT_TRUE(t.ToIds.contains(QStringLiteral("wren")));
    QRegularExpression date(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"));
    for (const QString &m : t.Modified)
        EXPECT_TRUE(date.match(m).hasMatch()) << m.toStdString();
    // Newest first.
    for (int i = 1; i < t.Modified.size(); ++i)
        EXPECT_GE(t.Modified[i - 1].left(19), t.Modified[i].left(19));
    EXPECT_TRUE(timeline.Body.contains(Sim->BaseUrl().toUtf8() + "/icons/"));

    TParsed few = Parse(Sim->Get(QStringLiteral("/friends_msg.asp?cnt=3"), kUser, kPass).Body);
    EXPECT_EQ(few.Ids, t.Ids.mid(0, 3));

    TParsed messages = Parse(Sim->Get(QStringLiteral("/direct_msg.asp?cnt=40"), kUser, kPass).Body);
    EXPECT_TRUE(messages.WellFormed);
    EXPECT_EQ(messages.Root, QStringLiteral("memos"));
    EXPECT_GE(messages.Ids.size(), 5);

    TSimReply user = Sim->Get(QStringLiteral("/show.asp"), kUser, kPass);
    TParsed u = Parse(user.Body);
    EXPECT_TRUE(u.WellFormed);
    EXPECT_EQ(u.Root, QStringLiteral("users"));
    EXPECT_EQ(u.Ids, QStringList{QStringLiteral("wren")});
    EXPECT_TRUE(user.Body.contains("<tags>日記,仕事,Wrenlet</tags>"));
}

TEST_F(SimTest, MemoIsHtmlEscapedThenXmlEscaped)
{
    QString id = Sim->AddEntry(QStringLiteral("friend"), QStringLiteral("hanako"),
                               QStringLiteral("a < b & \"c\" > d"));
    TSimReply reply = Sim->Get(QStringLiteral("/friends_msg.asp?cnt=1"), kUser, kPass);
    EXPECT_TRUE(reply.Body.contains("<memo>a &amp;lt; b &amp;amp; &amp;quot;c&amp;quot; &amp;gt; d</memo>"));
    TParsed parsed = Parse(reply.Body);
    EXPECT_EQ(parsed.Ids, QStringList{id});
    EXPECT_EQ(parsed.Memos, QStringList{QStringLiteral("a &lt; b &amp; &quot;c&quot; &gt; d")});
}

TEST(SimContent, ClearAndExactEntryGiveAKnownDocument)
{
    // Its own service: clearing would spoil the shared one.
    TSimProcess own;
    ASSERT_TRUE(own.Start());
    own.Clear();
    EXPECT_TRUE(Parse(own.Get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass).Body).Ids.isEmpty());
    TSimEntryFields f;
    f.Id = QStringLiteral("12345");
    f.Author = QStringLiteral("bob");
    f.Text = QStringLiteral("hi {@J|0}");
    f.Modified = QStringLiteral("2007-06-01T09:30:00+09:00");
    f.ToId = QStringLiteral("alice");
    f.Tag = QStringLiteral("x,,y");
    EXPECT_EQ(own.AddExactEntry(f), QStringLiteral("12345"));
    TSimEntryFields noId;
    noId.Id = QString();
    noId.Author = QStringLiteral("bob");
    noId.Direct = true;
    noId.ToId = QStringLiteral("wren");
    own.AddExactEntry(noId);

    QByteArray body = own.Get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass).Body;
    EXPECT_TRUE(body.contains("<entry><id>12345</id><memo>hi {@J|0}</memo>"
                              "<modified>2007-06-01T09:30:00+09:00</modified><tag>x,,y</tag>"
                              "<toid>alice</toid><author><id>bob</id>"))
        << body.toStdString();
    EXPECT_TRUE(own.Get(QStringLiteral("/direct_msg.asp?cnt=40"), kUser, kPass).Body.contains("<entry><id/>"));
}

TEST_F(SimTest, PostsAreDecodedAndRepliesNameTheAuthor)
{
    QString target = Sim->AddEntry(QStringLiteral("friend"), QStringLiteral("yuki"), QStringLiteral("元の投稿"));
    // "あ b" as the client encodes it, answering the entry, trailing "&".
    QByteArray body = "text=%E3%81%82%20b%2D%2E&remsgid=" + target.toUtf8() + "&";
    EXPECT_EQ(Sim->Post(QStringLiteral("/new.asp"), body, kUser, kPass).Status, 200);
    EXPECT_EQ(Sim->Post(QStringLiteral("/new.asp"), "text=%2FD%20%40hanako%20secret", kUser, kPass).Status, 200);

    QJsonArray posts = Sim->Posts();
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("あ b-."));
    EXPECT_EQ(posts[0].toObject().value(QStringLiteral("remsgid")).toString(), target);
    EXPECT_EQ(posts[1].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("/D @hanako secret"));

    QByteArray timeline = Sim->Get(QStringLiteral("/friends_msg.asp?cnt=1"), kUser, kPass).Body;
    EXPECT_TRUE(timeline.contains("<memo>あ b-.</memo>")) << timeline.toStdString();
    EXPECT_TRUE(timeline.contains("<toid>yuki</toid><author><id>wren</id>"));
    EXPECT_FALSE(Sim->Get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass).Body.contains("secret"));
}

TEST_F(SimTest, RecordsRequestsAsReceived)
{
    Sim->Post(QStringLiteral("/new.asp"), "text=hi&remsgid=1&", kUser, kPass);
    Sim->Get(QStringLiteral("/show.asp"), kUser, kPass);
    QJsonArray requests = Sim->Requests();
    ASSERT_EQ(requests.size(), 2);
    QJsonObject post = requests[0].toObject();
    EXPECT_EQ(post.value(QStringLiteral("line")).toString(), QStringLiteral("POST /new.asp HTTP/1.1"));
    EXPECT_EQ(QByteArray::fromBase64(post.value(QStringLiteral("body")).toString().toLatin1()),
              QByteArray("text=hi&remsgid=1&"));
    QStringList names;
    QString authorization;
    for (const QJsonValue &h : post.value(QStringLiteral("headers")).toArray()) {
        names << h.toArray()[0].toString();
        if (names.last() == QLatin1String("Authorization"))
            authorization = h.toArray()[1].toString();
    }
    // libcurl's order, not sorted by name.
    EXPECT_EQ(names.first(), QStringLiteral("Host"));
    EXPECT_LT(names.indexOf(QStringLiteral("Authorization")), names.indexOf(QStringLiteral("Content-Length")));
    EXPECT_EQ(authorization, QStringLiteral("Basic ") + QString::fromLatin1((kUser + ':' + kPass).toBase64()));
    EXPECT_EQ(requests[1].toObject().value(QStringLiteral("line")).toString(),
              QStringLiteral("GET /show.asp HTTP/1.1"));
}

TEST_F(SimTest, FaultsSwitchTheAnswerUntilReset)
{
    struct Case {
        const char *mode;
        long status;
        bool wellFormed;
    };
    const Case cases[] = {
        {"401", 401, false},     {"500", 500, false},    {"redirect", 302, false},
        {"notxml", 200, false},  {"emptyid", 200, true}, {"billion", 200, true},
        {"xxe-file", 200, true}, {"xxe-http", 200, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(Sim->SetFault(QString::fromLatin1(c.mode)));
        TSimReply reply = Sim->Get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass);
        EXPECT_EQ(reply.Status, c.status);
        if (c.status == 200 && c.wellFormed) {
            // Only the DTD-free reading is checked here; entity handling is
            // the client's business.
            QXmlStreamReader xml(reply.Body);
            while (!xml.atEnd() && !xml.isStartElement())
                xml.readNext();
            EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        }
        if (c.status == 302) {
            EXPECT_EQ(reply.Header("Location"), QByteArray("/"));
        }
        Sim->Reset();
        EXPECT_EQ(Sim->Get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass).Status, 200);
    }
    EXPECT_FALSE(Sim->SetFault(QStringLiteral("no-such-mode")));
}

TEST_F(SimTest, EmptyIdFollowsTwoGoodEntries)
{
    Sim->SetFault(QStringLiteral("emptyid"));
    TParsed parsed = Parse(Sim->Get(QStringLiteral("/direct_msg.asp?cnt=40"), kUser, kPass).Body);
    ASSERT_EQ(parsed.Ids.size(), 3);
    EXPECT_FALSE(parsed.Ids[0].isEmpty());
    EXPECT_FALSE(parsed.Ids[1].isEmpty());
    EXPECT_TRUE(parsed.Ids[2].isEmpty());
}

TEST_F(SimTest, FaultOnOnePathLeavesTheOthers)
{
    Sim->SetFault(QStringLiteral("500"), QStringLiteral("/show.asp"));
    EXPECT_EQ(Sim->Get(QStringLiteral("/show.asp"), kUser, kPass).Status, 500);
    EXPECT_EQ(Sim->Get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass).Status, 200);
}

TEST_F(SimTest, ShiftJisAnswerHoldsCp932OnlyCharacters)
{
    Sim->SetFault(QStringLiteral("sjis"));
    TSimReply reply = Sim->Get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass);
    ASSERT_EQ(reply.Status, 200);
    EXPECT_TRUE(reply.Body.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"));
    EXPECT_FALSE(reply.Body.contains("①"));  // not UTF-8
    QStringDecoder cp932("CP932");
    QString text = cp932.decode(reply.Body);
    EXPECT_FALSE(cp932.hasError());
    EXPECT_TRUE(text.contains(QStringLiteral("①髙橋ｶﾀｶﾅ")));
    EXPECT_TRUE(text.contains(QStringLiteral("佐藤花子")) || text.contains(QStringLiteral("鈴木一郎")) ||
                text.contains(QStringLiteral("田中ゆき")));
}

TEST_F(SimTest, BrokenConnectionsFailTheExchange)
{
    Sim->SetFault(QStringLiteral("close"));
    EXPECT_FALSE(Sim->Get(QStringLiteral("/show.asp"), kUser, kPass).Ok);
    Sim->Reset();

    // A stalled answer holds its connection until reset, and other
    // connections are still served meanwhile.
    Sim->SetFault(QStringLiteral("stall"), QStringLiteral("/show.asp"));
    TSimProcess *sim = Sim;
    auto stalled = std::async(std::launch::async, [sim] {
        return sim->Get(QStringLiteral("/show.asp"), kUser, kPass, 60000);
    });
    EXPECT_EQ(stalled.wait_for(std::chrono::milliseconds(700)), std::future_status::timeout);
    EXPECT_EQ(Sim->Get(QStringLiteral("/friends_msg.asp?cnt=1"), kUser, kPass).Status, 200);
    Sim->Reset();
    ASSERT_EQ(stalled.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(stalled.get().Ok);
}

TEST_F(SimTest, IconsAndSitePagesNeedNoPassword)
{
    TSimReply icon = Sim->Get(QStringLiteral("/icons/hanako.png"));
    EXPECT_EQ(icon.Status, 200);
    EXPECT_TRUE(icon.Body.startsWith("\x89PNG"));
    TSimReply page = Sim->Get(QStringLiteral("/?hanako"));
    EXPECT_EQ(page.Status, 200);
    EXPECT_TRUE(QString::fromUtf8(page.Body).contains(QStringLiteral("佐藤花子")));
    EXPECT_EQ(Sim->Get(QStringLiteral("/")).Status, 200);
    EXPECT_TRUE(Sim->Requests().isEmpty());
}

TEST(SimActivity, FriendsPostWhileRunning)
{
    TSimProcess sim;
    ASSERT_TRUE(sim.Start({QStringLiteral("--activity-seconds"), QStringLiteral("1"), QStringLiteral("--seed"),
                           QStringLiteral("7")}));
    auto newest = [&] {
        return Parse(sim.Get(QStringLiteral("/friends_msg.asp?cnt=1"), kUser, kPass).Body).Ids.value(0) +
               Parse(sim.Get(QStringLiteral("/direct_msg.asp?cnt=1"), kUser, kPass).Body).Ids.value(0);
    };
    QString before = newest();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (newest() == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_NE(newest(), before);
    EXPECT_TRUE(sim.Stop());
}

} // namespace
