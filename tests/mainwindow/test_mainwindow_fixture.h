// Shared by the main-window tests: a tray host that records what the window
// asks of it, and a window on its own INI and NG-word files in a temporary
// folder.
#pragma once

#include "entrylistview.h"
#include "entrytextedit.h"
#include "finddialog.h"
#include "iconloader.h"
#include "inifile.h"
#include "listdelegate.h"
#include "listmodels.h"
#include "mainwindow.h"
#include "postingcontroller.h"
#include "timelinecontroller.h"
#include "trayhostinterface.h"
#include "widgetlookup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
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

class RecordingTrayHost : public TrayHostInterface {
public:
    bool available = false;
    int showIconCalls = 0;
    int closeCalls = 0;
    QString tip;
    std::function<void()> onClose;

    void showIcon() override { ++showIconCalls; }
    void setTip(const QString &text) override { tip = cutToAnsiBytes(text, tipMaxBytes); }
    struct Balloon {
        BalloonIcon kind;
        QString title;
        QString text;
    };
    QList<Balloon> balloons;

    void showBalloon(BalloonIcon kind, const QString &title, const QString &text) override
    {
        balloons.append({kind, title, text});
    }
    bool isTrayAvailable() const override { return available; }
    void closeProgram() override
    {
        ++closeCalls;
        if (onClose)
            onClose();
    }
};

// Rejects every modal dialog that opens while it lives, remembering the
// object names, so start-up code that opens the preferences never blocks.
class ModalRejecter {
public:
    ModalRejecter()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                seen << dialog->objectName();
                dialog->reject();
            }
        });
        m_timer.start();
    }
    QStringList seen;

private:
    QTimer m_timer;
};

class MainWindowTest : public ::testing::Test {
protected:
    // An account that points at a closed loopback port: fetches that start
    // fail at once without leaving this machine.
    static QByteArray accountIni()
    {
        return "[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n"
               "[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\nSiteBaseUrl=http://127.0.0.1:1/\r\n";
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
    }

    void TearDown() override
    {
        m_window.reset();
    }

    QString iniPath() const { return m_dir.filePath(QStringLiteral("wrenlet.ini")); }
    QString ngPath() const { return m_dir.filePath(QStringLiteral("wrenlet.ban")); }

    void writeIni(const QByteArray &bytes) const
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    IniFile readIni() const
    {
        IniFile ini(iniPath());
        EXPECT_TRUE(ini.load());
        return ini;
    }

    // The window before its start-up, on this test's files.
    MainWindow &newForm()
    {
        m_window = std::make_unique<MainWindow>(&tray, iniPath(), ngPath());
        m_window->setErrorHandler([this](const QString &text) { errors << text; });
        return *m_window;
    }

    // A started, shown and active window.
    MainWindow &startForm(const QByteArray &ini = accountIni())
    {
        writeIni(ini);
        MainWindow &form = newForm();
        form.start();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }

    // Gives a list rows to select, as the timeline models will.
    static QStandardItemModel *giveRows(EntryListView *list, int rows)
    {
        auto *model = new QStandardItemModel(rows, 2, list);
        for (int row = 0; row < rows; ++row) {
            model->setItem(row, 0, new QStandardItem(QStringLiteral("author%1").arg(row)));
            model->setItem(row, 1, new QStandardItem(QStringLiteral("text %1").arg(row)));
        }
        list->setModel(model);
        return model;
    }

    QTemporaryDir m_dir;
    RecordingTrayHost tray;
    std::unique_ptr<MainWindow> m_window;
    QStringList errors;
};
