// The modeless find dialog: its controls, the find-next signal, and its
// choices kept between shows.
#include "finddialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Looks a child up by its object name. EXPECT_NE is used rather than ASSERT_NE because gtest's
// ASSERT macros only work in functions that return void. Streaming the name makes the failure say
// which control was missing.
template <class T>
T *child(const FindDialog &dialog, const char *name)
{
    T *child = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

} // namespace

// Checks a freshly built dialog before it is ever shown. The single check box counted at the end
// is what shows that there is no whole-word option.
TEST(FindDialog, StartsDownwardWithoutMatchCaseAndNoWholeWord)
{
    FindDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("findDialog"));
    EXPECT_FALSE(dialog.isModal());
    EXPECT_TRUE(dialog.searchDown());
    EXPECT_FALSE(dialog.matchCase());
    EXPECT_TRUE(dialog.findText().isEmpty());
    EXPECT_EQ(child<QRadioButton>(dialog, "upRadio")->text(), QStringLiteral("上へ"));
    EXPECT_EQ(child<QRadioButton>(dialog, "downRadio")->text(), QStringLiteral("下へ"));
    EXPECT_EQ(child<QCheckBox>(dialog, "matchCaseCheck")->text(), QStringLiteral("大文字と小文字を区別する"));
    auto *findNext = child<QPushButton>(dialog, "findNextButton");
    EXPECT_EQ(findNext->text(), QStringLiteral("次を検索"));
    EXPECT_TRUE(findNext->isDefault());
    EXPECT_EQ(child<QPushButton>(dialog, "cancelButton")->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(dialog.findChildren<QCheckBox *>().size(), 1);   // match case only
}

TEST(FindDialog, FindNextAndEnterEmitFindWithTheChoices)
{
    FindDialog dialog;
    dialog.showFind();
    // Waits until the window is really exposed, so that the clicks and keys below reach a dialog
    // that is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy find(&dialog, &FindDialog::find);
    auto *findNext = child<QPushButton>(dialog, "findNextButton");
    auto *edit = child<QLineEdit>(dialog, "findTextEdit");

    EXPECT_FALSE(findNext->isEnabled());   // nothing to look for yet
    // Typing the text is what lets the button work. The three emissions counted below come from
    // two clicks plus Return in the edit, which reaches the button the first test found marked as
    // default.
    QTest::keyClicks(edit, QStringLiteral("Wren"));
    child<QRadioButton>(dialog, "upRadio")->click();
    child<QCheckBox>(dialog, "matchCaseCheck")->click();
    QTest::mouseClick(findNext, Qt::LeftButton);
    QTest::mouseClick(findNext, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(find.count(), 3);
    EXPECT_EQ(dialog.findText(), QStringLiteral("Wren"));
    EXPECT_FALSE(dialog.searchDown());
    EXPECT_TRUE(dialog.matchCase());
    EXPECT_TRUE(dialog.isVisible());   // modeless: it stays open
}

TEST(FindDialog, CancelClosesAndTheChoicesStay)
{
    FindDialog dialog;
    dialog.showFind();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The text is inserted rather than typed. Cancel must only hide the dialog, so the second
    // showFind finds the text and the Up choice as they were left.
    child<QLineEdit>(dialog, "findTextEdit")->insert(QStringLiteral("日本"));
    child<QRadioButton>(dialog, "upRadio")->click();
    QTest::mouseClick(child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    dialog.showFind();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.findText(), QStringLiteral("日本"));
    EXPECT_FALSE(dialog.searchDown());
    // Shown again with the text selected, ready to be typed over.
    EXPECT_EQ(child<QLineEdit>(dialog, "findTextEdit")->selectedText(), QStringLiteral("日本"));
}
