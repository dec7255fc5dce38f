// The account and proxy values a request needs.
#pragma once

#include <QString>
#include <QtGlobal>

// Copied when a request is started, so that a worker never sees a
// half-changed set.
struct ServiceAccount {
    QString username;
    QString password;
    bool useProxy = false;
    QString proxyServer;
    qint32 proxyPort = 8080;
    QString proxyUser;
    QString proxyPass;
    QString apiBaseUrl;   // "http://host[:port]", no trailing slash
};
