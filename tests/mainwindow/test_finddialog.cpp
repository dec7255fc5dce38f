// The modeless find dialog: its controls, the find-next signal, and its
// choices kept between shows.
#include "UnitFindDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <class T>
T *Child(const TFindDialog &dialog, const char *name)
{
    T *child = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

} // namespace

TEST(FindDialog, StartsDownwardWithoutMatchCaseAndNoWholeWord)
{
    TFindDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("FindDialogMain"));
    EXPECT_FALSE(dialog.isModal());
    EXPECT_TRUE(dialog.SearchDown());
    EXPECT_FALSE(dialog.MatchCase());
    EXPECT_TRUE(dialog.FindText().isEmpty());
    EXPECT_EQ(Child<QRadioButton>(dialog, "RadioButtonUp")->text(), QStringLiteral("上へ"));
    EXPECT_EQ(Child<QRadioButton>(dialog, "RadioButtonDown")->text(), QStringLiteral("下へ"));
    EXPECT_EQ(Child<QCheckBox>(dialog, "CheckBoxMatchCase")->text(), QStringLiteral("大文字と小文字を区別する"));
    auto *findNext = Child<QPushButton>(dialog, "ButtonFindNext");
    EXPECT_EQ(findNext->text(), QStringLiteral("次を検索"));
    EXPECT_TRUE(findNext->isDefault());
    EXPECT_EQ(Child<QPushButton>(dialog, "ButtonCancel")->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(dialog.findChildren<QCheckBox *>().size(), 1);   // match case only
}

TEST(FindDialog, FindNextAndEnterEmitFindWithTheChoices)
{
    TFindDialog dialog;
    dialog.ShowFind();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy find(&dialog, &TFindDialog::Find);
    auto *findNext = Child<QPushButton>(dialog, "ButtonFindNext");
    auto *edit = Child<QLineEdit>(dialog, "EditFindText");

    EXPECT_FALSE(findNext->isEnabled());   // nothing to look for yet
    QTest::keyClicks(edit, QStringLiteral("Wren"));
    Child<QRadioButton>(dialog, "RadioButtonUp")->click();
    Child<QCheckBox>(dialog, "CheckBoxMatchCase")->click();
    QTest::mouseClick(findNext, Qt::LeftButton);
    QTest::mouseClick(findNext, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(find.count(), 3);
    EXPECT_EQ(dialog.FindText(), QStringLiteral("Wren"));
    EXPECT_FALSE(dialog.SearchDown());
    EXPECT_TRUE(dialog.MatchCase());
    EXPECT_TRUE(dialog.isVisible());   // modeless: it stays open
}

TEST(FindDialog, CancelClosesAndTheChoicesStay)
{
    TFindDialog dialog;
    dialog.ShowFind();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Child<QLineEdit>(dialog, "EditFindText")->insert(QStringLiteral("日本"));
    Child<QRadioButton>(dialog, "RadioButtonUp")->click();
    QTest::mouseClick(Child<QPushButton>(dialog, "ButtonCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    dialog.ShowFind();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.FindText(), QStringLiteral("日本"));
    EXPECT_FALSE(dialog.SearchDown());
    // Shown again with the text selected, ready to be typed over.
    EXPECT_EQ(Child<QLineEdit>(dialog, "EditFindText")->selectedText(), QStringLiteral("日本"));
}
