// The user's tags fetched from the local service into the chooser and added
// to the input line, and the find dialog walking the active page's list.
#include "widgetlookup.h"
#include "test_simwindow_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// Each test starts from startSimForm, so the statuses list holds only what the window puts after
// its start-up fetches have settled.
class TagsWindowTest : public SimWindowTest {
protected:
    // Ctrl+G, then the fetch's outcome; returns the status it ended with.
    QString fetchTags(MainWindow &form)
    {
        // Cleared first so that index 1 is the second status of this fetch and not one left over
        // from an earlier step.
        statuses.clear();
        // The shortcut goes to whichever widget has focus so that it travels the same route as a
        // key press; the window itself is used when nothing has focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QTest::keySequence(target, QKeySequence(QStringLiteral("Ctrl+G")));
        // The handler puts more than one status for a fetch; the second one recorded is returned
        // as the outcome, and value gives an empty string if it is missing.
        WAIT_TRUE(statuses.size() >= 2);
        return statuses.value(1);
    }

    // Item texts in index order; an empty combo gives an empty list.
    static QStringList items(const QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
};

TEST_F(TagsWindowTest, TagsArriveFirstChosenAndAreAddedOnce)
{
    MainWindow &form = startSimForm();
    // The chooser's expected items, in the order the test requires them after a fetch.
    const QStringList tags = {QStringLiteral("日記"), QStringLiteral("仕事"), QStringLiteral("Wrenlet")};
    EXPECT_EQ(fetchTags(form), QStringLiteral("ユーザ情報取得終了"));
    EXPECT_EQ(items(widget<QComboBox>(form, "tagCombo")), tags);
    EXPECT_EQ(widget<QComboBox>(form, "tagCombo")->currentIndex(), 0);

    // Every fetch chooses the first tag again.
    widget<QComboBox>(form, "tagCombo")->setCurrentIndex(1);
    // Index 1 was chosen just above, so seeing 日記 here shows that the fetch chose index 0 again
    // rather than keeping the user's choice.
    EXPECT_EQ(fetchTags(form), QStringLiteral("ユーザ情報取得終了"));
    EXPECT_EQ(widget<QComboBox>(form, "tagCombo")->currentText(), QStringLiteral("日記"));

    // With "abc" and the caret at 1, the tag still lands at the end ("abc[日記]"), not at the caret,
    // and the caret stays where it was.
    widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("abc"));
    widget<QLineEdit>(form, "postEdit")->setCursorPosition(1);
    QTest::mouseClick(widget<QPushButton>(form, "addTagButton"), Qt::LeftButton);
    // The second click adds nothing, because the line already holds "[日記]".
    QTest::mouseClick(widget<QPushButton>(form, "addTagButton"), Qt::LeftButton);
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QStringLiteral("abc[日記]"));
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->cursorPosition(), 1);
    // Focus stays on the button after the click and does not move to the input line.
    EXPECT_TRUE(widget<QPushButton>(form, "addTagButton")->hasFocus());

    // Without tags "タグ追加" does nothing.
    widget<QComboBox>(form, "tagCombo")->clear();
    // The count is checked first so that the click below is known to run on an empty chooser.
    EXPECT_EQ(widget<QComboBox>(form, "tagCombo")->count(), 0);
    QTest::mouseClick(widget<QPushButton>(form, "addTagButton"), Qt::LeftButton);
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QStringLiteral("abc[日記]"));
}

// A fetch that fails at the HTTP level or at parsing must leave both the items and the chosen one
// as they were.
TEST_F(TagsWindowTest, AFailedFetchKeepsTheTags)
{
    MainWindow &form = startSimForm();
    ASSERT_EQ(fetchTags(form), QStringLiteral("ユーザ情報取得終了"));
    // Choosing the last item makes a kept choice show as "Wrenlet", while a refill would show 日記.
    widget<QComboBox>(form, "tagCombo")->setCurrentIndex(2);
    const struct {
        const char *fault;
        const char *status;
    } cases[] = {
        {"500", "ユーザ情報取得エラー"},
        {"notxml", "ユーザ情報XMLパースエラー"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        // The fault is set only on /show.asp; ASSERT stops the test if the service refuses it,
        // since the status checks would then mean nothing.
        ASSERT_TRUE(m_sim->setFault(QString::fromLatin1(c.fault), QStringLiteral("/show.asp")));
        EXPECT_EQ(fetchTags(form), QString::fromUtf8(c.status));
        EXPECT_EQ(widget<QComboBox>(form, "tagCombo")->count(), 3);
        EXPECT_EQ(widget<QComboBox>(form, "tagCombo")->currentText(), QStringLiteral("Wrenlet"));
    }
}

// ---------------------------------------------------------------------------
// Search: lists filled through the window's own models, no service needed.

class SearchWindowTest : public MainWindowTest {
protected:
    // One list row: the author's display name and the entry's text.
    struct Row {
        QString author;
        QString text;
    };

    // Rows in the order given (newest first).
    static void fillTimeline(MainWindow &form, const QList<Row> &rows)
    {
        // Row i gets id i+1 and author id "user<i>", and its time is one minute earlier per row
        // (1/1440 of a day): row 0 is 45000.0 and row 1 is 45000.0 − 0.000694, so the first row
        // given is the newest.
        TimelineDocument batch;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            TimelineEntry item;
            item.id = QString::number(i + 1);
            item.authorId = QStringLiteral("user%1").arg(i);
            item.authorName = rows[i].author;
            item.memo = rows[i].text;
            item.modified = 45000.0 - double(i) / 1440;
            batch.add(item);
        }
        // The merge uses default settings and an empty context, with no username and no newest
        // time.
        widget<TimelineModel>(form, "timelineModel")->merge(batch, MergeSettings(), MergeContext());
    }

    static void fillMessages(MainWindow &form, const QList<Row> &rows)
    {
        // Same scheme as fillTimeline, filling the direct-message model instead.
        DirectMessageDocument batch;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            DirectMessage item;
            item.id = QString::number(i + 1);
            item.authorId = QStringLiteral("user%1").arg(i);
            item.authorName = rows[i].author;
            item.memo = rows[i].text;
            item.modified = 45000.0 - double(i) / 1440;
            batch.add(item);
        }
        widget<MessagesModel>(form, "messagesModel")->merge(batch, MergeSettings(), MergeContext());
    }

    // The dialog's controls, set as the user would, then "次を検索".
    static void findNext(MainWindow &form, const QString &text, bool down, bool matchCase)
    {
        // The dialog only exists once findAction has opened it; ASSERT_NE returns from this helper
        // rather than touching a null pointer.
        FindDialog *dialog = widget<FindDialog>(form, "findDialog");
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>(QStringLiteral("findTextEdit"))->setText(text);
        dialog->findChild<QRadioButton *>(down ? QStringLiteral("downRadio") : QStringLiteral("upRadio"))
            ->setChecked(true);
        dialog->findChild<QCheckBox *>(QStringLiteral("matchCaseCheck"))->setChecked(matchCase);
        // The click goes to the button, as a user's would, rather than to the dialog's search
        // call.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("findNextButton")), Qt::LeftButton);
    }
};

// The search starts next to the selected row, goes one way and stops at the end of the list
// without wrapping.
TEST_F(SearchWindowTest, FindWalksTheSelectedListAndStopsAtItsEnds)
{
    MainWindow &form = startForm();
    fillTimeline(form, {{QStringLiteral("Alice"), QStringLiteral("Good morning")},
                       {QStringLiteral("佐藤花子"), QStringLiteral("カフェに行きます")},
                       {QStringLiteral("Bob"), QStringLiteral("good night")},
                       {QStringLiteral("鈴木一郎"), QStringLiteral("野球の試合")},
                       {QStringLiteral("Carol"), QStringLiteral("see you")}});
    ASSERT_EQ(widget<TimelineModel>(form, "timelineModel")->count(), 5);

    // No selected row: no dialog.
    trigger(form, "findAction");
    // Both outcomes are accepted: the dialog is never made, or it exists but stays hidden.
    EXPECT_TRUE(widget<FindDialog>(form, "findDialog") == nullptr || !widget<FindDialog>(form, "findDialog")->isVisible());
    widget<EntryListView>(form, "timelineView")->selectRow(0);
    trigger(form, "findAction");
    ASSERT_NE(widget<FindDialog>(form, "findDialog"), nullptr);
    EXPECT_TRUE(widget<FindDialog>(form, "findDialog")->isVisible());
    // Non-modal, so the list can still be used while the dialog is open.
    EXPECT_FALSE(widget<FindDialog>(form, "findDialog")->isModal());

    struct Case {
        const char *what;
        int selected;
        const char *text;
        bool down;
        bool matchCase;
        int expected;  // the selected row afterwards
    };
    // "子カフェ" only matches row 1 if the name "佐藤花子" and the text "カフェに行きます" are searched joined
    // with nothing between them; "good" with match case, going down from row 0, skips nothing
    // until row 2's "good night".
    const Case cases[] = {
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The spy is made after selectRow, so it records only what the find itself causes.
        widget<EntryListView>(form, "timelineView")->selectRow(c.selected);
        QSignalSpy selectItem(widget<EntryListView>(form, "timelineView"), &EntryListView::rowSelectionChanged);
        findNext(form, QString::fromUtf8(c.text), c.down, c.matchCase);
        EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), c.expected);
        // A found row runs the selection handler; nothing found, nothing runs.
        const bool found = c.expected != c.selected;
        if (found)
            EXPECT_TRUE(selectItem.contains(QVariantList{c.expected, true}));
        else
            EXPECT_EQ(selectItem.count(), 0);
    }
}

TEST_F(SearchWindowTest, TheFoundRowIsScrolledIntoView)
{
    MainWindow &form = startForm();
    QList<Row> rows;
    // 200 rows with the only "needle" at row 150, far below the first screen of a default-sized
    // view.
    for (int i = 0; i < 200; ++i)
        rows.append({QStringLiteral("author%1").arg(i), i == 150 ? QStringLiteral("needle") : QStringLiteral("hay")});
    fillMessages(form, rows);
    trigger(form, "goMessagesAction");
    // goMessagesAction is required to leave row 0 selected, so the search starts at the top.
    ASSERT_EQ(widget<EntryListView>(form, "messagesView")->selectedRow(), 0);
    trigger(form, "findAction");
    findNext(form, QStringLiteral("NEEDLE"), true, false);
    ASSERT_EQ(widget<EntryListView>(form, "messagesView")->selectedRow(), 150);
    const QRect rect = widget<EntryListView>(form, "messagesView")->visualRect(widget<MessagesModel>(form, "messagesModel")->index(150, 0));
    // The rows overlapping means the view scrolled to the found row; selection alone would not
    // move it.
    EXPECT_TRUE(widget<EntryListView>(form, "messagesView")->viewport()->rect().intersects(rect));
}

TEST_F(SearchWindowTest, APageSwitchWhileTheDialogIsOpenSearchesTheOtherList)
{
    MainWindow &form = startForm();
    fillTimeline(form, {{QStringLiteral("Alice"), QStringLiteral("tea")},
                       {QStringLiteral("Bob"), QStringLiteral("tea")}});
    fillMessages(form, {{QStringLiteral("Carol"), QStringLiteral("tea")},
                        {QStringLiteral("Dave"), QStringLiteral("coffee")},
                        {QStringLiteral("Erin"), QStringLiteral("tea")}});
    trigger(form, "goTimelineAction");
    ASSERT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 0);
    trigger(form, "findAction");
    // From row 0 (Alice), going down, the next "tea" is row 1 (Bob).
    findNext(form, QStringLiteral("tea"), true, false);
    EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 1);

    trigger(form, "goMessagesAction");
    ASSERT_TRUE(widget<FindDialog>(form, "findDialog")->isVisible());
    // Without reopening, the dialog now walks the message list: from Carol at row 0 it skips
    // Dave's "coffee" and stops on Erin at row 2.
    findNext(form, QStringLiteral("tea"), true, false);
    EXPECT_EQ(widget<EntryListView>(form, "messagesView")->selectedRow(), 2);
    // The timeline's selection from the first search is left unchanged.
    EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 1);
}
