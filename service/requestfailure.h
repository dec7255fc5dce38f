// Why an exchange with the service failed, in a form the window can show.
// The status texts stay as they are; this is the cause shown beside them.
#pragma once

#include <QString>

enum class FailureKind {
    None,
    AuthenticationRefused,       // 401
    ProxyAuthenticationRefused,  // 407
    HttpStatus,                  // any other status outside 2xx
    CannotConnect,               // refused, unreachable or unknown host
    NoAnswer,                    // connect or stall time-out
    AnswerTooLarge,              // over the body limit
    NotServiceDocument,          // an answer, but not the service's XML
    Other,                       // reset connections and the like
};

struct RequestFailure {
    FailureKind kind = FailureKind::None;
    long httpStatus = 0;
    QString host;  // where the connection went: the proxy when one is used
    int port = 0;
    // Some proxies (tinyproxy among them) refuse their own credentials with
    // 401 rather than 407, so a 401 through a proxy may be the proxy's.
    bool viaProxy = false;

    bool operator==(const RequestFailure &) const = default;
};

// The kind of a finished exchange from libcurl's result code, the HTTP status
// and whether the body went over the limit. A success is FailureKind::None.
FailureKind classifyFailure(int curlCode, long httpStatus, bool tooLarge);

// The cause in Japanese for the status bar and the tray tip; empty for None.
QString failureCauseText(const RequestFailure &failure);
