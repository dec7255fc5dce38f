// Main-window tests against the local service: one timelog-sim per test
// suite, its records and faults reset before each test, and the window's
// status texts recorded in order (a handler often puts several in a row).
#pragma once

#include "simprocess.h"
#include "test_mainwindow_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

class SimWindowTest : public MainWindowTest {
protected:
    static void SetUpTestSuite()
    {
        m_sim = new SimProcess;
        simStarted = m_sim->start();
    }

    static void TearDownTestSuite()
    {
        delete m_sim;
        m_sim = nullptr;
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(simStarted);
        m_sim->reset();
    }

    void TearDown() override
    {
        statuses.clear();
        MainWindowTest::TearDown();
    }

    static QByteArray simIni()
    {
        const QByteArray base = m_sim->baseUrl().toLatin1();
        return "[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n"
               "[Service]\r\nApiBaseUrl=" + base + "\r\nSiteBaseUrl=" + base + "/\r\n";
    }

    // A started window on the service, its start-up fetches over.
    MainWindow &startSimForm()
    {
        MainWindow &form = startForm(simIni());
        QObject::connect(&form, &MainWindow::statusTextChanged, &form,
                         [this](const QString &text) { statuses << text; });
        settleFetches();
        statuses.clear();
        return form;
    }

    // Waits until no request has reached the service for a while, so that
    // fetches started earlier cannot end in the middle of what follows.
    static void settleFetches(int quietMs = 400)
    {
        qsizetype seen = -1;
        for (int round = 0; round < 50; ++round) {
            const qsizetype now = m_sim->requests().size();
            if (now == seen)
                break;
            seen = now;
            QTest::qWait(quietMs);
        }
    }

    // The request lines the service received ("GET /show.asp HTTP/1.1" ...).
    static QStringList requestLines()
    {
        QStringList lines;
        for (const QJsonValue &request : m_sim->requests())
            lines << request.toObject().value(QStringLiteral("line")).toString();
        return lines;
    }

    static int countRequests(const QString &path)
    {
        int count = 0;
        for (const QString &line : requestLines())
            count += line.section(QLatin1Char(' '), 1, 1) == path;
        return count;
    }

    // The bodies of the posts as sent, byte for byte.
    static QList<QByteArray> postBodies()
    {
        QList<QByteArray> bodies;
        for (const QJsonValue &value : m_sim->requests()) {
            const QJsonObject request = value.toObject();
            if (request.value(QStringLiteral("line")).toString().startsWith(QLatin1String("POST /new.asp")))
                bodies << QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
        }
        return bodies;
    }

    bool sawStatus(const QString &text) const { return statuses.contains(text); }

    static inline SimProcess *m_sim = nullptr;
    static inline bool simStarted = false;
    QStringList statuses;
};
