// Pictures of the dialog's pages for a person to look at (docs/prefs-*.png).
// Runs only when WRENLET_SCREENSHOT_DIR names a folder; best under Xvfb.
#include "PrefsTestUtil.h"
#include "UnitColorPickerButton.h"
#include "UnitPrefs.h"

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

    TFormPrefs form;
    form.EditUsername->setText(QStringLiteral("taro"));
    form.EditPassword->setText(QStringLiteral("secret"));
    form.CheckBoxBalloon->setChecked(true);
    form.CheckBoxVisibleIcon->setChecked(true);
    form.CheckBoxWrenSign->setChecked(true);
    form.CheckBoxMinimize->setChecked(true);
    form.CheckBoxClose->setChecked(true);
    form.ComboBoxDubbleClick->setCurrentIndex(1);
    form.ColorPickerButtonStatus->SetSelectionColor(0x00E8FFE8);
    form.ColorPickerButtonReply->SetSelectionColor(0x00FEF4E9);
    form.ColorPickerButtonReplyTo->SetSelectionColor(0x00C5EDFC);
    form.EditProxy->setText(QStringLiteral("proxy.example.jp"));
    form.EditPort->setText(QStringLiteral("8080"));
    form.ListBoxNGWord->addItems({QStringLiteral("広告"), QStringLiteral("スパム")});
    form.EditNGWord->setText(QStringLiteral("宣伝"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const char *names[] = {"timelog", "behaviour", "display", "network", "ngword"};
    for (int page = 0; page < form.PageControlPrefs->count(); ++page) {
        form.PageControlPrefs->setCurrentIndex(page);
        QTest::qWait(100);
        EXPECT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("prefs-%1.png").arg(names[page]))));
    }

    form.PageControlPrefs->setCurrentIndex(2);
    form.ColorPickerButtonStatus->click();
    QTest::qWait(100);
    ASSERT_NE(form.ColorPickerButtonStatus->Popup(), nullptr);
    EXPECT_TRUE(form.ColorPickerButtonStatus->Popup()->grab().save(
        QDir(folder).filePath(QStringLiteral("prefs-colorpopup.png"))));
    form.ColorPickerButtonStatus->Popup()->close();

    form.PageControlPrefs->setCurrentIndex(3);
    form.CheckBoxUseProxy->setChecked(true);
    form.EditPort->setText(QStringLiteral("80a"));
    OnModal<QMessageBox>([folder](QMessageBox *box) {
        QTest::qWait(100);
        EXPECT_TRUE(box->grab().save(QDir(folder).filePath(QStringLiteral("prefs-porterror.png"))));
        box->accept();
    });
    form.ButtonOK->click();
}
