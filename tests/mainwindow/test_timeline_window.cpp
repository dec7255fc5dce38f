// The timeline in the real window against the local service: the refresh
// cycle and its notices, the detail pane, the item actions and the list's
// double click.
#include "test_mainwindow_fixture.h"

#include "SimProcess.h"
#include "UnitEntryTime.h"
#include "UnitRaderadWorker.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextCursor>

namespace {

// The build is sanitized and the service is a real process: wait generously.
constexpr int LongWait = 30000;
#define WAIT_LONG(cond) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, LongWait)) << #cond

const QString Wren = QStringLiteral("wren");

class TBalloonTray : public TRecordingTrayHost {
public:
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
};

// The mark a row of the first fill carries.
int FirstFillState(const TFriendItem &item)
{
    if (item.Memo.startsWith(QLatin1Char('>') + Wren))
        return StateIndexReplyToMe;
    if (item.AuthorId == Wren)
        return StateIndexOwn;
    return StateIndexNone;
}

class TimelineWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Sim = new TSimProcess;
        if (!Sim->Start()) {
            delete Sim;
            Sim = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete Sim;
        Sim = nullptr;
    }

    void SetUp() override
    {
        // A test that emptied the service leaves a fresh one to the next,
        // so each test starts from the demo content.
        if (Sim && SimCleared) {
            TearDownTestSuite();
            SetUpTestSuite();
            SimCleared = false;
        }
        ASSERT_NE(Sim, nullptr) << "timelog-sim did not start";
        Sim->Reset();
        ASSERT_TRUE(Dir.isValid());
    }

    void TearDown() override { Form.reset(); }

    QString SiteUrl() const { return Sim->BaseUrl() + QLatin1Char('/'); }

    // A started, shown and active window signed in to the service.
    TFormMain &Start()
    {
        const QByteArray ini = "[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n[Service]\r\nApiBaseUrl=" +
                               Sim->BaseUrl().toLatin1() + "\r\nSiteBaseUrl=" + SiteUrl().toLatin1() + "\r\n";
        QFile file(Dir.filePath(QStringLiteral("wrenlet.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        Form = std::make_unique<TFormMain>(&Tray, file.fileName(), Dir.filePath(QStringLiteral("wrenlet.ban")));
        Form->SetErrorHandler([this](const QString &text) { Errors << text; });
        Form->SetUrlOpener([this](const QString &url) { Opened << url; });
        Form->FormCreate();
        // Only the test starts fetches.
        Form->TimerMain->stop();
        Form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        return *Form;
    }

    // Every request the window started has ended and been handled.
    static bool Settle()
    {
        return QTest::qWaitFor([] { return TRaderadWorker::LiveCount() == 0; }, LongWait);
    }

    void Reload()
    {
        Form->MenuExecuteReloadClick();
        ASSERT_TRUE(Settle());
    }

    QString TimelineCaption() const
    {
        return Form->PageControlList->tabText(Form->PageControlList->indexOf(Form->TabSheetTimeline));
    }

    int RowOfId(const QString &id) const
    {
        for (int row = 0; row < Form->FFriendsModel->Count(); ++row)
            if (Form->FFriendsModel->Item(row).Id == id)
                return row;
        return -1;
    }

    QImage Icon() const { return Form->WebBrowserIconImage->pixmap().toImage(); }

    // Puts hand-made entries on top of the timeline, as a fetch would.
    void MergeFriends(const std::vector<TFriendItem> &items)
    {
        TFriends batch;
        for (const TFriendItem &item : items)
            batch.Add(item);
        TMergeSettings settings;
        settings.Username = Wren;
        settings.EnableSort = false;
        TMergeContext context;
        context.NewestTime = Form->NewestFriendTime();
        Form->FFriendsModel->Merge(batch, settings, context);
    }

    static inline TSimProcess *Sim = nullptr;
    static inline bool SimCleared = false;
    QTemporaryDir Dir;
    TBalloonTray Tray;
    std::unique_ptr<TFormMain> Form;
    QStringList Errors;
    QStringList Opened;
};

TEST_F(TimelineWindowTest, RefreshFillsMarksAndNotifies)
{
    const QString linkText = QStringLiteral("写真です http://example.com/p?a=1+2 どうぞ");
    const QString topId = Sim->AddEntry(QStringLiteral("friend"), QStringLiteral("hanako"), linkText);
    TFormMain &form = Start();

    // Start-up: the first 40 entries, no unread marks, no notices, row 0 shown.
    WAIT_LONG(form.FFriendsModel->Count() == 40);
    ASSERT_TRUE(Settle());
    for (int row = 0; row < 40; ++row)
        EXPECT_EQ(form.FFriendsModel->State(row), FirstFillState(form.FFriendsModel->Item(row))) << row;
    EXPECT_EQ(TimelineCaption(), QStringLiteral("タイムライン"));
    EXPECT_TRUE(Tray.Balloons.isEmpty());
    EXPECT_EQ(form.ListViewFriends->SelectedRow(), 0);
    ASSERT_EQ(form.FFriendsModel->Item(0).Id, topId);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("佐藤花子(hanako)"));
    EXPECT_EQ(form.RichEditText->DetailText(), linkText);
    EXPECT_EQ(form.NewestFriendTime(), form.FFriendsModel->Item(0).Modified);

    // Three new entries: on top, marked, noticed; the selection stays on
    // its entry, now below them.
    const QStringList added = {
        Sim->AddEntry(QStringLiteral("friend"), QStringLiteral("ichiro"), QStringLiteral("一つ目")),
        Sim->AddEntry(QStringLiteral("reply"), QStringLiteral("yuki"), QStringLiteral("二つ目")),
        Sim->AddEntry(QStringLiteral("friend"), QStringLiteral("takeshi"), QStringLiteral("三つ目")),
    };
    Reload();
    ASSERT_EQ(form.FFriendsModel->Count(), 43);
    EXPECT_EQ(form.StatusText(), QStringLiteral("フレンド・タイムライン取得終了"));
    QStringList topIds;
    for (int row = 0; row < 3; ++row) {
        const TFriendItem &item = form.FFriendsModel->Item(row);
        topIds << item.Id;
        EXPECT_EQ(form.FFriendsModel->State(row), item.AuthorId == QStringLiteral("yuki") ? StateIndexReplyToMe
                                                                                          : StateIndexUnread);
    }
    topIds.sort();
    QStringList expectedIds = added;
    expectedIds.sort();
    EXPECT_EQ(topIds, expectedIds);
    EXPECT_EQ(TimelineCaption(), QStringLiteral("タイムライン(*)"));
    ASSERT_EQ(Tray.Balloons.size(), 1);
    EXPECT_EQ(Tray.Balloons[0].Kind, TBalloonIconKind::biifInfo);
    EXPECT_EQ(Tray.Balloons[0].Title, QStringLiteral("Timelog:新着フレンド・タイムライン"));
    EXPECT_EQ(Tray.Balloons[0].Text.count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(Tray.Balloons[0].Text.contains(QStringLiteral("鈴木一郎 : 一つ目\r\n")));
    EXPECT_TRUE(Tray.Balloons[0].Text.contains(QStringLiteral("田中ゆき : >wren 二つ目\r\n")));
    EXPECT_EQ(form.ListViewFriends->SelectedRow(), 3);
    EXPECT_EQ(form.FFriendsModel->Item(3).Id, topId);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("佐藤花子(hanako)"));

    // A failed request or parse changes nothing but the status text.
    const struct {
        const char *Fault;
        QString Status;
    } faults[] = {
        {"500", QStringLiteral("フレンド・タイムライン取得エラー")},
        {"notxml", QStringLiteral("フレンド・タイムラインXMLパースエラー")},
    };
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.Fault);
        ASSERT_TRUE(Sim->SetFault(QString::fromLatin1(fault.Fault), QStringLiteral("/friends_msg.asp")));
        // Later than every listed entry, so that its arrival clears the
        // older unread marks.
        TSimEntryFields later;
        later.Author = QStringLiteral("ichiro");
        later.Text = QStringLiteral("まだ届かない");
        later.Modified = QDateTime::currentDateTime().addSecs(3600).toString(Qt::ISODate);
        Sim->AddExactEntry(later);
        Reload();
        EXPECT_EQ(form.StatusText(), fault.Status);
        EXPECT_EQ(form.FFriendsModel->Count(), 43);
        EXPECT_EQ(TimelineCaption(), QStringLiteral("タイムライン(*)"));
        EXPECT_EQ(form.FFriendsModel->State(0) + form.FFriendsModel->State(1) + form.FFriendsModel->State(2),
                  StateIndexUnread + StateIndexUnread + StateIndexReplyToMe);
        Sim->Reset();
    }

    // The two held-back entries arrive; the older unread marks go (the
    // unread manager is off). A fetch without news clears the "(*)".
    Reload();
    ASSERT_EQ(form.FFriendsModel->Count(), 45);
    int unread = 0;
    for (int row = 0; row < 45; ++row)
        unread += form.FFriendsModel->State(row) == StateIndexUnread;
    EXPECT_EQ(unread, 2);
    EXPECT_EQ(Tray.Balloons.size(), 2);
    Reload();
    EXPECT_EQ(form.FFriendsModel->Count(), 45);
    EXPECT_EQ(TimelineCaption(), QStringLiteral("タイムライン"));
    EXPECT_EQ(Tray.Balloons.size(), 2);

    // "Nマークをクリア": unread marks go, the others stay.
    form.MenuExecuteClearUnreadClick();
    for (int row = 0; row < 45; ++row)
        EXPECT_NE(form.FFriendsModel->State(row), StateIndexUnread) << row;
    EXPECT_EQ(form.FFriendsModel->State(RowOfId(added[1])), StateIndexReplyToMe);

    // "取得時に並べ替えを行う" toggles the setting with its check mark.
    ASSERT_TRUE(form.Settings().EnableSort());
    form.MenuExecuteSort->trigger();
    EXPECT_FALSE(form.MenuExecuteSort->isChecked());
    EXPECT_FALSE(form.Settings().EnableSort());
    form.MenuExecuteSort->trigger();
    EXPECT_TRUE(form.Settings().EnableSort());
}

TEST_F(TimelineWindowTest, SelectionFillsTheDetailPane)
{
    Sim->Clear();
    SimCleared = true;
    auto add = [](const QString &author, const QString &text, const QString &modified) {
        TSimEntryFields fields;
        fields.Author = author;
        fields.Text = text;
        fields.Modified = modified;
        return Sim->AddExactEntry(fields);
    };
    add(Wren, QStringLiteral("真夜中の投稿"), QStringLiteral("2024-05-01T00:00:00+09:00"));
    add(QStringLiteral("hanako"), QStringLiteral("見て http://example.com/a+b です"),
        QStringLiteral("2024-05-01T10:00:00+09:00"));
    add(QStringLiteral("ichiro"), QStringLiteral("ふつうの文"), QStringLiteral("2024-05-01T11:30:15+09:00"));
    TFormMain &form = Start();
    WAIT_LONG(form.FFriendsModel->Count() == 3);
    ASSERT_TRUE(Settle());
    auto item = [&form](int row) -> const TFriendItem & { return form.FFriendsModel->Item(row); };
    ASSERT_EQ(item(0).AuthorId, QStringLiteral("ichiro"));

    // Row 0 after the first fetch, with its icon.
    EXPECT_EQ(form.ListViewFriends->SelectedRow(), 0);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("鈴木一郎(ichiro)"));
    WAIT_LONG(Icon().size() == QSize(75, 75));
    const QImage ichiroIcon = Icon();

    // From row 0 to row 1: the row losing the selection first, then the
    // new one, which the pane ends on.
    QSignalSpy notified(form.ListViewFriends, &TMainListView::SelectItem);
    form.ListViewFriends->SelectRow(1);
    ASSERT_EQ(notified.size(), 2);
    EXPECT_EQ(notified[0], (QVariantList{0, false}));
    EXPECT_EQ(notified[1], (QVariantList{1, true}));
    EXPECT_EQ(form.EditName->text(), QStringLiteral("佐藤花子(hanako)"));
    EXPECT_EQ(form.RichEditText->DetailText(), QStringLiteral("見て http://example.com/a+b です"));
    QString when;
    ASSERT_TRUE(FormatEntryDateTime(item(1).Modified, QLocale(), when));
    EXPECT_EQ(form.LabelDateTime->text(), when);
    EXPECT_TRUE(form.LabelDateTime->isVisible());
    // The name's text stops before the time's text begins.
    EXPECT_LT(form.EditName->geometry().right() - form.EditName->textMargins().right(),
              form.LabelDateTime->geometry().right() -
                  form.LabelDateTime->fontMetrics().horizontalAdvance(when));
    // The link is coloured up to the plus sign.
    auto formatAt = [&form](int position) {
        QTextCursor cursor(form.RichEditText->document());
        cursor.setPosition(position);
        return cursor.charFormat();
    };
    EXPECT_TRUE(formatAt(4).fontUnderline());   // after "h"
    EXPECT_EQ(formatAt(4).foreground().color(), QColor(0, 0, 128));
    EXPECT_TRUE(formatAt(23).fontUnderline());  // after the last "a"
    EXPECT_FALSE(formatAt(24).fontUnderline()); // after "+"
    WAIT_LONG(Icon().size() == QSize(75, 75) && Icon() != ichiroIcon);
    const QImage hanakoIcon = Icon();

    // A double click on the link hands it to the desktop.
    {
        QTextCursor cursor(form.RichEditText->document());
        cursor.setPosition(10);
        const QPoint pos = form.RichEditText->cursorRect(cursor).center();
        QTest::mouseDClick(form.RichEditText->viewport(), Qt::LeftButton, {}, pos);
        EXPECT_EQ(Opened, QStringList{QStringLiteral("http://example.com/a")});
        EXPECT_EQ(form.RichEditText->textCursor().position(), 3);
        EXPECT_FALSE(form.RichEditText->textCursor().hasSelection());
    }

    // Clearing the selection leaves the row in the pane.
    form.ListViewFriends->clearSelection();
    EXPECT_EQ(form.EditName->text(), QStringLiteral("佐藤花子(hanako)"));

    // Midnight: the date alone.
    form.ListViewFriends->SelectRow(2);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("ミソサザイ(wren)"));
    EXPECT_EQ(form.LabelDateTime->text(), QLocale().toString(QDate(2024, 5, 1), QLocale::ShortFormat));

    // A row without icon address keeps the icon on view; a time that
    // cannot be shown hides the label; the unread mark stays while the
    // unread manager is off.
    TFriendItem plain;
    plain.Id = QStringLiteral("900001");
    plain.AuthorId = QStringLiteral("nourl");
    plain.AuthorName = QStringLiteral("名無し");
    plain.Memo = QStringLiteral("アイコンなし");
    plain.Modified = 1.0e9;
    form.ListViewFriends->SelectRow(1);
    WAIT_LONG(Icon() == hanakoIcon);
    MergeFriends({plain});
    ASSERT_EQ(item(0).Id, plain.Id);
    ASSERT_EQ(form.FFriendsModel->State(0), StateIndexUnread);
    form.ListViewFriends->SelectRow(0);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("名無し(nourl)"));
    EXPECT_FALSE(form.LabelDateTime->isVisible());
    EXPECT_EQ(Icon(), hanakoIcon);
    EXPECT_EQ(form.FFriendsModel->State(0), StateIndexUnread);
    // With the unread manager on, showing the row clears its mark.
    form.Settings().SetEnableUnreadManager(true);
    form.ListViewFriends->SelectRow(1);
    form.ListViewFriends->SelectRow(0);
    EXPECT_EQ(form.FFriendsModel->State(0), StateIndexNone);

    EXPECT_EQ(Icon(), ichiroIcon);   // row 1 came on the way

    // Icons off: the icon stays as it is; switching them off clears it.
    form.Settings().SetVisibleIcon(false);
    form.ListViewFriends->SelectRow(2);   // hanako
    EXPECT_EQ(form.EditName->text(), QStringLiteral("佐藤花子(hanako)"));
    QTest::qWait(200);
    EXPECT_EQ(Icon(), ichiroIcon);
    form.ClearIconView();
    EXPECT_TRUE(form.WebBrowserIconImage->pixmap().isNull());

    // A selection change on the inactive page leaves the pane alone; the
    // page change shows the list's selected row.
    form.PageControlList->setCurrentWidget(form.TabSheetMessage);
    form.ListViewFriends->SelectRow(1);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("佐藤花子(hanako)"));
    form.PageControlList->setCurrentWidget(form.TabSheetTimeline);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("鈴木一郎(ichiro)"));

    // Nor does it change once the window is closing.
    form.FormCloseQuery();
    form.ListViewFriends->SelectRow(3);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("鈴木一郎(ichiro)"));
}

TEST_F(TimelineWindowTest, ItemActionsAndDoubleClick)
{
    TFormMain &form = Start();
    WAIT_LONG(form.FFriendsModel->Count() == 40);
    ASSERT_TRUE(Settle());

    // The list colours of the settings reach the delegates, at start and
    // after the preferences.
    EXPECT_EQ(form.FFriendsDelegate->Colors().ListStatusColor, form.Settings().ListStatusColor());
    form.Settings().SetListReplyToColor(0x00123456);
    form.RepaintLists();
    EXPECT_EQ(form.FFriendsDelegate->Colors().ListReplyToColor, 0x00123456u);
    EXPECT_EQ(form.FMessagesDelegate->Colors().ListReplyToColor, 0x00123456u);

    form.ListViewFriends->setFocus();
    WAIT_LONG(form.ListViewFriends->hasFocus());
    form.ListViewFriends->SelectRow(1);
    const TFriendItem first = form.FFriendsModel->Item(1);
    const QString reply = QLatin1Char('@') + first.AuthorId + QLatin1Char(' ');
    const QString direct = QStringLiteral("/D @") + first.AuthorId + QLatin1Char(' ');
    const QString home = SiteUrl() + QLatin1Char('?') + first.AuthorId;

    // Reply: the input line replaced whole, focused, caret at its end; the
    // entry remembered.
    form.EditStatus->setText(QStringLiteral("書きかけ"));
    form.ActionReplyExecute();
    EXPECT_EQ(form.EditStatus->text(), reply);
    EXPECT_TRUE(form.EditStatus->hasFocus());
    EXPECT_EQ(form.EditStatus->cursorPosition(), reply.size());
    EXPECT_FALSE(form.EditStatus->hasSelectedText());
    EXPECT_EQ(form.ReplyToId(), first.Id);
    EXPECT_EQ(form.ReplyToUser(), first.AuthorId);

    // Direct message: the reply memory stays.
    form.ListViewFriends->SelectRow(2);
    const TFriendItem second = form.FFriendsModel->Item(2);
    form.ActionDirectMessageExecute();
    EXPECT_EQ(form.EditStatus->text(), QStringLiteral("/D @") + second.AuthorId + QLatin1Char(' '));
    EXPECT_EQ(form.ReplyToId(), first.Id);

    // While a post is under way the input line is off: nothing changes.
    form.EditStatus->setEnabled(false);
    form.EditStatus->setText(QStringLiteral("送信中"));
    form.ActionReplyExecute();
    form.ActionDirectMessageExecute();
    EXPECT_EQ(form.EditStatus->text(), QStringLiteral("送信中"));
    EXPECT_EQ(form.ReplyToId(), first.Id);
    form.EditStatus->setEnabled(true);

    // The author's home and the site.
    form.ActionFriendHomeExecute();
    form.ActionRaderadExecute();
    EXPECT_EQ(Opened, (QStringList{SiteUrl() + QLatin1Char('?') + second.AuthorId, SiteUrl()}));

    // On the message page a reply is a direct message.
    TMessages messages;
    TMessageItem message;
    message.Id = QStringLiteral("m1");
    message.AuthorId = QStringLiteral("abc");
    message.AuthorName = QStringLiteral("エービーシー");
    message.Memo = QStringLiteral("こんにちは");
    message.Modified = NowDateTime();
    messages.Add(message);
    form.FMessagesModel->Merge(messages, TMergeSettings{}, TMergeContext{});
    form.MenuMoveMessageClick();
    ASSERT_EQ(form.ListViewMessage->SelectedRow(), 0);
    form.ActionReplyExecute();
    EXPECT_EQ(form.EditStatus->text(), QStringLiteral("/D @abc "));
    EXPECT_EQ(form.EditStatus->cursorPosition(), 8);
    EXPECT_EQ(form.ReplyToId(), first.Id);
    Opened.clear();
    form.ActionFriendHomeExecute();
    EXPECT_EQ(Opened, QStringList{SiteUrl() + QStringLiteral("?abc")});
    form.MenuMoveTimelineClick();

    // Double click and Enter on the list, by ListDubbleClickMode.
    const struct {
        int Mode;
        QString Input;   // the input line afterwards
        QString Opened;  // the address handed to the desktop, if any
    } modes[] = {
        {0, reply, {}},
        {1, direct, {}},
        {2, QStringLiteral("そのまま"), home},
        {5, QStringLiteral("そのまま"), {}},
    };
    const QPoint rowPoint =
        form.ListViewFriends->visualRect(form.FFriendsModel->index(1, TListModel::TextColumn)).center();
    for (const auto &mode : modes) {
        form.Settings().SetListDubbleClickMode(mode.Mode);
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode.Mode << (byKey ? " Enter" : " double click"));
            form.EditStatus->setText(QStringLiteral("そのまま"));
            Opened.clear();
            form.ListViewFriends->setFocus();
            WAIT_LONG(form.ListViewFriends->hasFocus());
            if (byKey) {
                form.ListViewFriends->SelectRow(1);
                QTest::keyClick(form.ListViewFriends, Qt::Key_Return);
            } else {
                QTest::mouseDClick(form.ListViewFriends->viewport(), Qt::LeftButton, {}, rowPoint);
            }
            EXPECT_EQ(form.ListViewFriends->SelectedRow(), 1);
            EXPECT_EQ(form.EditStatus->text(), mode.Input);
            EXPECT_EQ(Opened, mode.Opened.isEmpty() ? QStringList{} : QStringList{mode.Opened});
        }
    }
}

} // namespace
