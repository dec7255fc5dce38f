// The user's tags fetched from the local service into the chooser and added
// to the input line, and the find dialog walking the active page's list.
#include "test_simwindow_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

class TagsWindowTest : public SimWindowTest {
protected:
    // Ctrl+G, then the fetch's outcome; returns the status it ended with.
    QString FetchTags(TFormMain &form)
    {
        Statuses.clear();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QTest::keySequence(target, QKeySequence(QStringLiteral("Ctrl+G")));
        WAIT_TRUE(Statuses.size() >= 2);
        return Statuses.value(1);
    }

    static QStringList Items(const QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
};

TEST_F(TagsWindowTest, TagsArriveFirstChosenAndAreAddedOnce)
{
    TFormMain &form = StartSimForm();
    const QStringList tags = {QStringLiteral("日記"), QStringLiteral("仕事"), QStringLiteral("Wrenlet")};
    EXPECT_EQ(FetchTags(form), QStringLiteral("ユーザ情報取得終了"));
    EXPECT_EQ(Items(form.ComboBoxTag), tags);
    EXPECT_EQ(form.ComboBoxTag->currentIndex(), 0);

    // Every fetch chooses the first tag again.
    form.ComboBoxTag->setCurrentIndex(1);
    EXPECT_EQ(FetchTags(form), QStringLiteral("ユーザ情報取得終了"));
    EXPECT_EQ(form.ComboBoxTag->currentText(), QStringLiteral("日記"));

    form.EditStatus->setText(QStringLiteral("abc"));
    form.EditStatus->setCursorPosition(1);
    QTest::mouseClick(form.ButtonAddTag, Qt::LeftButton);
    QTest::mouseClick(form.ButtonAddTag, Qt::LeftButton);
    EXPECT_EQ(form.EditStatus->text(), QStringLiteral("abc[日記]"));
    EXPECT_EQ(form.EditStatus->cursorPosition(), 1);
    EXPECT_TRUE(form.ButtonAddTag->hasFocus());

    // Without tags "タグ追加" does nothing.
    form.SetTagList(QString());
    EXPECT_EQ(form.ComboBoxTag->count(), 0);
    QTest::mouseClick(form.ButtonAddTag, Qt::LeftButton);
    EXPECT_EQ(form.EditStatus->text(), QStringLiteral("abc[日記]"));
}

TEST_F(TagsWindowTest, AFailedFetchKeepsTheTags)
{
    TFormMain &form = StartSimForm();
    ASSERT_EQ(FetchTags(form), QStringLiteral("ユーザ情報取得終了"));
    form.ComboBoxTag->setCurrentIndex(2);
    const struct {
        const char *Fault;
        const char *Status;
    } cases[] = {
        {"500", "ユーザ情報取得エラー"},
        {"notxml", "ユーザ情報XMLパースエラー"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Fault);
        ASSERT_TRUE(Sim->SetFault(QString::fromLatin1(c.Fault), QStringLiteral("/show.asp")));
        EXPECT_EQ(FetchTags(form), QString::fromUtf8(c.Status));
        EXPECT_EQ(form.ComboBoxTag->count(), 3);
        EXPECT_EQ(form.ComboBoxTag->currentText(), QStringLiteral("Wrenlet"));
    }
}

// ---------------------------------------------------------------------------
// Search: lists filled through the window's own models, no service needed.

class SearchWindowTest : public MainWindowTest {
protected:
    struct TRow {
        QString Author;
        QString Text;
    };

    // Rows in the order given (newest first).
    static void FillFriends(TFormMain &form, const QList<TRow> &rows)
    {
        TFriends batch;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            TFriendItem item;
            item.Id = QString::number(i + 1);
            item.AuthorId = QStringLiteral("user%1").arg(i);
            item.AuthorName = rows[i].Author;
            item.Memo = rows[i].Text;
            item.Modified = 45000.0 - double(i) / 1440;
            batch.Add(item);
        }
        form.FFriendsModel->Merge(batch, TMergeSettings(), TMergeContext());
    }

    static void FillMessages(TFormMain &form, const QList<TRow> &rows)
    {
        TMessages batch;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            TMessageItem item;
            item.Id = QString::number(i + 1);
            item.AuthorId = QStringLiteral("user%1").arg(i);
            item.AuthorName = rows[i].Author;
            item.Memo = rows[i].Text;
            item.Modified = 45000.0 - double(i) / 1440;
            batch.Add(item);
        }
        form.FMessagesModel->Merge(batch, TMergeSettings(), TMergeContext());
    }

    // The dialog's controls, set as the user would, then "次を検索".
    static void FindNext(TFormMain &form, const QString &text, bool down, bool matchCase)
    {
        TFindDialog *dialog = form.FindDialogMain;
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>(QStringLiteral("EditFindText"))->setText(text);
        dialog->findChild<QRadioButton *>(down ? QStringLiteral("RadioButtonDown") : QStringLiteral("RadioButtonUp"))
            ->setChecked(true);
        dialog->findChild<QCheckBox *>(QStringLiteral("CheckBoxMatchCase"))->setChecked(matchCase);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonFindNext")), Qt::LeftButton);
    }
};

TEST_F(SearchWindowTest, FindWalksTheSelectedListAndStopsAtItsEnds)
{
    TFormMain &form = StartForm();
    FillFriends(form, {{QStringLiteral("Alice"), QStringLiteral("Good morning")},
                       {QStringLiteral("佐藤花子"), QStringLiteral("カフェに行きます")},
                       {QStringLiteral("Bob"), QStringLiteral("good night")},
                       {QStringLiteral("鈴木一郎"), QStringLiteral("野球の試合")},
                       {QStringLiteral("Carol"), QStringLiteral("see you")}});
    ASSERT_EQ(form.FFriendsModel->Count(), 5);

    // No selected row: no dialog.
    form.ActionFindExecute();
    EXPECT_TRUE(form.FindDialogMain == nullptr || !form.FindDialogMain->isVisible());
    form.ListViewFriends->SelectRow(0);
    form.ActionFindExecute();
    ASSERT_NE(form.FindDialogMain, nullptr);
    EXPECT_TRUE(form.FindDialogMain->isVisible());
    EXPECT_FALSE(form.FindDialogMain->isModal());

    struct TCase {
        const char *What;
        int Selected;
        const char *Text;
        bool Down;
        bool MatchCase;
        int Expected;  // the selected row afterwards
    };
    const TCase cases[] = {
        {"down from the second-to-last row finds the last", 3, "CAROL", true, false, 4},
        {"up from row 1 finds row 0", 1, "alice", false, false, 0},
        {"last row, down: nothing", 4, "Alice", true, false, 4},
        {"row 0, up: nothing", 0, "Carol", false, false, 0},
        {"match case passes over other cases", 0, "good", true, true, 2},
        {"match case finds nothing", 1, "good", false, true, 1},
        {"name end and text start together", 0, "子カフェ", true, false, 1},
        {"Japanese text", 0, "野球", true, false, 3},
        {"no match, no wrap-around", 2, "morning", true, false, 2},
        {"empty text never matches", 0, "", true, false, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        form.ListViewFriends->SelectRow(c.Selected);
        QSignalSpy selectItem(form.ListViewFriends, &TMainListView::SelectItem);
        FindNext(form, QString::fromUtf8(c.Text), c.Down, c.MatchCase);
        EXPECT_EQ(form.ListViewFriends->SelectedRow(), c.Expected);
        // A found row runs the selection handler; nothing found, nothing runs.
        const bool found = c.Expected != c.Selected;
        if (found)
            EXPECT_TRUE(selectItem.contains(QVariantList{c.Expected, true}));
        else
            EXPECT_EQ(selectItem.count(), 0);
    }
}

TEST_F(SearchWindowTest, TheFoundRowIsScrolledIntoView)
{
    TFormMain &form = StartForm();
    QList<TRow> rows;
    for (int i = 0; i < 200; ++i)
        rows.append({QStringLiteral("author%1").arg(i), i == 150 ? QStringLiteral("needle") : QStringLiteral("hay")});
    FillMessages(form, rows);
    form.MenuMoveMessageClick();
    ASSERT_EQ(form.ListViewMessage->SelectedRow(), 0);
    form.ActionFindExecute();
    FindNext(form, QStringLiteral("NEEDLE"), true, false);
    ASSERT_EQ(form.ListViewMessage->SelectedRow(), 150);
    const QRect rect = form.ListViewMessage->visualRect(form.FMessagesModel->index(150, 0));
    EXPECT_TRUE(form.ListViewMessage->viewport()->rect().intersects(rect));
}

TEST_F(SearchWindowTest, APageSwitchWhileTheDialogIsOpenSearchesTheOtherList)
{
    TFormMain &form = StartForm();
    FillFriends(form, {{QStringLiteral("Alice"), QStringLiteral("tea")},
                       {QStringLiteral("Bob"), QStringLiteral("tea")}});
    FillMessages(form, {{QStringLiteral("Carol"), QStringLiteral("tea")},
                        {QStringLiteral("Dave"), QStringLiteral("coffee")},
                        {QStringLiteral("Erin"), QStringLiteral("tea")}});
    form.MenuMoveTimelineClick();
    ASSERT_EQ(form.ListViewFriends->SelectedRow(), 0);
    form.ActionFindExecute();
    FindNext(form, QStringLiteral("tea"), true, false);
    EXPECT_EQ(form.ListViewFriends->SelectedRow(), 1);

    form.MenuMoveMessageClick();
    ASSERT_TRUE(form.FindDialogMain->isVisible());
    FindNext(form, QStringLiteral("tea"), true, false);
    EXPECT_EQ(form.ListViewMessage->SelectedRow(), 2);
    EXPECT_EQ(form.ListViewFriends->SelectedRow(), 1);
}
