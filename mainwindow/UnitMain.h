// The window the user works in: the detail pane, the two lists, the input
// area, the menus and the commands. It owns the settings and starts every
// request; the hidden tray host (ITrayHost) ends the program.
#pragma once

#include "UnitDetailText.h"
#include "UnitFindDialog.h"
#include "UnitIconLoader.h"
#include "UnitListDelegate.h"
#include "UnitListModels.h"
#include "UnitPrefs.h"
#include "UnitTrayHost.h"
#include "UnitWrenPrefs.h"

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QTreeView>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class TRaderadWorker;

// The settings both list merges read, copied from the settings object.
TMergeSettings MergeSettingsOf(const TWrenPrefs &prefs);

// The idle-time enabling of the actions, over plain data.
enum class TFocusedControl { Other, EditName, RichEditText, EditStatus, ListViewFriends, ListViewMessage };

struct TActionStates {
    bool Copy = true;
    bool SelectAll = true;
    bool Reply = true;
    bool DirectMessage = true;
    bool FriendHome = true;
    bool Find = true;
    bool operator==(const TActionStates &) const = default;
};

// `previous` carries the states that the rule leaves alone (direct message
// and find keep theirs while the focus is not on a list). textSelected is the
// focused text field's selection.
TActionStates IdleActionStates(TFocusedControl focus, bool textSelected, bool friendSelected,
                               bool messageSelected, const TActionStates &previous);

// The two lists: report-style tree views without a tree. They report
// selection changes row by row, double clicks anywhere on the list and key
// presses, so the window can map them onto its handlers.
class TMainListView : public QTreeView {
    Q_OBJECT
public:
    explicit TMainListView(QWidget *parent = nullptr);
    // The selected row, or -1.
    int SelectedRow() const;
    bool HasRows() const;
    // Makes `row` the only selected and the current row.
    void SelectRow(int row);

signals:
    void SelectItem(int row, bool selected);
    void DblClick();
    // Return true from a handler to consume the key.
    void KeyDown(int key, bool *handled);

protected:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class TFormMain : public QMainWindow, public IPrefsTarget, public IWindowPlacement {
    Q_OBJECT
public:
    // Empty file names: the program's own INI and NG-word files.
    explicit TFormMain(ITrayHost *trayHost, const QString &iniFileName = QString(),
                       const QString &ngFileName = QString(), QWidget *parent = nullptr);
    ~TFormMain() override;

    // Start-up: settings, placement, fonts, preferences when the account is
    // incomplete, timer, first fetches, titles; then the window is shown.
    void FormCreate();
    // Shutdown as the tray host closes: hands font and pane height to the
    // settings, writes the INI and NG-word files and the placement, then stops
    // the workers so no completion reaches this window. A write error is
    // shown but never stops the program from ending.
    void FormCloseQuery();
    // Tray icon click or double click: the window comes back to the front.
    void RestoreWindow();

    TWrenPrefs &Settings() { return *FSettings; }
    void SetStatusText(const QString &text);
    QString StatusText() const;
    // Opens the About box with this window as owner (the application sets it).
    void SetAboutHandler(std::function<void(QWidget *owner)> handler) { FShowAbout = std::move(handler); }
    // Shows an error to the user; a message box unless replaced (tests).
    void SetErrorHandler(std::function<void(const QString &)> handler) { FShowError = std::move(handler); }
    // The default system beep of the input line's limit; replaceable (tests).
    void SetBeepHandler(std::function<void()> handler) { FBeep = std::move(handler); }
    bool Closing() const { return FClosing; }
    // Hands a web address to the desktop; QDesktopServices unless replaced
    // (tests). Only http:// and https:// addresses ever reach it.
    void SetUrlOpener(std::function<void(const QString &url)> opener) { FOpenUrl = std::move(opener); }
    // The reply memory and the time of the timeline's top row after its last merge.
    const QString &ReplyToId() const { return FReplyToId; }
    const QString &ReplyToUser() const { return FReplyToUser; }
    TDateTime NewestFriendTime() const { return FNewestFriendTime; }

    // IPrefsTarget
    void SetRefreshInterval(int seconds) override;
    void ClearIconView() override;
    void UpdateTitle() override;
    TFontSpec CurrentListFont() const override;
    void ApplyFonts(const TFontSpec &font) override;
    void RepaintLists() override;
    // Applies the settings font.
    void ApplyFonts();

    // IWindowPlacement
    QString PlacementName() const override;
    QRect NormalBounds() const override;
    void SetNormalBounds(const QRect &bounds) override;
    int WindowStateValue() const override;
    void SetWindowStateValue(int state) override;

    // Detail-pane height as it will be saved.
    int DetailPaneHeight() const;

    // Controls, named as the object names.
    QMenuBar *MainMenuMain = nullptr;
    QFrame *PanelMenu = nullptr;
    QWidget *PanelTop = nullptr;
    QWidget *PanelDetail = nullptr;
    QFrame *WebBrowserIcon = nullptr;
    QLabel *WebBrowserIconImage = nullptr;  // the 75 × 75 picture inside
    QLineEdit *EditName = nullptr;
    QLabel *LabelDateTime = nullptr;
    TDetailTextEdit *RichEditText = nullptr;
    QSplitter *SplitterMain = nullptr;
    QTabWidget *PageControlList = nullptr;
    QWidget *TabSheetTimeline = nullptr;
    QWidget *TabSheetMessage = nullptr;
    TMainListView *ListViewFriends = nullptr;
    TMainListView *ListViewMessage = nullptr;
    QWidget *PanelBottom = nullptr;
    QPushButton *ButtonD = nullptr;
    QPushButton *ButtonB = nullptr;
    QPushButton *ButtonT = nullptr;
    QPushButton *ButtonG = nullptr;
    QPushButton *ButtonN = nullptr;
    QPushButton *ButtonP = nullptr;
    QLineEdit *EditStatus = nullptr;
    QLabel *LabelStatusLength = nullptr;
    QPushButton *ButtonUpdate = nullptr;
    QComboBox *ComboBoxTag = nullptr;
    QPushButton *ButtonAddTag = nullptr;
    QStatusBar *StatusBarMain = nullptr;
    QLabel *StatusBarMainPanel0 = nullptr;
    QTimer *TimerMain = nullptr;
    TFindDialog *FindDialogMain = nullptr;      // created on first use

    // The lists' contents, their painting and the author icons.
    TFriendsModel *FFriendsModel = nullptr;
    TMessagesModel *FMessagesModel = nullptr;
    TListDelegate *FFriendsDelegate = nullptr;
    TListDelegate *FMessagesDelegate = nullptr;
    TIconLoader *FIconLoader = nullptr;

    QMenu *MenuFile = nullptr;
    QMenu *MenuEdit = nullptr;
    QMenu *MenuExecute = nullptr;
    QMenu *MenuMove = nullptr;
    QMenu *MenuHelp = nullptr;
    QMenu *PopupMenuMain = nullptr;
    QAction *MenuExecuteSort = nullptr;

    QObject *ActionListMain = nullptr;
    QAction *ActionCopy = nullptr;
    QAction *ActionSelectAll = nullptr;
    QAction *ActionReply = nullptr;
    QAction *ActionDirectMessage = nullptr;
    QAction *ActionFriendHome = nullptr;
    QAction *ActionRaderad = nullptr;
    QAction *ActionFind = nullptr;

    // Window and application events.
    void FormClose();
    void ApplicationEventsMainIdle();
    void ApplicationEventsMainMinimize();
    void ApplicationEventsMainRestore();
    void ApplicationEventsMainDeactivate();
    void WriteBlankIconPage();

    // Menus and page commands.
    void MenuFileExitClick();
    void MenuHelpAboutClick();
    void MenuExecutePrefsClick();
    void PageControlListChange();
    void MenuMoveTimelineClick();
    void MenuMoveMessageClick();
    void MenuMoveStatusClick();

    // Refresh cycle and timeline list.
    void StartFriendsFetch(int delay, bool thenFetchMessages);
    void FriendsFetchDone(TRaderadWorker *sender, quint8 status);
    void StartUserFetch();
    void TimerMainTimer();
    void MenuExecuteReloadClick();
    void MenuExecuteSortClick();
    void MenuExecuteClearUnreadClick();
    bool HasFriendEntry(const QString &id) const;
    void ListViewFriendsDblClick();
    // Returns true when the key was consumed.
    bool ListViewFriendsKeyDown(int key);

    // Detail pane and item actions.
    void ListViewFriendsSelectItem(int row, bool selected);
    void HighlightLinks();
    // position: 1-based character position in the detail text. Returns the
    // 0-based start of the link there (-1 when none) and its text in `link`.
    // The pointer handlers (hand over links, double click opens) are
    // RichEditText's own; its OpenLink reaches OpenWebAddress.
    int FindLinkAt(int position, QString &link) const;
    void ActionCopyExecute();
    void ActionSelectAllExecute();
    void ActionReplyExecute();
    void ActionDirectMessageExecute();
    void ActionFriendHomeExecute();
    void ActionRaderadExecute();

    // Posting and tag marks.
    void EditStatusChange();
    // key: the typed character ('\r' for Enter); set to QChar() to swallow it.
    void EditStatusKeyPress(QChar &key);
    void ButtonUpdateClick();
    void ButtonDClick();
    void ButtonBClick();
    void ButtonTClick();
    void ButtonGClick();
    void ButtonNClick();
    void ButtonPClick();
    void StartPost();
    void PostDone(TRaderadWorker *sender, quint8 status);

    // Direct messages.
    void StartMessagesFetch();
    void MessagesFetchDone(TRaderadWorker *sender, quint8 status);
    void MenuExecuteMessageClick();
    void ListViewMessageSelectItem(int row, bool selected);
    void ListViewMessageDblClick();
    bool ListViewMessageKeyDown(int key);

    // User tags and search.
    void MenuExecuteTagsClick();
    void UserFetchDone(TRaderadWorker *sender, quint8 status);
    void SetTagList(const QString &tags);
    void ButtonAddTagClick();
    void ActionFindExecute();
    void FindDialogMainFind();

signals:
    // Every text put into status bar panel 0, in order (several may follow
    // each other within one event).
    void StatusTextChanged(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void CreatePanelDetail();
    void CreatePanelBottom();
    void CreateLists();
    void CreateActions();
    void CreateMenus();
    void WireEvents();
    void SetTabOrder();
    QAction *NewAction(const char *name, const QString &caption, const QKeySequence &shortcut,
                       void (TFormMain::*handler)());
    QAction *NewMenuItem(QMenu *menu, const char *name, const QString &caption,
                         const QKeySequence &shortcut, void (TFormMain::*handler)());
    QAction *NewActionItem(QMenu *menu, const char *name, QAction *action);
    QAction *NewSeparator(QMenu *menu, const char *name);
    void ShowPopupMenu(QWidget *control, const QPoint &pos);
    void SetPageSilently(QWidget *page);
    void RememberNormalBounds();
    void ApplyTopMost();
    void ShowError(const QString &text);
    void Beep();

    // The timeline's wiring and the detail pane (UnitMainTimeline.cpp).
    void WireTimeline();
    // The six list colours of the settings into both delegates.
    void ApplyListColors();
    // The selection handler shared by both lists: fills the pane from `row`
    // of `list` (the list's own page must be the active one).
    void DetailSelectItem(TMainListView *list, int row);
    // A double click or Enter in a list runs its action only while enabled.
    void RunListAction(QAction *action);
    void ShowIcon(const QString &url);
    void IconArrived(const QString &url, const QPixmap &icon);
    // The selected row's record of the list, or null.
    const TFriendItem *SelectedFriend() const;
    const TMessageItem *SelectedMessage() const;
    std::optional<QString> SelectedAuthorId() const;
    // Replaces the input line, focuses it, caret at the end.
    void SetInputLine(const QString &text);
    void OpenWebAddress(const QString &url);
    void KeepNameBesideTime();

    ITrayHost *FTrayHost;
    std::unique_ptr<TWrenPrefs> FSettings;
    TFontSpec FListFont;
    bool FClosing = false;
    TDateTime FNewestFriendTime = 0;
    TDateTime FNewestMessageTime = 0;
    QString FReplyToId;
    QString FReplyToUser;
    // The icon the pane waits for; empty when it shows none.
    QString FIconUrl;
    std::function<void(const QString &)> FOpenUrl;

    QRect FNormalBounds;
    bool FMaximizedBeforeMinimize = false;
    int FDetailHeight = 82;
    bool FPageChangeSilenced = false;
    bool FStartMinimized = false;
    TActionStates FActionStates;
    std::function<void(QWidget *)> FShowAbout;
    std::function<void(const QString &)> FShowError;
    std::function<void()> FBeep;
};
