/*
 * Turns the outcome of one libcurl exchange into a FailureKind, and a RequestFailure into the
 * Japanese cause shown to the user. The body limit is checked first, then libcurl's result code,
 * and the HTTP status only for a completed transfer. The text chosen for each kind fills in the
 * status, host and port where that kind needs them.
 */
#include "requestfailure.h"

#include <curl/curl.h>

FailureKind classifyFailure(int curlCode, long httpStatus, bool tooLarge)
{
    // The body limit wins over everything else, so an oversized answer counts as too large even
    // when libcurl reports CURLE_OK and a 200 status.
    if (tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED)
        return FailureKind::AnswerTooLarge;
    switch (curlCode) {
    case CURLE_OK:
        break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return FailureKind::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return FailureKind::NoAnswer;
    default:
        return FailureKind::Other;
    }
    // Any transport error has already returned above, so a status is judged only after a completed
    // transfer: 200 gives None, 404 gives HttpStatus.
    if (httpStatus >= 200 && httpStatus <= 299)
        return FailureKind::None;
    if (httpStatus == 401)
        return FailureKind::AuthenticationRefused;
    if (httpStatus == 407)
        return FailureKind::ProxyAuthenticationRefused;
    return FailureKind::HttpStatus;
}

QString failureCauseText(const RequestFailure &failure)
{
    switch (failure.kind) {
    case FailureKind::None:
        return QString();
    case FailureKind::AuthenticationRefused:
        return failure.viaProxy ? QStringLiteral("認証エラー：ユーザ名かパスワード、またはPROXYの認証が違います (401)")
                                : QStringLiteral("認証エラー：ユーザ名かパスワードが違います (401)");
    case FailureKind::ProxyAuthenticationRefused:
        return QStringLiteral("PROXY認証エラー：PROXYのユーザ名かパスワードが違います (407)");
    case FailureKind::HttpStatus:
        return QStringLiteral("サーバエラー：HTTP %1").arg(failure.httpStatus);
    case FailureKind::CannotConnect:
        return QStringLiteral("接続できません：%1:%2").arg(failure.host).arg(failure.port);
    case FailureKind::NoAnswer:
        return QStringLiteral("応答がありません（タイムアウト）");
    case FailureKind::AnswerTooLarge:
        return QStringLiteral("応答が大きすぎます（16MiB超）");
    case FailureKind::NotServiceDocument:
        return QStringLiteral("Timelogの応答ではありません（XMLを読めません）");
    case FailureKind::Other:
        return QStringLiteral("通信エラー");
    }
    return QString();
}
