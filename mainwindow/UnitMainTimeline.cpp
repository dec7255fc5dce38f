// The refresh cycle, the timeline list, the detail pane and the commands on
// the selected entry. The merge, the marks, the colours and the link rules
// are rules over data (rules/, UnitListModels, UnitDetailText); this file
// wires the window's events to them and performs what they decide.
#include "UnitMain.h"

#include "UnitEntryTime.h"
#include "UnitLinks.h"
#include "UnitRaderadFriends.h"
#include "UnitRaderadUser.h"
#include "UnitSound.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <optional>

TMergeSettings MergeSettingsOf(const TWrenPrefs &prefs)
{
    TMergeSettings settings;
    settings.Username = prefs.Username();
    settings.NGWordList = prefs.NGWordList();
    settings.EnableUnreadManager = prefs.EnableUnreadManager();
    settings.EnableBalloon = prefs.EnableBalloon();
    settings.EnableSort = prefs.EnableSort();
    settings.SndReply = prefs.SndReply();
    settings.SndStatus = prefs.SndStatus();
    settings.SndMessage = prefs.SndMessage();
    return settings;
}

namespace {

TListColors ListColorsOf(const TWrenPrefs &prefs)
{
    TListColors colors;
    colors.ListStatusColor = prefs.ListStatusColor();
    colors.ListStatusTextColor = prefs.ListStatusTextColor();
    colors.ListReplyColor = prefs.ListReplyColor();
    colors.ListReplyTextColor = prefs.ListReplyTextColor();
    colors.ListReplyToColor = prefs.ListReplyToColor();
    colors.ListReplyToTextColor = prefs.ListReplyToTextColor();
    return colors;
}

} // namespace

void TFormMain::WireTimeline()
{
    // The detail text keeps a selection on its last link; like the
    // original control it shows it only while the text has the focus, and
    // the links keep their colour meanwhile.
    QPalette palette = RichEditText->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(Qt::NoBrush));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::NoBrush));
    RichEditText->setPalette(palette);

    connect(RichEditText, &TDetailTextEdit::OpenLink, this, &TFormMain::OpenWebAddress);
    connect(FIconLoader, &TIconLoader::IconReady, this, &TFormMain::IconArrived);
}

// ---------------------------------------------------------------------------
// Refresh cycle

void TFormMain::StartFriendsFetch(int delay, bool thenFetchMessages)
{
    if (!FSettings->HasAccount())
        return;
    SetStatusText(QStringLiteral("フレンド・タイムライン取得中..."));
    auto *worker = new TRaderadFriends(FSettings->Account());
    worker->SetDelay(delay);
    worker->SetThenFetchMessages(thenFetchMessages);
    worker->SetOnDone(this, [this](TRaderadWorker *sender, quint8 status) { FriendsFetchDone(sender, status); });
    worker->Resume();
}

void TFormMain::FriendsFetchDone(TRaderadWorker *sender, quint8 status)
{
    if (FClosing)
        return;
    if (status != StatusDone) {
        SetStatusText(FriendsFetchErrorText(status));
        return;
    }
    auto *worker = qobject_cast<TRaderadFriends *>(sender);
    if (!worker || !worker->Friends()) {
        SetStatusText(FriendsFetchErrorText(StatusRequestFailed));
        return;
    }
    bool thenFetchMessages = false;
    try {
        TMergeContext context;
        context.NewestTime = FNewestFriendTime;
        context.PageActive = PageControlList->currentWidget() == TabSheetTimeline;
        context.HasSelection = ListViewFriends->SelectedRow() >= 0;
        const TMergeResult result =
            FFriendsModel->Merge(*worker->Friends(), MergeSettingsOf(*FSettings), context, ListViewFriends);

        SetStatusText(result.StatusText);
        if (result.ShowBalloon && FTrayHost)
            FTrayHost->ShowBalloon(TBalloonIconKind::biifInfo, result.BalloonTitle, result.Notice);
        PageControlList->setTabText(PageControlList->indexOf(TabSheetTimeline), result.PageCaption);
        if (result.Sound != SoundNone)
            PlayNotifySound(quint8(result.Sound));
        if (result.SelectRow0)
            ListViewFriends->SelectRow(0);   // runs the selection handler
        FNewestFriendTime = result.NewestTime;
        thenFetchMessages = worker->ThenFetchMessages();
    } catch (...) {
        // The rows inserted so far stay; nothing after the failing step runs.
        SetStatusText(FriendsFetchErrorText(StatusRequestFailed));
        return;
    }
    if (thenFetchMessages)
        StartMessagesFetch();
}

void TFormMain::StartUserFetch()
{
    if (!FSettings->HasAccount())
        return;
    SetStatusText(QStringLiteral("ユーザ情報取得中..."));
    auto *worker = new TRaderadUser(FSettings->Account());
    worker->SetOnDone(this, [this](TRaderadWorker *sender, quint8 status) { UserFetchDone(sender, status); });
    worker->Resume();
}

void TFormMain::TimerMainTimer()
{
    StartFriendsFetch(0, true);
}

void TFormMain::MenuExecuteReloadClick()
{
    StartFriendsFetch(0, false);
}

// ---------------------------------------------------------------------------
// The timeline list

void TFormMain::ApplyListColors()
{
    const TListColors colors = ListColorsOf(*FSettings);
    FFriendsDelegate->SetColors(colors);
    FMessagesDelegate->SetColors(colors);
}

// The menu item checks and unchecks itself; the setting follows it and
// the next fetch sorts.
void TFormMain::MenuExecuteSortClick()
{
    FSettings->SetEnableSort(MenuExecuteSort->isChecked());
}

void TFormMain::MenuExecuteClearUnreadClick()
{
    if (PageControlList->currentWidget() == TabSheetMessage)
        FMessagesModel->ClearUnread();
    else if (PageControlList->currentWidget() == TabSheetTimeline)
        FFriendsModel->ClearUnread();
}

bool TFormMain::HasFriendEntry(const QString &id) const
{
    return FFriendsModel->HasFriendEntry(id);
}

void TFormMain::RunListAction(QAction *action)
{
    // The enabled states as the idle handler leaves them for this moment.
    ApplicationEventsMainIdle();
    if (action->isEnabled())
        action->trigger();
}

void TFormMain::ListViewFriendsDblClick()
{
    QAction *action = nullptr;
    switch (FSettings->ListDubbleClickMode()) {
    case 0:
        action = ActionReply;
        break;
    case 1:
        action = ActionDirectMessage;
        break;
    case 2:
        action = ActionFriendHome;
        break;
    default:
        return;
    }
    RunListAction(action);
}

// ---------------------------------------------------------------------------
// Detail pane

void TFormMain::ListViewFriendsSelectItem(int row, bool selected)
{
    // Runs for the row losing the selection too: moving from A to B shows A,
    // then B; clearing the selection leaves A in the pane.
    Q_UNUSED(selected);
    DetailSelectItem(ListViewFriends, row);
}

void TFormMain::DetailSelectItem(TMainListView *list, int row)
{
    const bool messages = list == ListViewMessage;
    if (FClosing || PageControlList->currentWidget() != (messages ? TabSheetMessage : TabSheetTimeline))
        return;
    QAbstractItemModel *model = list->model();
    if (!model || row < 0 || row >= model->rowCount())
        return;

    // SetDetailText colours the links as well (HighlightLinks).
    RichEditText->SetDetailText(model->index(row, TListModel::TextColumn).data().toString());

    // iconWithoutUrl: a message row loads its icon page even without an
    // address, which shows the blank picture.
    auto showRecord = [this](const auto &item, bool iconWithoutUrl) {
        EditName->setText(item.AuthorName + QLatin1Char('(') + item.AuthorId + QLatin1Char(')'));
        EditName->setCursorPosition(0);
        QString when;
        if (FormatEntryDateTime(item.Modified, QLocale(), when)) {
            LabelDateTime->setText(when);
            LabelDateTime->setVisible(true);
        } else {
            LabelDateTime->setVisible(false);
        }
        KeepNameBesideTime();
        if (FSettings->VisibleIcon() && (iconWithoutUrl || !item.ImageUrl.isEmpty()))
            ShowIcon(item.ImageUrl);
    };
    TListModel *rows = nullptr;
    if (!messages && model == FFriendsModel && row < FFriendsModel->Count()) {
        showRecord(FFriendsModel->Item(row), false);
        rows = FFriendsModel;
    } else if (messages && model == FMessagesModel && row < FMessagesModel->Count()) {
        showRecord(FMessagesModel->Item(row), true);
        rows = FMessagesModel;
    } else {
        return;   // a row without record
    }

    if (FSettings->EnableUnreadManager() && rows->State(row) == StateIndexUnread)
        rows->SetState(row, StateIndexNone);
    // Every row's colour follows the selection.
    list->viewport()->update();
}

// The time sits at the right end of the name's line. Both keep their
// distance to the right edge, so the name's text stops where the time's text
// begins at every window width; a long name is cut rather than written over.
void TFormMain::KeepNameBesideTime()
{
    constexpr int Gap = 4;
    int margin = 0;
    if (LabelDateTime->isVisibleTo(PanelDetail)) {
        const int timeLeft = LabelDateTime->geometry().right() -
                             LabelDateTime->fontMetrics().horizontalAdvance(LabelDateTime->text());
        margin = std::max(0, EditName->geometry().right() - timeLeft + Gap);
    }
    EditName->setTextMargins(0, 0, margin, 0);
}

// The icon view shows the picture of the last row shown. It starts blank
// and stays so until the picture arrives, as a freshly loaded page would;
// an address that cannot be fetched leaves it blank.
void TFormMain::ShowIcon(const QString &url)
{
    FIconUrl = url;
    WebBrowserIconImage->clear();
    // A cached picture arrives before Request returns.
    if (!FIconLoader->Request(url, FSettings->Account()))
        FIconUrl.clear();
}

void TFormMain::IconArrived(const QString &url, const QPixmap &icon)
{
    // A slow answer for a row shown earlier never replaces the current icon.
    if (FIconUrl.isEmpty() || url != FIconUrl || url != FIconLoader->LatestUrl())
        return;
    WebBrowserIconImage->setPixmap(icon);
}

void TFormMain::HighlightLinks()
{
    RichEditText->HighlightLinks();
}

int TFormMain::FindLinkAt(int position, QString &link) const
{
    const TLinkHit hit = RichEditText->FindLinkAt(position);
    link = hit.Link;
    return hit.Start;
}

// ---------------------------------------------------------------------------
// Item actions

// The first of the three text fields that has the focus copies its
// selection; none focused, nothing happens.
void TFormMain::ActionCopyExecute()
{
    QWidget *focus = focusWidget();
    if (focus == EditName)
        EditName->copy();
    else if (focus == RichEditText || focus == RichEditText->viewport())
        RichEditText->copy();
    else if (focus == EditStatus)
        EditStatus->copy();
}

void TFormMain::ActionSelectAllExecute()
{
    QWidget *focus = focusWidget();
    if (focus == EditName)
        EditName->selectAll();
    else if (focus == RichEditText || focus == RichEditText->viewport())
        RichEditText->selectAll();
    else if (focus == EditStatus)
        EditStatus->selectAll();
}

const TFriendItem *TFormMain::SelectedFriend() const
{
    if (ListViewFriends->model() != FFriendsModel)
        return nullptr;
    const int row = ListViewFriends->SelectedRow();
    return row >= 0 && row < FFriendsModel->Count() ? &FFriendsModel->Item(row) : nullptr;
}

const TMessageItem *TFormMain::SelectedMessage() const
{
    if (ListViewMessage->model() != FMessagesModel)
        return nullptr;
    const int row = ListViewMessage->SelectedRow();
    return row >= 0 && row < FMessagesModel->Count() ? &FMessagesModel->Item(row) : nullptr;
}

void TFormMain::SetInputLine(const QString &text)
{
    EditStatus->setText(text);
    EditStatus->setFocus();
    EditStatus->deselect();
    EditStatus->setCursorPosition(int(EditStatus->text().size()));
}

// A reply on the timeline is remembered for the post; on the message page
// it is a direct message and the reply memory stays as it is.
void TFormMain::ActionReplyExecute()
{
    if (!EditStatus->isEnabled())
        return;
    if (PageControlList->currentWidget() == TabSheetTimeline) {
        const TFriendItem *item = SelectedFriend();
        if (!item)
            return;
        const TFriendItem entry = *item;
        SetInputLine(QLatin1Char('@') + entry.AuthorId + QLatin1Char(' '));
        FReplyToId = entry.Id;
        FReplyToUser = entry.AuthorId;
    } else if (PageControlList->currentWidget() == TabSheetMessage) {
        if (const TMessageItem *message = SelectedMessage())
            SetInputLine(QStringLiteral("/D @") + message->AuthorId + QLatin1Char(' '));
    }
}

// The author id of the row selected on the active page, or nothing.
std::optional<QString> TFormMain::SelectedAuthorId() const
{
    if (PageControlList->currentWidget() == TabSheetTimeline) {
        if (const TFriendItem *item = SelectedFriend())
            return item->AuthorId;
    } else if (PageControlList->currentWidget() == TabSheetMessage) {
        if (const TMessageItem *message = SelectedMessage())
            return message->AuthorId;
    }
    return std::nullopt;
}

void TFormMain::ActionDirectMessageExecute()
{
    if (!EditStatus->isEnabled())
        return;
    if (const std::optional<QString> authorId = SelectedAuthorId())
        SetInputLine(QStringLiteral("/D @") + *authorId + QLatin1Char(' '));
}

// The author's home page: the site's root with the author id as the whole
// query, not encoded.
void TFormMain::ActionFriendHomeExecute()
{
    if (const std::optional<QString> authorId = SelectedAuthorId())
        OpenWebAddress(FSettings->SiteBaseUrl() + QLatin1Char('?') + *authorId);
}

void TFormMain::ActionRaderadExecute()
{
    OpenWebAddress(FSettings->SiteBaseUrl());
}

// Only web addresses reach the desktop; what it makes of them is not
// reported.
void TFormMain::OpenWebAddress(const QString &url)
{
    if (!IsOpenableUrl(url))
        return;
    if (FOpenUrl)
        FOpenUrl(url);
    else
        QDesktopServices::openUrl(QUrl(url));
}
