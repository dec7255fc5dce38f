// The local Timelog service itself, over real HTTP: what the client relies
// on when it runs against it (authentication, the documents, posts, the
// request record and the fault switches).
#include "simprocess.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// These are the credentials every authenticated request below sends.
const QByteArray kUser = SimProcess::demoUser();
const QByteArray kPass = SimProcess::demoPassword();

// parse fills this with the root element name and the text of selected elements, each list in
// document order.
struct Parsed {
    bool wellFormed = false;
    QString root;
    QStringList ids;        // entry or user ids in order
    QStringList memos;      // element text as the parser gives it
    QStringList modified;
    QStringList toIds;
};

// Reads an answer the way any XML reader would, without the client's code.
Parsed parse(const QByteArray &body)
{
    // parse keeps the names of the open elements as a path and sorts each element's text into a
    // list according to where it sits below the root.
    Parsed parsed;
    QXmlStreamReader xml(body);
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            if (path.size() == 1)
                parsed.root = path.first();
            // The path is taken without the root, so <memos><entry><id> gives "entry/id". An
            // author's id inside an entry gives "entry/author/id" and is not collected.
            QString where = path.mid(1).join(u'/');
            // Other elements stay on the path and are removed by their own end tag.
            if (where == QLatin1String("entry/id") || where == QLatin1String("user/id"))
                parsed.ids << xml.readElementText();
            else if (where == QLatin1String("entry/memo"))
                parsed.memos << xml.readElementText();
            else if (where == QLatin1String("entry/modified"))
                parsed.modified << xml.readElementText();
            else if (where == QLatin1String("entry/toid"))
                parsed.toIds << xml.readElementText();
            else
                continue;
            path.removeLast();  // readElementText consumed the end tag
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    // wellFormed only records whether the reader stopped on an error.
    parsed.wellFormed = !xml.hasError();
    return parsed;
}

// All SimTest tests share one service process, started before the suite and stopped after it.
// reset runs before each test so that faults, posts and recorded requests from one test do not
// carry into the next.
class SimTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        m_sim = new SimProcess;
        ASSERT_TRUE(m_sim->start());
    }
    static void TearDownTestSuite()
    {
        EXPECT_TRUE(m_sim->stop());
        delete m_sim;
        m_sim = nullptr;
    }
    void SetUp() override { m_sim->reset(); }

    static SimProcess *m_sim;
};

SimProcess *SimTest::m_sim = nullptr;

TEST_F(SimTest, PrintsItsAddressOnLoopback)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:\\d+$"))
                    .match(m_sim->baseUrl())
                    .hasMatch())
        << m_sim->baseUrl().toStdString();
    EXPECT_GT(m_sim->port(), 0);
}

TEST_F(SimTest, RefusesWrongCredentialsOnEveryApiRequest)
{
    struct Case {
        const char *user;
        const char *password;
    };
    // The cases are empty credentials, a wrong password, another user name and a missing password.
    // Each GET path and the post must answer 401 with a Basic challenge. No post is recorded, and
    // a valid request still succeeds afterwards.
    const Case cases[] = {{"", ""}, {"wren", "wrong"}, {"hanako", "wrenpass"}, {"wren", ""}};
    const QString paths[] = {QStringLiteral("/friends_msg.asp?cnt=40"), QStringLiteral("/direct_msg.asp?cnt=40"),
                             QStringLiteral("/show.asp")};
    for (const Case &c : cases) {
        for (const QString &path : paths) {
            SimReply reply = m_sim->get(path, c.user, c.password);
            EXPECT_EQ(reply.status, 401) << c.user << ":" << c.password << " " << path.toStdString();
            EXPECT_TRUE(reply.header("WWW-Authenticate").startsWith("Basic"));
        }
        SimReply post = m_sim->post(QStringLiteral("/new.asp"), "text=x", c.user, c.password);
        EXPECT_EQ(post.status, 401);
    }
    EXPECT_TRUE(m_sim->posts().isEmpty());
    EXPECT_EQ(m_sim->get(QStringLiteral("/show.asp"), kUser, kPass).status, 200);
}

TEST_F(SimTest, DocumentsAreWellFormedAndShapedAsTheClientReadsThem)
{
    SimReply timeline = m_sim->get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass);
    ASSERT_EQ(timeline.status, 200);
    EXPECT_TRUE(timeline.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    Parsed t = parse(timeline.body);
    EXPECT_TRUE(t.wellFormed);
    EXPECT_EQ(t.root, QStringLiteral("memos"));
    EXPECT_EQ(t.ids.size(), 40);  // more are stored; cnt limits
    EXPECT_TRUE(t.toIds.contains(QStringLiteral("wren")));
    // Dates must be ISO 8601 with seconds and a numeric offset. The newest-first check compares
    // only the first 19 characters, the date and time without the offset, as strings, which orders
    // correctly for this fixed-width form.
    QRegularExpression date(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"));
    for (const QString &m : t.modified)
        EXPECT_TRUE(date.match(m).hasMatch()) << m.toStdString();
    // Newest first.
    for (int i = 1; i < t.modified.size(); ++i)
        EXPECT_GE(t.modified[i - 1].left(19), t.modified[i].left(19));
    // Icon links are absolute, built from the service's own address.
    EXPECT_TRUE(timeline.body.contains(m_sim->baseUrl().toUtf8() + "/icons/"));

    Parsed few = parse(m_sim->get(QStringLiteral("/friends_msg.asp?cnt=3"), kUser, kPass).body);
    // A smaller cnt returns the first entries of the same newest-first list, not a different
    // selection.
    EXPECT_EQ(few.ids, t.ids.mid(0, 3));

    Parsed messages = parse(m_sim->get(QStringLiteral("/direct_msg.asp?cnt=40"), kUser, kPass).body);
    EXPECT_TRUE(messages.wellFormed);
    EXPECT_EQ(messages.root, QStringLiteral("memos"));
    EXPECT_GE(messages.ids.size(), 5);

    SimReply user = m_sim->get(QStringLiteral("/show.asp"), kUser, kPass);
    Parsed u = parse(user.body);
    EXPECT_TRUE(u.wellFormed);
    EXPECT_EQ(u.root, QStringLiteral("users"));
    EXPECT_EQ(u.ids, QStringList{QStringLiteral("wren")});
    EXPECT_TRUE(user.body.contains("<tags>日記,仕事,Wrenlet</tags>"));
}

TEST_F(SimTest, MemoIsHtmlEscapedThenXmlEscaped)
{
    // The memo is escaped twice, HTML entities first and then XML escaping of the ampersands those
    // produce. '<' becomes "&lt;" and then "&amp;lt;" in the raw body, and an XML parser hands
    // back "&lt;".
    QString id = m_sim->addEntry(QStringLiteral("friend"), QStringLiteral("hanako"),
                               QStringLiteral("a < b & \"c\" > d"));
    SimReply reply = m_sim->get(QStringLiteral("/friends_msg.asp?cnt=1"), kUser, kPass);
    EXPECT_TRUE(reply.body.contains("<memo>a &amp;lt; b &amp;amp; &amp;quot;c&amp;quot; &amp;gt; d</memo>"));
    Parsed parsed = parse(reply.body);
    EXPECT_EQ(parsed.ids, QStringList{id});
    EXPECT_EQ(parsed.memos, QStringList{QStringLiteral("a &lt; b &amp; &quot;c&quot; &gt; d")});
}

TEST(SimContent, ClearAndExactEntryGiveAKnownDocument)
{
    // Its own service: clearing would spoil the shared one.
    SimProcess own;
    // Stored fields come out verbatim and in the order id, memo, modified, tag, toid, author, even
    // braces, pipes and a tag with an empty item.
    ASSERT_TRUE(own.start());
    own.clear();
    EXPECT_TRUE(parse(own.get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass).body).ids.isEmpty());
    SimEntryFields f;
    f.id = QStringLiteral("12345");
    f.author = QStringLiteral("bob");
    f.text = QStringLiteral("hi {@J|0}");
    f.modified = QStringLiteral("2007-06-01T09:30:00+09:00");
    f.toId = QStringLiteral("alice");
    f.tag = QStringLiteral("x,,y");
    // addExactEntry returns the id it stored.
    EXPECT_EQ(own.addExactEntry(f), QStringLiteral("12345"));
    SimEntryFields noId;
    noId.id = QString();
    noId.author = QStringLiteral("bob");
    noId.direct = true;
    noId.toId = QStringLiteral("wren");
    // An empty id with direct set lands in the direct-message document as the empty element <id/>.
    own.addExactEntry(noId);

    QByteArray body = own.get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass).body;
    EXPECT_TRUE(body.contains("<entry><id>12345</id><memo>hi {@J|0}</memo>"
                              "<modified>2007-06-01T09:30:00+09:00</modified><tag>x,,y</tag>"
                              "<toid>alice</toid><author><id>bob</id>"))
        << body.toStdString();
    EXPECT_TRUE(own.get(QStringLiteral("/direct_msg.asp?cnt=40"), kUser, kPass).body.contains("<entry><id/>"));
}

TEST_F(SimTest, PostsAreDecodedAndRepliesNameTheAuthor)
{
    QString target = m_sim->addEntry(QStringLiteral("friend"), QStringLiteral("yuki"), QStringLiteral("元の投稿"));
    // "あ b" as the client encodes it, answering the entry, trailing "&".
    QByteArray body = "text=%E3%81%82%20b%2D%2E&remsgid=" + target.toUtf8() + "&";
    // %2D and %2E decode to '-' and '.', the trailing '&' adds no field, and remsgid is kept. In
    // the timeline, the reply's toid names the author of the answered entry, and its author is the
    // posting user.
    EXPECT_EQ(m_sim->post(QStringLiteral("/new.asp"), body, kUser, kPass).status, 200);
    EXPECT_EQ(m_sim->post(QStringLiteral("/new.asp"), "text=%2FD%20%40hanako%20secret", kUser, kPass).status, 200);

    QJsonArray posts = m_sim->posts();
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("あ b-."));
    EXPECT_EQ(posts[0].toObject().value(QStringLiteral("remsgid")).toString(), target);
    EXPECT_EQ(posts[1].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("/D @hanako secret"));

    QByteArray timeline = m_sim->get(QStringLiteral("/friends_msg.asp?cnt=1"), kUser, kPass).body;
    EXPECT_TRUE(timeline.contains("<memo>あ b-.</memo>")) << timeline.toStdString();
    EXPECT_TRUE(timeline.contains("<toid>yuki</toid><author><id>wren</id>"));
    // A text starting "/D @name" is recorded as a post but does not appear in the friends
    // timeline.
    EXPECT_FALSE(m_sim->get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass).body.contains("secret"));
}

TEST_F(SimTest, RecordsRequestsAsReceived)
{
    m_sim->post(QStringLiteral("/new.asp"), "text=hi&remsgid=1&", kUser, kPass);
    m_sim->get(QStringLiteral("/show.asp"), kUser, kPass);
    // The record keeps each exchange in order with its request line, its body in base64 and its
    // headers as name/value pairs in the order they arrived; the password-free requests in the
    // icon test leave it empty.
    QJsonArray requests = m_sim->requests();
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
    // The Basic header carries the base64 of user, ':' and password.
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
    // Each mode switches the timeline answer to the listed status. wellFormed marks the modes
    // whose body must read cleanly up to its first element. After reset the same request gives 200
    // again, and setFault refuses a mode name it does not know.
    const Case cases[] = {
        {"401", 401, false},     {"500", 500, false},    {"redirect", 302, false},
        {"notxml", 200, false},  {"emptyid", 200, true}, {"billion", 200, true},
        {"xxe-file", 200, true}, {"xxe-http", 200, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(m_sim->setFault(QString::fromLatin1(c.mode)));
        SimReply reply = m_sim->get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass);
        EXPECT_EQ(reply.status, c.status);
        if (c.status == 200 && c.wellFormed) {
            // Only the DTD-free reading is checked here; entity handling is
            // the client's business.
            QXmlStreamReader xml(reply.body);
            // Reading stops at the first start element, so only the prolog before the root is
            // checked.
            while (!xml.atEnd() && !xml.isStartElement())
                xml.readNext();
            EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        }
        if (c.status == 302) {
            // The redirect points back to the site root.
            EXPECT_EQ(reply.header("Location"), QByteArray("/"));
        }
        m_sim->reset();
        EXPECT_EQ(m_sim->get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass).status, 200);
    }
    EXPECT_FALSE(m_sim->setFault(QStringLiteral("no-such-mode")));
}

TEST_F(SimTest, EmptyIdFollowsTwoGoodEntries)
{
    m_sim->setFault(QStringLiteral("emptyid"));
    Parsed parsed = parse(m_sim->get(QStringLiteral("/direct_msg.asp?cnt=40"), kUser, kPass).body);
    // The emptyid mode yields exactly three entries, and only the last has an empty id.
    ASSERT_EQ(parsed.ids.size(), 3);
    EXPECT_FALSE(parsed.ids[0].isEmpty());
    EXPECT_FALSE(parsed.ids[1].isEmpty());
    EXPECT_TRUE(parsed.ids[2].isEmpty());
}

TEST_F(SimTest, FaultOnOnePathLeavesTheOthers)
{
    // The second argument limits the fault to that one path.
    m_sim->setFault(QStringLiteral("500"), QStringLiteral("/show.asp"));
    EXPECT_EQ(m_sim->get(QStringLiteral("/show.asp"), kUser, kPass).status, 500);
    EXPECT_EQ(m_sim->get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass).status, 200);
}

TEST_F(SimTest, ShiftJisAnswerHoldsCp932OnlyCharacters)
{
    m_sim->setFault(QStringLiteral("sjis"));
    SimReply reply = m_sim->get(QStringLiteral("/friends_msg.asp?cnt=40"), kUser, kPass);
    ASSERT_EQ(reply.status, 200);
    // The answer declares Shift_JIS and must decode as CP932 without error. The raw body does not
    // contain the UTF-8 bytes of "①", so the answer is not UTF-8.
    EXPECT_TRUE(reply.body.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"));
    EXPECT_FALSE(reply.body.contains("①"));  // not UTF-8
    QStringDecoder cp932("CP932");
    QString text = cp932.decode(reply.body);
    EXPECT_FALSE(cp932.hasError());
    EXPECT_TRUE(text.contains(QStringLiteral("①髙橋ｶﾀｶﾅ")));
    EXPECT_TRUE(text.contains(QStringLiteral("佐藤花子")) || text.contains(QStringLiteral("鈴木一郎")) ||
                text.contains(QStringLiteral("田中ゆき")));
}

TEST_F(SimTest, BrokenConnectionsFailTheExchange)
{
    m_sim->setFault(QStringLiteral("close"));
    // The close mode makes the exchange itself fail rather than return a status.
    EXPECT_FALSE(m_sim->get(QStringLiteral("/show.asp"), kUser, kPass).ok);
    m_sim->reset();

    // A stalled answer holds its connection until reset, and other
    // connections are still served meanwhile.
    m_sim->setFault(QStringLiteral("stall"), QStringLiteral("/show.asp"));
    // Only the process pointer is copied into the lambda. The 60-second timeout on the stalled GET
    // means that, within this test, only reset can end it.
    SimProcess *sim = m_sim;
    auto stalled = std::async(std::launch::async, [sim] {
        return sim->get(QStringLiteral("/show.asp"), kUser, kPass, 60000);
    });
    // After 700 ms the stalled call is still pending, yet a second request is answered meanwhile.
    EXPECT_EQ(stalled.wait_for(std::chrono::milliseconds(700)), std::future_status::timeout);
    EXPECT_EQ(m_sim->get(QStringLiteral("/friends_msg.asp?cnt=1"), kUser, kPass).status, 200);
    m_sim->reset();
    // reset releases the stalled connection within 10 seconds, and that exchange counts as failed.
    ASSERT_EQ(stalled.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(stalled.get().ok);
}

TEST_F(SimTest, IconsAndSitePagesNeedNoPassword)
{
    // These requests carry no credentials at all, and none of them appears in the request record.
    SimReply icon = m_sim->get(QStringLiteral("/icons/hanako.png"));
    EXPECT_EQ(icon.status, 200);
    EXPECT_TRUE(icon.body.startsWith("\x89PNG"));
    SimReply page = m_sim->get(QStringLiteral("/?hanako"));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(QStringLiteral("佐藤花子")));
    EXPECT_EQ(m_sim->get(QStringLiteral("/")).status, 200);
    EXPECT_TRUE(m_sim->requests().isEmpty());
}

TEST(SimActivity, FriendsPostWhileRunning)
{
    SimProcess sim;
    // The test starts its own process with activity every second and a fixed seed. newest joins
    // the newest ids of both documents, so a new entry in either counts, and value(0) gives an
    // empty string for an empty document.
    ASSERT_TRUE(sim.start({QStringLiteral("--activity-seconds"), QStringLiteral("1"), QStringLiteral("--seed"),
                           QStringLiteral("7")}));
    auto newest = [&] {
        return parse(sim.get(QStringLiteral("/friends_msg.asp?cnt=1"), kUser, kPass).body).ids.value(0) +
               parse(sim.get(QStringLiteral("/direct_msg.asp?cnt=1"), kUser, kPass).body).ids.value(0);
    };
    QString before = newest();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The loop polls every 200 ms and gives up after 20 seconds, so the check below fails instead
    // of hanging.
    while (newest() == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_NE(newest(), before);
    EXPECT_TRUE(sim.stop());
}

} // namespace
