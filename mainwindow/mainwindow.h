// The window the user works in: the detail pane, the two lists, the input
// area, the menus and the commands. It owns the settings and starts every
// request; the hidden tray host (TrayHostInterface) ends the program.
#pragma once

#include "entrytextedit.h"
#include "finddialog.h"
#include "iconloader.h"
#include "listdelegate.h"
#include "listmodels.h"
#include "preferencesdialog.h"
#include "trayhostinterface.h"
#include "settings.h"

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
class ServiceRequest;

// The settings both list merges read, copied from the settings object.
MergeSettings mergeSettingsOf(const Settings &prefs);

// The idle-time enabling of the actions, over plain data.
enum class FocusedControl { Other, AuthorName, EntryText, PostEdit, TimelineView, MessagesView };

struct ActionStates {
    bool copy = true;
    bool selectAll = true;
    bool reply = true;
    bool directMessage = true;
    bool friendHome = true;
    bool find = true;
    bool operator==(const ActionStates &) const = default;
};

// `previous` carries the states that the rule leaves alone (direct message
// and find keep theirs while the focus is not on a list). textSelected is the
// focused text field's selection.
ActionStates idleActionStates(FocusedControl focus, bool textSelected, bool friendSelected,
                               bool messageSelected, const ActionStates &previous);

// The two lists: report-style tree views without a tree. They report
// selection changes row by row, double clicks anywhere on the list and key
// presses, so the window can map them onto its handlers.
class EntryListView : public QTreeView {
    Q_OBJECT
public:
    explicit EntryListView(QWidget *parent = nullptr);
    // The selected row, or -1.
    int selectedRow() const;
    bool hasRows() const;
    // Makes `row` the only selected and the current row.
    void selectRow(int row);

signals:
    void selectItem(int row, bool selected);
    void dblClick();
    // Return true from a handler to consume the key.
    void keyDown(int key, bool *handled);

protected:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class MainWindow : public QMainWindow, public PreferencesTarget, public PlacedWindow {
    Q_OBJECT
public:
    // Empty file names: the program's own INI and NG-word files.
    explicit MainWindow(TrayHostInterface *trayHost, const QString &iniFileName = QString(),
                       const QString &ngFileName = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up: settings, placement, fonts, preferences when the account is
    // incomplete, timer, first fetches, titles; then the window is shown.
    void start();
    // Shutdown as the tray host closes: hands font and pane height to the
    // settings, writes the INI and NG-word files and the placement, then stops
    // the workers so no completion reaches this window. A write error is
    // shown but never stops the program from ending.
    void saveAndQuit();
    // Tray icon click or double click: the window comes back to the front.
    void restoreWindow();

    Settings &settings() { return *m_settings; }
    void setStatusText(const QString &text);
    QString statusText() const;
    // Opens the About box with this window as owner (the application sets it).
    void setAboutHandler(std::function<void(QWidget *owner)> handler) { m_showAbout = std::move(handler); }
    // Shows an error to the user; a message box unless replaced (tests).
    void setErrorHandler(std::function<void(const QString &)> handler) { m_showError = std::move(handler); }
    // The default system beep of the input line's limit; replaceable (tests).
    void setBeepHandler(std::function<void()> handler) { m_beep = std::move(handler); }
    bool closing() const { return m_closing; }
    // Hands a web address to the desktop; QDesktopServices unless replaced
    // (tests). Only http:// and https:// addresses ever reach it.
    void setUrlOpener(std::function<void(const QString &url)> opener) { m_openUrl = std::move(opener); }
    // The reply memory and the time of the timeline's top row after its last merge.
    const QString &replyToId() const { return m_replyToId; }
    const QString &replyToUser() const { return m_replyToUser; }
    DateTime newestTimelineTime() const { return m_newestFriendTime; }

    // PreferencesTarget
    void setRefreshInterval(int seconds) override;
    void clearIconView() override;
    void updateTitle() override;
    FontSpec currentListFont() const override;
    void applyFonts(const FontSpec &font) override;
    void repaintLists() override;
    // Applies the settings font.
    void applyFonts();

    // PlacedWindow
    QString placementName() const override;
    QRect normalBounds() const override;
    void setNormalBounds(const QRect &bounds) override;
    int windowStateValue() const override;
    void setWindowStateValue(int state) override;

    // Detail-pane height as it will be saved.
    int detailPaneHeight() const;

    // Controls, named as the object names.
    QMenuBar *m_menuBar = nullptr;
    QFrame *m_menuFrame = nullptr;
    QWidget *m_topPanel = nullptr;
    QWidget *m_detailPane = nullptr;
    QFrame *m_authorIconFrame = nullptr;
    QLabel *m_authorIcon = nullptr;  // the 75 × 75 picture inside
    QLineEdit *m_authorName = nullptr;
    QLabel *m_entryTime = nullptr;
    EntryTextEdit *m_entryText = nullptr;
    QSplitter *m_splitter = nullptr;
    QTabWidget *m_listTabs = nullptr;
    QWidget *m_timelinePage = nullptr;
    QWidget *m_messagesPage = nullptr;
    EntryListView *m_timelineView = nullptr;
    EntryListView *m_messagesView = nullptr;
    QWidget *m_composeBar = nullptr;
    QPushButton *m_markButtonD = nullptr;
    QPushButton *m_markButtonB = nullptr;
    QPushButton *m_markButtonT = nullptr;
    QPushButton *m_markButtonG = nullptr;
    QPushButton *m_markButtonN = nullptr;
    QPushButton *m_markButtonP = nullptr;
    QLineEdit *m_postEdit = nullptr;
    QLabel *m_charCount = nullptr;
    QPushButton *m_sendButton = nullptr;
    QComboBox *m_tagCombo = nullptr;
    QPushButton *m_addTagButton = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusLabel = nullptr;
    QTimer *m_refreshTimer = nullptr;
    FindDialog *m_findDialog = nullptr;      // created on first use

    // The lists' contents, their painting and the author icons.
    TimelineModel *m_timelineModel = nullptr;
    MessagesModel *m_messagesModel = nullptr;
    ListDelegate *m_timelineDelegate = nullptr;
    ListDelegate *m_messagesDelegate = nullptr;
    IconLoader *m_iconLoader = nullptr;

    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_actionsMenu = nullptr;
    QMenu *m_goMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QMenu *m_listContextMenu = nullptr;
    QAction *m_sortAction = nullptr;

    QObject *m_actions = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_selectAllAction = nullptr;
    QAction *m_replyAction = nullptr;
    QAction *m_directMessageAction = nullptr;
    QAction *m_openAuthorHomeAction = nullptr;
    QAction *m_openSiteAction = nullptr;
    QAction *m_findAction = nullptr;

    // Window and application events.
    void onClose();
    void updateActions();
    void onMinimized();
    void onRestored();
    void onDeactivated();
    void clearAuthorIcon();

    // Menus and page commands.
    void quit();
    void showAbout();
    void showPreferences();
    void onPageChanged();
    void goToTimeline();
    void goToMessages();
    void goToPostEdit();

    // Refresh cycle and timeline list.
    void refreshTimeline(int delay, bool thenFetchMessages);
    void onTimelineFetched(ServiceRequest *sender, quint8 status);
    void fetchUser();
    void onRefreshTimer();
    void reloadTimeline();
    void toggleSort();
    void clearUnread();
    bool hasTimelineEntry(const QString &id) const;
    void onTimelineActivated();
    // Returns true when the key was consumed.
    bool onTimelineKey(int key);

    // Detail pane and item actions.
    void onTimelineRowSelected(int row, bool selected);
    void highlightLinks();
    // position: 1-based character position in the detail text. Returns the
    // 0-based start of the link there (-1 when none) and its text in `link`.
    // The pointer handlers (hand over links, double click opens) are
    // m_entryText's own; its openLink reaches openWebAddress.
    int findLinkAt(int position, QString &link) const;
    void copy();
    void selectAll();
    void reply();
    void directMessage();
    void openAuthorHome();
    void openSite();

    // Posting and tag marks.
    void onPostTextChanged();
    // key: the typed character ('\r' for Enter); set to QChar() to swallow it.
    void onPostKey(QChar &key);
    void send();
    void insertMarkD();
    void insertMarkB();
    void insertMarkT();
    void insertMarkG();
    void insertMarkN();
    void insertMarkP();
    void post();
    void onPosted(ServiceRequest *sender, quint8 status);

    // Direct messages.
    void fetchMessages();
    void onMessagesFetched(ServiceRequest *sender, quint8 status);
    void reloadMessages();
    void onMessageRowSelected(int row, bool selected);
    void onMessageActivated();
    bool onMessageKey(int key);

    // User tags and search.
    void fetchTags();
    void onUserFetched(ServiceRequest *sender, quint8 status);
    void setTagList(const QString &tags);
    void addTag();
    void find();
    void findNext();

signals:
    // Every text put into status bar panel 0, in order (several may follow
    // each other within one event).
    void statusTextChanged(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createDetailPane();
    void createComposeBar();
    void createLists();
    void createActions();
    void createMenus();
    void wireEvents();
    void setupTabOrder();
    QAction *newAction(const char *name, const QString &caption, const QKeySequence &shortcut,
                       void (MainWindow::*handler)());
    QAction *newMenuItem(QMenu *menu, const char *name, const QString &caption,
                         const QKeySequence &shortcut, void (MainWindow::*handler)());
    QAction *newActionItem(QMenu *menu, const char *name, QAction *action);
    QAction *newSeparator(QMenu *menu, const char *name);
    void showPopupMenu(QWidget *control, const QPoint &pos);
    void setPageSilently(QWidget *page);
    void rememberNormalBounds();
    void applyTopMost();
    void showError(const QString &text);
    void beep();

    // The timeline's wiring and the detail pane (mainwindow_timeline.cpp).
    void wireTimeline();
    // The six list colours of the settings into both delegates.
    void applyListColors();
    // The selection handler shared by both lists: fills the pane from `row`
    // of `list` (the list's own page must be the active one).
    void detailSelectItem(EntryListView *list, int row);
    // A double click or Enter in a list runs its action only while enabled.
    void runListAction(QAction *action);
    void showIcon(const QString &url);
    void iconArrived(const QString &url, const QPixmap &icon);
    // The selected row's record of the list, or null.
    const TimelineEntry *selectedTimelineEntry() const;
    const DirectMessage *selectedMessage() const;
    std::optional<QString> selectedAuthorId() const;
    // Replaces the input line, focuses it, caret at the end.
    void setInputLine(const QString &text);
    void openWebAddress(const QString &url);
    void keepNameBesideTime();

    TrayHostInterface *m_trayHost;
    std::unique_ptr<Settings> m_settings;
    FontSpec m_listFont;
    bool m_closing = false;
    DateTime m_newestFriendTime = 0;
    DateTime m_newestMessageTime = 0;
    QString m_replyToId;
    QString m_replyToUser;
    // The icon the pane waits for; empty when it shows none.
    QString m_iconUrl;
    std::function<void(const QString &)> m_openUrl;

    QRect m_normalBounds;
    bool m_maximizedBeforeMinimize = false;
    int m_detailHeight = 82;
    bool m_pageChangeSilenced = false;
    bool m_startMinimized = false;
    ActionStates m_actionStates;
    std::function<void(QWidget *)> m_showAbout;
    std::function<void(const QString &)> m_showError;
    std::function<void()> m_beep;
};
