// The timeline in the real window against the local service: the refresh
// cycle and its notices, the detail pane, the item actions and the list's
// double click.
#include "widgetlookup.h"
#include "test_mainwindow_fixture.h"

#include "simprocess.h"
#include "entrytime.h"
#include "servicerequest.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextCursor>

namespace {

// The build is sanitized and the service is a real process: wait generously.
constexpr int longWait = 30000;
#define WAIT_LONG(cond) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, longWait)) << #cond

const QString wren = QStringLiteral("wren");

class BalloonTray : public RecordingTrayHost {
public:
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
};

// The mark a row of the first fill carries.
int firstFillState(const TimelineEntry &item)
{
    if (item.memo.startsWith(QLatin1Char('>') + wren))
        return StateIndexReplyToMe;
    if (item.authorId == wren)
        return StateIndexOwn;
    return StateIndexNone;
}

class TimelineWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        m_sim = new SimProcess;
        if (!m_sim->start()) {
            delete m_sim;
            m_sim = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete m_sim;
        m_sim = nullptr;
    }

    void SetUp() override
    {
        // A test that emptied the service leaves a fresh one to the next,
        // so each test starts from the demo content.
        if (m_sim && simCleared) {
            TearDownTestSuite();
            SetUpTestSuite();
            simCleared = false;
        }
        ASSERT_NE(m_sim, nullptr) << "timelog-sim did not start";
        m_sim->reset();
        ASSERT_TRUE(m_dir.isValid());
    }

    void TearDown() override { m_window.reset(); }

    QString siteUrl() const { return m_sim->baseUrl() + QLatin1Char('/'); }

    // A started, shown and active window signed in to the service.
    MainWindow &start()
    {
        const QByteArray ini = "[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n[Service]\r\nApiBaseUrl=" +
                               m_sim->baseUrl().toLatin1() + "\r\nSiteBaseUrl=" + siteUrl().toLatin1() + "\r\n";
        QFile file(m_dir.filePath(QStringLiteral("wrenlet.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        m_window = std::make_unique<MainWindow>(&tray, file.fileName(), m_dir.filePath(QStringLiteral("wrenlet.ban")));
        m_window->setErrorHandler([this](const QString &text) { errors << text; });
        m_window->setUrlOpener([this](const QString &url) { opened << url; });
        m_window->start();
        // Only the test starts fetches.
        widget<QTimer>(*m_window, "refreshTimer")->stop();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }

    // Every request the window started has ended and been handled.
    static bool settle()
    {
        return QTest::qWaitFor([] { return ServiceRequest::liveCount() == 0; }, longWait);
    }

    void reload()
    {
        trigger(*m_window, "refreshAction");
        ASSERT_TRUE(settle());
    }

    QString timelineCaption() const
    {
        return widget<QTabWidget>(*m_window, "listTabs")->tabText(widget<QTabWidget>(*m_window, "listTabs")->indexOf(widget<QWidget>(*m_window, "timelinePage")));
    }

    int rowOfId(const QString &id) const
    {
        for (int row = 0; row < widget<TimelineModel>(*m_window, "timelineModel")->count(); ++row)
            if (widget<TimelineModel>(*m_window, "timelineModel")->item(row).id == id)
                return row;
        return -1;
    }

    QImage icon() const { return widget<QLabel>(*m_window, "authorIcon")->pixmap().toImage(); }

    // Puts hand-made entries on top of the timeline, as a fetch would.
    void mergeTimeline(const std::vector<TimelineEntry> &items)
    {
        TimelineDocument batch;
        for (const TimelineEntry &item : items)
            batch.add(item);
        MergeSettings settings;
        settings.username = wren;
        settings.enableSort = false;
        MergeContext context;
        context.newestTime = widget<TimelineController>(*m_window, "timelineController")->newestTimelineTime();
        widget<TimelineModel>(*m_window, "timelineModel")->merge(batch, settings, context);
    }

    static inline SimProcess *m_sim = nullptr;
    static inline bool simCleared = false;
    QTemporaryDir m_dir;
    BalloonTray tray;
    std::unique_ptr<MainWindow> m_window;
    QStringList errors;
    QStringList opened;
};

TEST_F(TimelineWindowTest, RefreshFillsMarksAndNotifies)
{
    const QString linkText = QStringLiteral("写真です http://example.com/p?a=1+2 どうぞ");
    const QString topId = m_sim->addEntry(QStringLiteral("friend"), QStringLiteral("hanako"), linkText);
    MainWindow &form = start();

    // Start-up: the first 40 entries, no unread marks, no notices, row 0 shown.
    WAIT_LONG(widget<TimelineModel>(form, "timelineModel")->count() == 40);
    ASSERT_TRUE(settle());
    for (int row = 0; row < 40; ++row)
        EXPECT_EQ(widget<TimelineModel>(form, "timelineModel")->state(row), firstFillState(widget<TimelineModel>(form, "timelineModel")->item(row))) << row;
    EXPECT_EQ(timelineCaption(), QStringLiteral("タイムライン"));
    EXPECT_TRUE(tray.balloons.isEmpty());
    EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 0);
    ASSERT_EQ(widget<TimelineModel>(form, "timelineModel")->item(0).id, topId);
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("佐藤花子(hanako)"));
    EXPECT_EQ(widget<EntryTextEdit>(form, "entryText")->detailText(), linkText);
    EXPECT_EQ(widget<TimelineController>(form, "timelineController")->newestTimelineTime(), widget<TimelineModel>(form, "timelineModel")->item(0).modified);

    // Three new entries: on top, marked, noticed; the selection stays on
    // its entry, now below them.
    const QStringList added = {
        m_sim->addEntry(QStringLiteral("friend"), QStringLiteral("ichiro"), QStringLiteral("一つ目")),
        m_sim->addEntry(QStringLiteral("reply"), QStringLiteral("yuki"), QStringLiteral("二つ目")),
        m_sim->addEntry(QStringLiteral("friend"), QStringLiteral("takeshi"), QStringLiteral("三つ目")),
    };
    reload();
    ASSERT_EQ(widget<TimelineModel>(form, "timelineModel")->count(), 43);
    EXPECT_EQ(form.statusText(), QStringLiteral("フレンド・タイムライン取得終了"));
    QStringList topIds;
    for (int row = 0; row < 3; ++row) {
        const TimelineEntry &item = widget<TimelineModel>(form, "timelineModel")->item(row);
        topIds << item.id;
        EXPECT_EQ(widget<TimelineModel>(form, "timelineModel")->state(row), item.authorId == QStringLiteral("yuki") ? StateIndexReplyToMe
                                                                                          : StateIndexUnread);
    }
    topIds.sort();
    QStringList expectedIds = added;
    expectedIds.sort();
    EXPECT_EQ(topIds, expectedIds);
    EXPECT_EQ(timelineCaption(), QStringLiteral("タイムライン(*)"));
    ASSERT_EQ(tray.balloons.size(), 1);
    EXPECT_EQ(tray.balloons[0].kind, BalloonIcon::Information);
    EXPECT_EQ(tray.balloons[0].title, QStringLiteral("Timelog:新着フレンド・タイムライン"));
    EXPECT_EQ(tray.balloons[0].text.count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(tray.balloons[0].text.contains(QStringLiteral("鈴木一郎 : 一つ目\r\n")));
    EXPECT_TRUE(tray.balloons[0].text.contains(QStringLiteral("田中ゆき : >wren 二つ目\r\n")));
    EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 3);
    EXPECT_EQ(widget<TimelineModel>(form, "timelineModel")->item(3).id, topId);
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("佐藤花子(hanako)"));

    // A failed request or parse changes nothing but the status text.
    const struct {
        const char *fault;
        QString status;
    } faults[] = {
        {"500", QStringLiteral("フレンド・タイムライン取得エラー")},
        {"notxml", QStringLiteral("フレンド・タイムラインXMLパースエラー")},
    };
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.fault);
        ASSERT_TRUE(m_sim->setFault(QString::fromLatin1(fault.fault), QStringLiteral("/friends_msg.asp")));
        // Later than every listed entry, so that its arrival clears the
        // older unread marks.
        SimEntryFields later;
        later.author = QStringLiteral("ichiro");
        later.text = QStringLiteral("まだ届かない");
        later.modified = QDateTime::currentDateTime().addSecs(3600).toString(Qt::ISODate);
        m_sim->addExactEntry(later);
        reload();
        EXPECT_EQ(form.statusText(), fault.status);
        EXPECT_EQ(widget<TimelineModel>(form, "timelineModel")->count(), 43);
        EXPECT_EQ(timelineCaption(), QStringLiteral("タイムライン(*)"));
        EXPECT_EQ(widget<TimelineModel>(form, "timelineModel")->state(0) + widget<TimelineModel>(form, "timelineModel")->state(1) + widget<TimelineModel>(form, "timelineModel")->state(2),
                  StateIndexUnread + StateIndexUnread + StateIndexReplyToMe);
        m_sim->reset();
    }

    // The two held-back entries arrive; the older unread marks go (the
    // unread manager is off). A fetch without news clears the "(*)".
    reload();
    ASSERT_EQ(widget<TimelineModel>(form, "timelineModel")->count(), 45);
    int unread = 0;
    for (int row = 0; row < 45; ++row)
        unread += widget<TimelineModel>(form, "timelineModel")->state(row) == StateIndexUnread;
    EXPECT_EQ(unread, 2);
    EXPECT_EQ(tray.balloons.size(), 2);
    reload();
    EXPECT_EQ(widget<TimelineModel>(form, "timelineModel")->count(), 45);
    EXPECT_EQ(timelineCaption(), QStringLiteral("タイムライン"));
    EXPECT_EQ(tray.balloons.size(), 2);

    // "Nマークをクリア": unread marks go, the others stay.
    trigger(form, "clearUnreadAction");
    for (int row = 0; row < 45; ++row)
        EXPECT_NE(widget<TimelineModel>(form, "timelineModel")->state(row), StateIndexUnread) << row;
    EXPECT_EQ(widget<TimelineModel>(form, "timelineModel")->state(rowOfId(added[1])), StateIndexReplyToMe);

    // "取得時に並べ替えを行う" toggles the setting with its check mark.
    ASSERT_TRUE(form.settings().enableSort());
    widget<QAction>(form, "sortAction")->trigger();
    EXPECT_FALSE(widget<QAction>(form, "sortAction")->isChecked());
    EXPECT_FALSE(form.settings().enableSort());
    widget<QAction>(form, "sortAction")->trigger();
    EXPECT_TRUE(form.settings().enableSort());
}

TEST_F(TimelineWindowTest, SelectionFillsTheDetailPane)
{
    m_sim->clear();
    simCleared = true;
    auto add = [](const QString &author, const QString &text, const QString &modified) {
        SimEntryFields fields;
        fields.author = author;
        fields.text = text;
        fields.modified = modified;
        return m_sim->addExactEntry(fields);
    };
    add(wren, QStringLiteral("真夜中の投稿"), QStringLiteral("2024-05-01T00:00:00+09:00"));
    add(QStringLiteral("hanako"), QStringLiteral("見て http://example.com/a+b です"),
        QStringLiteral("2024-05-01T10:00:00+09:00"));
    add(QStringLiteral("ichiro"), QStringLiteral("ふつうの文"), QStringLiteral("2024-05-01T11:30:15+09:00"));
    MainWindow &form = start();
    WAIT_LONG(widget<TimelineModel>(form, "timelineModel")->count() == 3);
    ASSERT_TRUE(settle());
    auto item = [&form](int row) -> const TimelineEntry & { return widget<TimelineModel>(form, "timelineModel")->item(row); };
    ASSERT_EQ(item(0).authorId, QStringLiteral("ichiro"));

    // Row 0 after the first fetch, with its icon.
    EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 0);
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("鈴木一郎(ichiro)"));
    WAIT_LONG(icon().size() == QSize(75, 75));
    const QImage ichiroIcon = icon();

    // From row 0 to row 1: the row losing the selection first, then the
    // new one, which the pane ends on.
    QSignalSpy notified(widget<EntryListView>(form, "timelineView"), &EntryListView::rowSelectionChanged);
    widget<EntryListView>(form, "timelineView")->selectRow(1);
    ASSERT_EQ(notified.size(), 2);
    EXPECT_EQ(notified[0], (QVariantList{0, false}));
    EXPECT_EQ(notified[1], (QVariantList{1, true}));
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("佐藤花子(hanako)"));
    EXPECT_EQ(widget<EntryTextEdit>(form, "entryText")->detailText(), QStringLiteral("見て http://example.com/a+b です"));
    QString when;
    ASSERT_TRUE(formatEntryDateTime(item(1).modified, QLocale(), when));
    EXPECT_EQ(widget<QLabel>(form, "entryTime")->text(), when);
    EXPECT_TRUE(widget<QLabel>(form, "entryTime")->isVisible());
    // The name's text stops before the time's text begins.
    EXPECT_LT(widget<QLineEdit>(form, "authorName")->geometry().right() - widget<QLineEdit>(form, "authorName")->textMargins().right(),
              widget<QLabel>(form, "entryTime")->geometry().right() -
                  widget<QLabel>(form, "entryTime")->fontMetrics().horizontalAdvance(when));
    // The link is coloured up to the plus sign.
    auto formatAt = [&form](int position) {
        QTextCursor cursor(widget<EntryTextEdit>(form, "entryText")->document());
        cursor.setPosition(position);
        return cursor.charFormat();
    };
    EXPECT_TRUE(formatAt(4).fontUnderline());   // after "h"
    EXPECT_EQ(formatAt(4).foreground().color(), QColor(0, 0, 128));
    EXPECT_TRUE(formatAt(23).fontUnderline());  // after the last "a"
    EXPECT_FALSE(formatAt(24).fontUnderline()); // after "+"
    WAIT_LONG(icon().size() == QSize(75, 75) && icon() != ichiroIcon);
    const QImage hanakoIcon = icon();

    // A double click on the link hands it to the desktop.
    {
        QTextCursor cursor(widget<EntryTextEdit>(form, "entryText")->document());
        cursor.setPosition(10);
        const QPoint pos = widget<EntryTextEdit>(form, "entryText")->cursorRect(cursor).center();
        QTest::mouseDClick(widget<EntryTextEdit>(form, "entryText")->viewport(), Qt::LeftButton, {}, pos);
        EXPECT_EQ(opened, QStringList{QStringLiteral("http://example.com/a")});
        EXPECT_EQ(widget<EntryTextEdit>(form, "entryText")->textCursor().position(), 3);
        EXPECT_FALSE(widget<EntryTextEdit>(form, "entryText")->textCursor().hasSelection());
    }

    // Clearing the selection leaves the row in the pane.
    widget<EntryListView>(form, "timelineView")->clearSelection();
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("佐藤花子(hanako)"));

    // Midnight: the date alone.
    widget<EntryListView>(form, "timelineView")->selectRow(2);
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("ミソサザイ(wren)"));
    EXPECT_EQ(widget<QLabel>(form, "entryTime")->text(), QLocale().toString(QDate(2024, 5, 1), QLocale::ShortFormat));

    // A row without icon address keeps the icon on view; a time that
    // cannot be shown hides the label; the unread mark stays while the
    // unread manager is off.
    TimelineEntry plain;
    plain.id = QStringLiteral("900001");
    plain.authorId = QStringLiteral("nourl");
    plain.authorName = QStringLiteral("名無し");
    plain.memo = QStringLiteral("アイコンなし");
    plain.modified = 1.0e9;
    widget<EntryListView>(form, "timelineView")->selectRow(1);
    WAIT_LONG(icon() == hanakoIcon);
    mergeTimeline({plain});
    ASSERT_EQ(item(0).id, plain.id);
    ASSERT_EQ(widget<TimelineModel>(form, "timelineModel")->state(0), StateIndexUnread);
    widget<EntryListView>(form, "timelineView")->selectRow(0);
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("名無し(nourl)"));
    EXPECT_FALSE(widget<QLabel>(form, "entryTime")->isVisible());
    EXPECT_EQ(icon(), hanakoIcon);
    EXPECT_EQ(widget<TimelineModel>(form, "timelineModel")->state(0), StateIndexUnread);
    // With the unread manager on, showing the row clears its mark.
    form.settings().setEnableUnreadManager(true);
    widget<EntryListView>(form, "timelineView")->selectRow(1);
    widget<EntryListView>(form, "timelineView")->selectRow(0);
    EXPECT_EQ(widget<TimelineModel>(form, "timelineModel")->state(0), StateIndexNone);

    EXPECT_EQ(icon(), ichiroIcon);   // row 1 came on the way

    // Icons off: the icon stays as it is; switching them off clears it.
    form.settings().setVisibleIcon(false);
    widget<EntryListView>(form, "timelineView")->selectRow(2);   // hanako
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("佐藤花子(hanako)"));
    QTest::qWait(200);
    EXPECT_EQ(icon(), ichiroIcon);
    form.clearIconView();
    EXPECT_TRUE(widget<QLabel>(form, "authorIcon")->pixmap().isNull());

    // A selection change on the inactive page leaves the pane alone; the
    // page change shows the list's selected row.
    widget<QTabWidget>(form, "listTabs")->setCurrentWidget(widget<QWidget>(form, "messagesPage"));
    widget<EntryListView>(form, "timelineView")->selectRow(1);
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("佐藤花子(hanako)"));
    widget<QTabWidget>(form, "listTabs")->setCurrentWidget(widget<QWidget>(form, "timelinePage"));
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("鈴木一郎(ichiro)"));

    // Nor does it change once the window is closing.
    form.saveAndQuit();
    widget<EntryListView>(form, "timelineView")->selectRow(3);
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("鈴木一郎(ichiro)"));
}

TEST_F(TimelineWindowTest, ItemActionsAndDoubleClick)
{
    MainWindow &form = start();
    WAIT_LONG(widget<TimelineModel>(form, "timelineModel")->count() == 40);
    ASSERT_TRUE(settle());

    // The list colours of the settings reach the delegates, at start and
    // after the preferences.
    EXPECT_EQ(widget<ListDelegate>(form, "timelineDelegate")->colors().listStatusColor, form.settings().listStatusColor());
    form.settings().setListReplyToColor(0x00123456);
    form.repaintLists();
    EXPECT_EQ(widget<ListDelegate>(form, "timelineDelegate")->colors().listReplyToColor, 0x00123456u);
    EXPECT_EQ(widget<ListDelegate>(form, "messagesDelegate")->colors().listReplyToColor, 0x00123456u);

    widget<EntryListView>(form, "timelineView")->setFocus();
    WAIT_LONG(widget<EntryListView>(form, "timelineView")->hasFocus());
    widget<EntryListView>(form, "timelineView")->selectRow(1);
    const TimelineEntry first = widget<TimelineModel>(form, "timelineModel")->item(1);
    const QString reply = QLatin1Char('@') + first.authorId + QLatin1Char(' ');
    const QString direct = QStringLiteral("/D @") + first.authorId + QLatin1Char(' ');
    const QString home = siteUrl() + QLatin1Char('?') + first.authorId;

    // Reply: the input line replaced whole, focused, caret at its end; the
    // entry remembered.
    widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("書きかけ"));
    trigger(form, "replyAction");
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), reply);
    EXPECT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->cursorPosition(), reply.size());
    EXPECT_FALSE(widget<QLineEdit>(form, "postEdit")->hasSelectedText());
    EXPECT_EQ(widget<PostingController>(form, "postingController")->replyToId(), first.id);
    EXPECT_EQ(widget<PostingController>(form, "postingController")->replyToUser(), first.authorId);

    // Direct message: the reply memory stays.
    widget<EntryListView>(form, "timelineView")->selectRow(2);
    const TimelineEntry second = widget<TimelineModel>(form, "timelineModel")->item(2);
    trigger(form, "directMessageAction");
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QStringLiteral("/D @") + second.authorId + QLatin1Char(' '));
    EXPECT_EQ(widget<PostingController>(form, "postingController")->replyToId(), first.id);

    // While a post is under way the input line is off: nothing changes.
    widget<QLineEdit>(form, "postEdit")->setEnabled(false);
    widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("送信中"));
    trigger(form, "replyAction");
    trigger(form, "directMessageAction");
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QStringLiteral("送信中"));
    EXPECT_EQ(widget<PostingController>(form, "postingController")->replyToId(), first.id);
    widget<QLineEdit>(form, "postEdit")->setEnabled(true);

    // The author's home and the site.
    trigger(form, "openAuthorHomeAction");
    trigger(form, "openSiteAction");
    EXPECT_EQ(opened, (QStringList{siteUrl() + QLatin1Char('?') + second.authorId, siteUrl()}));

    // On the message page a reply is a direct message.
    DirectMessageDocument messages;
    DirectMessage message;
    message.id = QStringLiteral("m1");
    message.authorId = QStringLiteral("abc");
    message.authorName = QStringLiteral("エービーシー");
    message.memo = QStringLiteral("こんにちは");
    message.modified = nowDateTime();
    messages.add(message);
    widget<MessagesModel>(form, "messagesModel")->merge(messages, MergeSettings{}, MergeContext{});
    trigger(form, "goMessagesAction");
    ASSERT_EQ(widget<EntryListView>(form, "messagesView")->selectedRow(), 0);
    trigger(form, "replyAction");
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QStringLiteral("/D @abc "));
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->cursorPosition(), 8);
    EXPECT_EQ(widget<PostingController>(form, "postingController")->replyToId(), first.id);
    opened.clear();
    trigger(form, "openAuthorHomeAction");
    EXPECT_EQ(opened, QStringList{siteUrl() + QStringLiteral("?abc")});
    trigger(form, "goTimelineAction");

    // Double click and Enter on the list, by doubleClickAction.
    const struct {
        int mode;
        QString input;   // the input line afterwards
        QString opened;  // the address handed to the desktop, if any
    } modes[] = {
        {0, reply, {}},
        {1, direct, {}},
        {2, QStringLiteral("そのまま"), home},
        {5, QStringLiteral("そのまま"), {}},
    };
    const QPoint rowPoint =
        widget<EntryListView>(form, "timelineView")->visualRect(widget<TimelineModel>(form, "timelineModel")->index(1, ListModel::TextColumn)).center();
    for (const auto &mode : modes) {
        form.settings().setDoubleClickAction(mode.mode);
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode.mode << (byKey ? " Enter" : " double click"));
            widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("そのまま"));
            opened.clear();
            widget<EntryListView>(form, "timelineView")->setFocus();
            WAIT_LONG(widget<EntryListView>(form, "timelineView")->hasFocus());
            if (byKey) {
                widget<EntryListView>(form, "timelineView")->selectRow(1);
                QTest::keyClick(widget<EntryListView>(form, "timelineView"), Qt::Key_Return);
            } else {
                QTest::mouseDClick(widget<EntryListView>(form, "timelineView")->viewport(), Qt::LeftButton, {}, rowPoint);
            }
            EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 1);
            EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), mode.input);
            EXPECT_EQ(opened, mode.opened.isEmpty() ? QStringList{} : QStringList{mode.opened});
        }
    }
}

} // namespace
