// Pictures of the dialog's pages for a person to look at (docs/prefs-*.png).
// Runs only when WRENLET_SCREENSHOT_DIR names a folder; best under Xvfb.
#include "prefstestutil.h"
#include "colorbutton.h"
#include "preferencesdialog.h"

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
    ASSERT_TRUE(QDir().mkpath(folder));

    PreferencesDialog form;
    form.m_usernameEdit->setText(QStringLiteral("taro"));
    form.m_passwordEdit->setText(QStringLiteral("secret"));
    form.m_balloonCheck->setChecked(true);
    form.m_visibleIconCheck->setChecked(true);
    form.m_wrenSignCheck->setChecked(true);
    form.m_minimizeInTrayCheck->setChecked(true);
    form.m_minimizeOnCloseCheck->setChecked(true);
    form.m_doubleClickCombo->setCurrentIndex(1);
    form.m_statusColorButton->setSelectionColor(0x00E8FFE8);
    form.m_replyColorButton->setSelectionColor(0x00FEF4E9);
    form.m_replyToColorButton->setSelectionColor(0x00C5EDFC);
    form.m_proxyServerEdit->setText(QStringLiteral("proxy.example.jp"));
    form.m_proxyPortEdit->setText(QStringLiteral("8080"));
    form.m_ngWordList->addItems({QStringLiteral("広告"), QStringLiteral("スパム")});
    form.m_ngWordEdit->setText(QStringLiteral("宣伝"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const char *names[] = {"timelog", "behaviour", "display", "network", "ngword"};
    for (int page = 0; page < form.m_pages->count(); ++page) {
        form.m_pages->setCurrentIndex(page);
        QTest::qWait(100);
        EXPECT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("prefs-%1.png").arg(names[page]))));
    }

    form.m_pages->setCurrentIndex(2);
    form.m_statusColorButton->click();
    QTest::qWait(100);
    ASSERT_NE(form.m_statusColorButton->popup(), nullptr);
    EXPECT_TRUE(form.m_statusColorButton->popup()->grab().save(
        QDir(folder).filePath(QStringLiteral("prefs-colorpopup.png"))));
    form.m_statusColorButton->popup()->close();

    form.m_pages->setCurrentIndex(3);
    form.m_useProxyCheck->setChecked(true);
    form.m_proxyPortEdit->setText(QStringLiteral("80a"));
    onModal<QMessageBox>([folder](QMessageBox *box) {
        QTest::qWait(100);
        EXPECT_TRUE(box->grab().save(QDir(folder).filePath(QStringLiteral("prefs-porterror.png"))));
        box->accept();
    });
    form.m_okButton->click();
}
