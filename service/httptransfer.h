// What HttpClient hands the HTTP module (httptransfer.cpp) for one exchange:
// the module is found and loaded on the first exchange.
#pragma once

#include "httpclient.h"

struct HttpTransferSpec {
    QByteArray url;
    const QByteArray *postBody = nullptr;   // null: a GET
    bool useProxy = false;
    QByteArray proxyHost;
    long proxyPort = 0;
    QByteArray proxyUser;
    QByteArray proxyPass;
    bool auth = false;
    QByteArray user;
    QByteArray password;
    HttpLimits limits;
    const std::function<bool()> *stopped = nullptr;
    HttpCancel *cancel = nullptr;
};

struct HttpTransferResult {
    long statusCode = 0;
    QString error;
    int curlCode = 0;        // libcurl's result, for the cause shown to the user
    bool tooLarge = false;   // the body went over the limit
};

using HttpPerformFunction = bool (*)(const HttpTransferSpec &, QByteArray &, HttpTransferResult &);
using HttpSocketWaitsFunction = quint64 (*)();
using HttpCleanupFunction = void (*)();

// The module's functions; null until it is loaded (see HttpClient).
struct HttpModule {
    HttpPerformFunction perform = nullptr;
    HttpSocketWaitsFunction socketWaits = nullptr;
    HttpCleanupFunction cleanup = nullptr;
    QString error;
};
// Loads the module on the first call (thread-safe).
const HttpModule &httpModule();
// The module if it has been loaded, else null; never loads it.
const HttpModule *loadedHttpModule();
