// Beside the status texts, which stay as they are, the status bar's second
// field and the tray tip say why a request failed; the next success clears it.
#include "httpclient.h"
#include "proxyprocess.h"
#include "test_simwindow_fixture.h"
#include "widgetlookup.h"

#include <QLabel>

namespace {

class FailureCauseWindowTest : public SimWindowTest {
protected:
    // The status bar's second field, which shows the failure cause.
    QString cause(const MainWindow &form) const { return widget<QLabel>(form, "statusCause")->text(); }

    void refreshAndWait(MainWindow &form)
    {
        // Counting timeline requests before the refresh lets the wait below see that this refresh
        // actually reached the service.
        const int before = countRequests(QStringLiteral("/friends_msg.asp?cnt=40"));
        trigger(form, "refreshAction");
        ASSERT_TRUE(QTest::qWaitFor([&] { return countRequests(QStringLiteral("/friends_msg.asp?cnt=40")) > before; }, 10000));
        settleFetches();
    }
};

TEST_F(FailureCauseWindowTest, EachFaultShowsItsCauseUntilTheNextSuccess)
{
    // Only stallSeconds differs from the default limits. The limits are set statically, so the
    // last line of the test puts default-constructed limits back for the tests that follow.
    HttpLimits limits;
    limits.stallSeconds = 1;
    HttpClient::setLimits(limits);
    MainWindow &form = startSimForm();
    EXPECT_TRUE(cause(form).isEmpty());
    // With no failure the tray tip is only the version text.
    EXPECT_EQ(tray.tip, QStringLiteral("Wrenlet Ver0.61"));

    const struct {
        const char *fault;
        const char *status;
        const char *cause;
    } rows[] = {
        {"401", "フレンド・タイムライン取得エラー", "認証エラー：ユーザ名かパスワードが違います (401)"},
        {"500", "フレンド・タイムライン取得エラー", "サーバエラー：HTTP 500"},
        {"close", "フレンド・タイムライン取得エラー", "通信エラー"},
        {"stall", "フレンド・タイムライン取得エラー", "応答がありません（タイムアウト）"},
        {"huge", "フレンド・タイムライン取得エラー", "応答が大きすぎます（16MiB超）"},
        {"notxml", "フレンド・タイムラインXMLパースエラー", "Timelogの応答ではありません（XMLを読めません）"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        m_sim->reset();
        ASSERT_TRUE(m_sim->setFault(QString::fromLatin1(row.fault), QStringLiteral("/friends_msg.asp")));
        refreshAndWait(form);
        // The previous cause stays until this request ends.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cause(form) == QString::fromUtf8(row.cause); }, 10000));
        EXPECT_EQ(form.statusText(), QString::fromUtf8(row.status));
        EXPECT_EQ(cause(form), QString::fromUtf8(row.cause));
        // After a failure the tip is the version text, a line break and then further text.
        EXPECT_TRUE(tray.tip.startsWith(QStringLiteral("Wrenlet Ver0.61\n")));
    }

    // A reset with no fault set makes the next refresh succeed, which clears the cause and returns
    // the tip to the version text alone.
    m_sim->reset();
    refreshAndWait(form);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cause(form).isEmpty(); }, 10000));
    EXPECT_EQ(tray.tip, QStringLiteral("Wrenlet Ver0.61"));
    HttpClient::setLimits({});
}

TEST_F(FailureCauseWindowTest, ARefusedConnectionNamesHostAndPort)
{
    // The window is pointed at a port from ProxyProcess::freePort, where the test expects the
    // connection to be refused.
    const int port = ProxyProcess::freePort();
    MainWindow &form = startForm("[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n[Service]\r\nApiBaseUrl=http://127.0.0.1:"
                                 + QByteArray::number(port) + "\r\n");
    // The window's own first fetch fails on the refused port, so no refresh needs to be triggered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cause(form).isEmpty(); }, 10000));
    EXPECT_EQ(cause(form), QStringLiteral("接続できません：127.0.0.1:%1").arg(port));
}

} // namespace
