// The cause beside the status texts: each failure of an exchange maps to one
// Japanese text.
#include "requestfailure.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

// Each row gives a libcurl result code, the HTTP status and whether the body went over the size
// limit while being read, together with the kind classifyFailure must return. A CURLE_OK transfer
// is judged by its status: any 2xx is no failure, 401 and 407 have kinds of their own, and every
// other status, including an unfollowed 302, is HttpStatus. Connection and name-resolution errors,
// for the host or the proxy, all become CannotConnect.
TEST(RequestFailure, ClassifiesTheEndOfAnExchange)
{
    struct Row {
        const char *label;
        int curlCode;
        long status;
        bool tooLarge;
        FailureKind kind;
    } rows[] = {
        {"success", CURLE_OK, 200, false, FailureKind::None},
        {"any 2xx", CURLE_OK, 204, false, FailureKind::None},
        {"password refused", CURLE_OK, 401, false, FailureKind::AuthenticationRefused},
        {"proxy password refused", CURLE_OK, 407, false, FailureKind::ProxyAuthenticationRefused},
        {"server error", CURLE_OK, 500, false, FailureKind::HttpStatus},
        {"redirect not followed", CURLE_OK, 302, false, FailureKind::HttpStatus},
        {"refused", CURLE_COULDNT_CONNECT, 0, false, FailureKind::CannotConnect},
        {"unknown host", CURLE_COULDNT_RESOLVE_HOST, 0, false, FailureKind::CannotConnect},
        {"unknown proxy", CURLE_COULDNT_RESOLVE_PROXY, 0, false, FailureKind::CannotConnect},
        {"time-out", CURLE_OPERATION_TIMEDOUT, 0, false, FailureKind::NoAnswer},
        {"over the limit while reading", CURLE_WRITE_ERROR, 200, true, FailureKind::AnswerTooLarge},
        {"declared over the limit", CURLE_FILESIZE_EXCEEDED, 200, false, FailureKind::AnswerTooLarge},
        {"closed without an answer", CURLE_GOT_NOTHING, 0, false, FailureKind::Other},
        {"reset", CURLE_RECV_ERROR, 0, false, FailureKind::Other},
    };
    // The label goes into the failure message so the failing row can be identified.
    for (const Row &row : rows)
        EXPECT_EQ(classifyFailure(row.curlCode, row.status, row.tooLarge), row.kind) << row.label;
}

// failureCauseText builds the text from the kind and the other fields. For authentication failures
// the status goes in brackets, for HttpStatus it follows "HTTP", and for CannotConnect the host
// and port are joined with a colon. The last field switches the 401 text to one that also names
// the proxy, and None gives an empty string.
TEST(RequestFailure, EachCauseHasItsText)
{
    struct Row {
        RequestFailure failure;
        const char *text;
    } rows[] = {
        {{FailureKind::None, 0, {}, 0, false}, ""},
        {{FailureKind::AuthenticationRefused, 401, {}, 0, false}, "認証エラー：ユーザ名かパスワードが違います (401)"},
        {{FailureKind::AuthenticationRefused, 401, {}, 0, true},
         "認証エラー：ユーザ名かパスワード、またはPROXYの認証が違います (401)"},
        {{FailureKind::ProxyAuthenticationRefused, 407, {}, 0, false},
         "PROXY認証エラー：PROXYのユーザ名かパスワードが違います (407)"},
        {{FailureKind::HttpStatus, 503, {}, 0, false}, "サーバエラー：HTTP 503"},
        {{FailureKind::CannotConnect, 0, QStringLiteral("proxy.example"), 8080, false}, "接続できません：proxy.example:8080"},
        {{FailureKind::NoAnswer, 0, {}, 0, false}, "応答がありません（タイムアウト）"},
        {{FailureKind::AnswerTooLarge, 200, {}, 0, false}, "応答が大きすぎます（16MiB超）"},
        {{FailureKind::NotServiceDocument, 0, {}, 0, false}, "Timelogの応答ではありません（XMLを読めません）"},
        {{FailureKind::Other, 0, {}, 0, false}, "通信エラー"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(failureCauseText(row.failure), QString::fromUtf8(row.text)) << row.text;
}

} // namespace
