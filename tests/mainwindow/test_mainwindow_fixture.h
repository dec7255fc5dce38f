// Shared by the main-window tests: a tray host that records what the window
// asks of it, and a window on its own INI and NG-word files in a temporary
// folder.
#pragma once

#include "UnitIniFile.h"
#include "UnitMain.h"
#include "UnitTrayHost.h"

#include <QApplication>
#include <QDialog>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// QtTest's QTRY_* macros report to QtTest, not to GoogleTest; these wait the
// same way and fail the test.
#define WAIT_TRUE(cond) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, 5000)) << #cond
#define WAIT_EQ(actual, expected)                                             \
    do {                                                                      \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000);  \
        EXPECT_EQ(actual, expected);                                          \
    } while (0)

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class TRecordingTrayHost : public ITrayHost {
public:
    bool Available = false;
    int ShowIconCalls = 0;
    int CloseCalls = 0;
    QString Tip;
    std::function<void()> OnClose;

    void ShowIcon() override { ++ShowIconCalls; }
    void SetTip(const QString &tip) override { Tip = CutToAnsiBytes(tip, TipMaxBytes); }
    struct TBalloon {
        TBalloonIconKind Kind;
        QString Title;
        QString Text;
    };
    QList<TBalloon> Balloons;

    void ShowBalloon(TBalloonIconKind kind, const QString &title, const QString &text) override
    {
        Balloons.append({kind, title, text});
    }
    bool IsTrayAvailable() const override { return Available; }
    void CloseProgram() override
    {
        ++CloseCalls;
        if (OnClose)
            OnClose();
    }
};

// Rejects every modal dialog that opens while it lives, remembering the
// object names, so start-up code that opens the preferences never blocks.
class TModalRejecter {
public:
    TModalRejecter()
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                Seen << dialog->objectName();
                dialog->reject();
            }
        });
        FTimer.start();
    }
    QStringList Seen;

private:
    QTimer FTimer;
};

class MainWindowTest : public ::testing::Test {
protected:
    // An account that points at a closed loopback port: fetches that start
    // fail at once without leaving this machine.
    static QByteArray AccountIni()
    {
        return "[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n"
               "[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\nSiteBaseUrl=http://127.0.0.1:1/\r\n";
    }

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
    }

    void TearDown() override
    {
        Form.reset();
    }

    QString IniPath() const { return Dir.filePath(QStringLiteral("wrenlet.ini")); }
    QString NgPath() const { return Dir.filePath(QStringLiteral("wrenlet.ban")); }

    void WriteIni(const QByteArray &bytes) const
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TIniFile ReadIni() const
    {
        TIniFile ini(IniPath());
        EXPECT_TRUE(ini.Load());
        return ini;
    }

    // The window before its start-up, on this test's files.
    TFormMain &NewForm()
    {
        Form = std::make_unique<TFormMain>(&Tray, IniPath(), NgPath());
        Form->SetErrorHandler([this](const QString &text) { Errors << text; });
        return *Form;
    }

    // A started, shown and active window.
    TFormMain &StartForm(const QByteArray &ini = AccountIni())
    {
        WriteIni(ini);
        TFormMain &form = NewForm();
        form.FormCreate();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }

    // Gives a list rows to select, as the timeline models will.
    static QStandardItemModel *GiveRows(TMainListView *list, int rows)
    {
        auto *model = new QStandardItemModel(rows, 2, list);
        for (int row = 0; row < rows; ++row) {
            model->setItem(row, 0, new QStandardItem(QStringLiteral("author%1").arg(row)));
            model->setItem(row, 1, new QStandardItem(QStringLiteral("text %1").arg(row)));
        }
        list->setModel(model);
        return model;
    }

    QTemporaryDir Dir;
    TRecordingTrayHost Tray;
    std::unique_ptr<TFormMain> Form;
    QStringList Errors;
};
