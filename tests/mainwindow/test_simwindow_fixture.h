// Main-window tests against the local service: one timelog-sim per test
// suite, its records and faults reset before each test, and the window's
// status texts recorded in order (a handler often puts several in a row).
#pragma once

#include "SimProcess.h"
#include "test_mainwindow_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

class SimWindowTest : public MainWindowTest {
protected:
    static void SetUpTestSuite()
    {
        Sim = new TSimProcess;
        SimStarted = Sim->Start();
    }

    static void TearDownTestSuite()
    {
        delete Sim;
        Sim = nullptr;
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(SimStarted);
        Sim->Reset();
    }

    void TearDown() override
    {
        Statuses.clear();
        MainWindowTest::TearDown();
    }

    static QByteArray SimIni()
    {
        const QByteArray base = Sim->BaseUrl().toLatin1();
        return "[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n"
               "[Service]\r\nApiBaseUrl=" + base + "\r\nSiteBaseUrl=" + base + "/\r\n";
    }

    // A started window on the service, its start-up fetches over.
    TFormMain &StartSimForm()
    {
        TFormMain &form = StartForm(SimIni());
        QObject::connect(&form, &TFormMain::StatusTextChanged, &form,
                         [this](const QString &text) { Statuses << text; });
        SettleFetches();
        Statuses.clear();
        return form;
    }

    // Waits until no request has reached the service for a while, so that
    // fetches started earlier cannot end in the middle of what follows.
    static void SettleFetches(int quietMs = 400)
    {
        qsizetype seen = -1;
        for (int round = 0; round < 50; ++round) {
            const qsizetype now = Sim->Requests().size();
            if (now == seen)
                break;
            seen = now;
            QTest::qWait(quietMs);
        }
    }

    // The request lines the service received ("GET /show.asp HTTP/1.1" ...).
    static QStringList RequestLines()
    {
        QStringList lines;
        for (const QJsonValue &request : Sim->Requests())
            lines << request.toObject().value(QStringLiteral("line")).toString();
        return lines;
    }

    static int CountRequests(const QString &path)
    {
        int count = 0;
        for (const QString &line : RequestLines())
            count += line.section(QLatin1Char(' '), 1, 1) == path;
        return count;
    }

    // The bodies of the posts as sent, byte for byte.
    static QList<QByteArray> PostBodies()
    {
        QList<QByteArray> bodies;
        for (const QJsonValue &value : Sim->Requests()) {
            const QJsonObject request = value.toObject();
            if (request.value(QStringLiteral("line")).toString().startsWith(QLatin1String("POST /new.asp")))
                bodies << QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
        }
        return bodies;
    }

    bool SawStatus(const QString &text) const { return Statuses.contains(text); }

    static inline TSimProcess *Sim = nullptr;
    static inline bool SimStarted = false;
    QStringList Statuses;
};
