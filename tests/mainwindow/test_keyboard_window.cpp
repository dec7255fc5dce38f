// The keyboard user's start: the focus begins on the timeline, Tab walks the
// window in reading order and leaves the lists, and a line of blanks only
// refreshes instead of posting.
#include "test_simwindow_fixture.h"
#include "widgetlookup.h"

#include <QApplication>
#include <QTextEdit>

namespace {

class KeyboardWindowTest : public SimWindowTest {};

TEST_F(KeyboardWindowTest, FocusStartsOnTheTimelineWithNothingSelectedInTheText)
{
    MainWindow &form = startSimForm();
    EXPECT_EQ(QApplication::focusWidget(), widget<QWidget>(form, "timelineView"));
    // The first row is selected by itself and its links are coloured.
    auto *text = widget<QTextEdit>(form, "entryText");
    ASSERT_FALSE(text->toPlainText().isEmpty());
    EXPECT_FALSE(text->textCursor().hasSelection());
}

TEST_F(KeyboardWindowTest, TabWalksTheWindowInReadingOrder)
{
    MainWindow &form = startSimForm();
    const QStringList forward = {
        QStringLiteral("postEdit"),    QStringLiteral("sendButton"),  QStringLiteral("tagCombo"),
        QStringLiteral("addTagButton"), QStringLiteral("markButtonD"), QStringLiteral("markButtonB"),
        QStringLiteral("markButtonT"), QStringLiteral("markButtonG"), QStringLiteral("markButtonN"),
        QStringLiteral("markButtonP"), QStringLiteral("entryText"),   QStringLiteral("authorName"),
        QStringLiteral("timelineView"),
    };
    widget<QWidget>(form, "timelineView")->setFocus();
    QStringList seen;
    for (int i = 0; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(seen, forward);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("authorName"));

    // On the message page its list takes the timeline's place.
    trigger(form, "goMessagesAction");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("messagesView"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("postEdit"));
}

TEST_F(KeyboardWindowTest, ALineOfBlanksRefreshesAndPostsNothing)
{
    MainWindow &form = startSimForm();
    auto *input = widget<QLineEdit>(form, "postEdit");
    input->setFocus();
    const int fetches = countRequests(QStringLiteral("/friends_msg.asp?cnt=40"));
    // Typed blanks, then a full-width space and a tab pasted in (Tab itself
    // moves the focus).
    QTest::keyClicks(input, QStringLiteral("  "));
    input->insert(QStringLiteral("\u3000\t"));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return countRequests(QStringLiteral("/friends_msg.asp?cnt=40")) > fetches; }, 10000));
    settleFetches();
    EXPECT_TRUE(postBodies().isEmpty());
}

} // namespace
