// Pictures of the dialog's pages for a person to look at (docs/prefs-*.png).
// Runs only when WRENLET_SCREENSHOT_DIR names a folder; best under Xvfb.
#include "prefstestutil.h"
#include "colorbutton.h"
#include "preferencesdialog.h"
#include "widgetlookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

TEST(PrefsScreenshots, EachPage)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set WRENLET_SCREENSHOT_DIR to take the pictures";
    // mkpath also succeeds when the folder already exists, so repeated runs overwrite the same
    // picture files.
    ASSERT_TRUE(QDir().mkpath(folder));

    PreferencesDialog form;
    // Every field is filled before the dialog is shown so that each page is captured with sample
    // content instead of empty controls.
    widget<QLineEdit>(form, "usernameEdit")->setText(QStringLiteral("taro"));
    widget<QLineEdit>(form, "passwordEdit")->setText(QStringLiteral("secret"));
    widget<QCheckBox>(form, "balloonCheck")->setChecked(true);
    widget<QCheckBox>(form, "visibleIconCheck")->setChecked(true);
    widget<QCheckBox>(form, "wrenSignCheck")->setChecked(true);
    widget<QCheckBox>(form, "minimizeInTrayCheck")->setChecked(true);
    widget<QCheckBox>(form, "minimizeOnCloseCheck")->setChecked(true);
    widget<QComboBox>(form, "doubleClickCombo")->setCurrentIndex(1);
    widget<ColorButton>(form, "statusColorButton")->setSelectionColor(0x00E8FFE8);
    widget<ColorButton>(form, "replyColorButton")->setSelectionColor(0x00FEF4E9);
    widget<ColorButton>(form, "replyToColorButton")->setSelectionColor(0x00C5EDFC);
    widget<QLineEdit>(form, "proxyServerEdit")->setText(QStringLiteral("proxy.example.jp"));
    widget<QLineEdit>(form, "proxyPortEdit")->setText(QStringLiteral("8080"));
    widget<QListWidget>(form, "ngWordList")->addItems({QStringLiteral("広告"), QStringLiteral("スパム")});
    widget<QLineEdit>(form, "ngWordEdit")->setText(QStringLiteral("宣伝"));
    form.show();
    // A grab taken before the window is exposed could catch an unpainted surface, so this wait is
    // asserted rather than merely attempted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const char *names[] = {"timelog", "behaviour", "display", "network", "ngword"};
    // Each tab index picks its file name from names by position, so the order of names must follow
    // the tab order: index 0 is saved as prefs-timelog.png and index 4 as prefs-ngword.png.
    for (int page = 0; page < widget<QTabWidget>(form, "pages")->count(); ++page) {
        widget<QTabWidget>(form, "pages")->setCurrentIndex(page);
        // The short wait lets the newly chosen page lay itself out and paint before it is grabbed.
        QTest::qWait(100);
        EXPECT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("prefs-%1.png").arg(names[page]))));
    }

    // Index 2 is the page saved as prefs-display.png; clicking its colour button opens the popup,
    // which is grabbed by itself and then closed before the network page is used.
    widget<QTabWidget>(form, "pages")->setCurrentIndex(2);
    widget<ColorButton>(form, "statusColorButton")->click();
    QTest::qWait(100);
    ASSERT_NE(widget<ColorButton>(form, "statusColorButton")->popup(), nullptr);
    EXPECT_TRUE(widget<ColorButton>(form, "statusColorButton")->popup()->grab().save(
        QDir(folder).filePath(QStringLiteral("prefs-colorpopup.png"))));
    widget<ColorButton>(form, "statusColorButton")->popup()->close();

    // Index 3 is the page saved as prefs-network.png; with the proxy turned on, a port containing
    // a letter is expected to make the OK click raise a message box.
    widget<QTabWidget>(form, "pages")->setCurrentIndex(3);
    widget<QCheckBox>(form, "useProxyCheck")->setChecked(true);
    widget<QLineEdit>(form, "proxyPortEdit")->setText(QStringLiteral("80a"));
    // The handler is registered before the OK click so that it is already waiting when the modal
    // box appears during that click; it grabs the box and then accepts it, which lets the click
    // return.
    onModal<QMessageBox>([folder](QMessageBox *box) {
        QTest::qWait(100);
        EXPECT_TRUE(box->grab().save(QDir(folder).filePath(QStringLiteral("prefs-porterror.png"))));
        box->accept();
    });
    widget<QPushButton>(form, "okButton")->click();
}
