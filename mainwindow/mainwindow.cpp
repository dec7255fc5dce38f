#include "mainwindow.h"

#include "composebar.h"
#include "detailpane.h"
#include "entrylisttabs.h"
#include "entrylistview.h"
#include "guiutil.h"
#include "links.h"
#include "listdelegate.h"
#include "listmodels.h"
#include "mainmenus.h"
#include "postingcontroller.h"
#include "posting.h"
#include "rulesettings.h"
#include "servicerequest.h"
#include "tagssearch.h"
#include "windowplacement.h"
#include "windowtitle.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Design metrics (pixels at 96 dpi).
constexpr QSize windowDesignSize(360, 480);
constexpr int paneMinimumHeight = 82;

QFont windowFont()
{
    QFont font = fontFromSpec(FontSpec::defaultValue());
    font.setPixelSize(12);
    return font;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

MainWindow::MainWindow(TrayHostInterface *trayHost, const QString &iniFileName, const QString &ngFileName,
                       QWidget *parent)
    : QMainWindow(parent), m_trayHost(trayHost),
      m_settings(iniFileName.isEmpty() ? std::make_unique<Settings>()
                                       : std::make_unique<Settings>(iniFileName, ngFileName)),
      m_listFont(FontSpec::defaultValue())
{
    setObjectName(QStringLiteral("mainWindow"));
    setFont(windowFont());
    resize(windowDesignSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect bounds(QPoint(0, 0), windowDesignSize);
        bounds.moveCenter(screen->availableGeometry().center());
        move(bounds.topLeft());
    }
    m_placement = new WindowPlacement(this, *m_settings, m_trayHost);

    createControls();
    createControllers();
    createMenus();
    wireEvents();
    orderTabStops();
    m_settings->setListFont(&m_listFont);
}

MainWindow::~MainWindow()
{
    // No completion may reach a window being destroyed.
    m_closing = true;
    m_timeline->stop();
    m_posting->stop();
    ServiceRequest::stopAll();
    // The children outlive this part of the object while QWidget tears them
    // down (focus and selection changes): nothing of theirs may reach it.
    qApp->removeEventFilter(this);
    qApp->disconnect(this);
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    if (m_settings)
        m_settings->setListFont(nullptr);
}

void MainWindow::createControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *menuFrame = new QFrame(central);
    menuFrame->setObjectName(QStringLiteral("menuFrame"));
    menuFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    menuFrame->setLineWidth(1);
    menuFrame->setFixedHeight(2);
    column->addWidget(menuFrame);

    auto *topPanel = new QWidget(central);
    topPanel->setObjectName(QStringLiteral("topPanel"));
    auto *topLayout = new QVBoxLayout(topPanel);
    topLayout->setContentsMargins(8, 8, 8, 8);
    topLayout->setSpacing(0);
    column->addWidget(topPanel, 1);

    m_splitter = new QSplitter(Qt::Vertical, topPanel);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(3);
    m_splitter->setChildrenCollapsible(false);
    topLayout->addWidget(m_splitter);

    m_detailPane = new DetailPane(m_splitter);
    m_detailPane->setMinimumHeight(paneMinimumHeight);
    m_timelineModel = new TimelineModel(this);
    m_timelineModel->setObjectName(QStringLiteral("timelineModel"));
    m_messagesModel = new MessagesModel(this);
    m_messagesModel->setObjectName(QStringLiteral("messagesModel"));
    m_listTabs = new EntryListTabs(*m_timelineModel, *m_messagesModel, m_splitter);
    m_listTabs->setMinimumHeight(paneMinimumHeight);
    m_splitter->addWidget(m_detailPane);
    m_splitter->addWidget(m_listTabs);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({paneMinimumHeight, paneMinimumHeight * 4});

    m_composeBar = new ComposeBar(this);
    column->addWidget(m_composeBar);
    setCentralWidget(central);

    auto *statusLine = new QStatusBar(this);
    statusLine->setObjectName(QStringLiteral("statusBar"));
    m_statusLabel = new QLabel(statusLine);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setAccessibleName(QStringLiteral("状態"));
    m_statusLabel->setFixedWidth(200);
    statusLine->addWidget(m_statusLabel);
    // Why the last request failed; the status texts stay as they are.
    m_causeLabel = new QLabel(statusLine);
    m_causeLabel->setObjectName(QStringLiteral("statusCause"));
    m_causeLabel->setAccessibleName(QStringLiteral("エラーの原因"));
    // A long cause is cut, never widens the window.
    m_causeLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusLine->addWidget(m_causeLabel, 1);
    setStatusBar(statusLine);
}

void MainWindow::createControllers()
{
    m_timeline = new TimelineController(*m_settings, *m_timelineModel, *m_messagesModel, this);
    m_timeline->setViewState([this](EntryList list) { return m_listTabs->viewState(list); });
    connect(m_timeline, &TimelineController::statusTextChanged, this, &MainWindow::setStatusText);
    connect(m_timeline, &TimelineController::failureCauseChanged, this, &MainWindow::setFailureCause);
    connect(m_timeline, &TimelineController::balloonRequested, this,
            [this](const QString &title, const QString &text) {
                if (m_trayHost)
                    m_trayHost->showBalloon(BalloonIcon::Information, title, text);
            });
    connect(m_timeline, &TimelineController::pageCaptionChanged, this,
            [this](EntryList list, const QString &caption) { m_listTabs->setCaption(list, caption); });
    connect(m_timeline, &TimelineController::firstRowSelectionRequested, m_listTabs,
            &EntryListTabs::selectFirstRow);
    connect(m_timeline, &TimelineController::tagsArrived, m_composeBar, &ComposeBar::setTagList);

    m_posting = new PostingController(*m_settings, this);
    connect(m_posting, &PostingController::statusTextChanged, this, &MainWindow::setStatusText);
    connect(m_posting, &PostingController::failureCauseChanged, this, &MainWindow::setFailureCause);
    connect(m_posting, &PostingController::postStarted, this,
            [this] { m_composeBar->postStarted(m_settings->enableUpdateBlock()); });
    connect(m_posting, &PostingController::postFinished, this, &MainWindow::onPostFinished);
}

void MainWindow::createMenus()
{
    m_menus = new MainMenus(this);
    using C = MainMenus::Command;
    const std::pair<C, std::function<void()>> handlers[] = {
        {C::Copy, [this] { copy(); }},
        {C::SelectAll, [this] { selectAll(); }},
        {C::Reply, [this] { reply(); }},
        {C::DirectMessage, [this] { directMessage(); }},
        {C::OpenAuthorHome, [this] { openAuthorHome(); }},
        {C::OpenSite, [this] { openWebAddress(m_settings->siteBaseUrl()); }},
        {C::Find, [this] { m_listTabs->showFind(); }},
        {C::Quit, [this] {
             if (m_trayHost)
                 m_trayHost->closeProgram();
         }},
        {C::Refresh, [this] { m_timeline->refreshTimeline(0, false); }},
        {C::FetchMessages, [this] { m_timeline->fetchMessages(); }},
        {C::FetchTags, [this] { m_timeline->fetchUser(); }},
        // The menu item checks and unchecks itself; the setting follows it
        // and the next fetch sorts.
        {C::Sort, [this] { m_settings->setEnableSort(m_menus->action(C::Sort)->isChecked()); }},
        {C::ClearUnread, [this] { m_listTabs->clearUnread(); }},
        {C::Preferences, [this] { showPreferences(); }},
        {C::GoTimeline, [this] { m_listTabs->goTo(EntryList::Timeline); }},
        {C::GoMessages, [this] { m_listTabs->goTo(EntryList::Messages); }},
        {C::GoPostEdit, [this] { m_composeBar->focusInput(); }},
        {C::About, [this] {
             if (m_showAbout)
                 m_showAbout(this);
         }},
    };
    for (const auto &[command, handler] : handlers)
        connect(m_menus->action(command), &QAction::triggered, this, handler);
    connect(m_menus, &MainMenus::aboutToShow, this, &MainWindow::updateActions);
}

void MainWindow::wireEvents()
{
    // The enabling rule runs whenever what it reads changes, before a menu
    // opens and before a shortcut is matched, so an action is current
    // whenever the user can invoke it.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateActions(); });
    connect(m_detailPane, &DetailPane::selectionChanged, this, &MainWindow::updateActions);
    connect(m_composeBar, &ComposeBar::selectionChanged, this, &MainWindow::updateActions);
    qApp->installEventFilter(this);

    connect(m_listTabs, &EntryListTabs::rowShown, this, [this](EntryList list, int row) {
        showRow(list, row);
        updateActions();
    });
    connect(m_listTabs, &EntryListTabs::listActivated, this, &MainWindow::onListActivated);
    connect(m_listTabs, &EntryListTabs::contextMenuRequested, this,
            [this](const QPoint &globalPos) { m_menus->popupContextMenu(globalPos); });
    connect(m_detailPane, &DetailPane::contextMenuRequested, this,
            [this](const QPoint &globalPos) { m_menus->popupContextMenu(globalPos); });
    connect(m_detailPane, &DetailPane::openLink, this, &MainWindow::openWebAddress);

    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_detailHeight = m_detailPane->height(); });
    m_detailPane->installEventFilter(this);

    connect(m_composeBar, &ComposeBar::sendRequested, this, &MainWindow::send);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            m_placement->applyTopMost();
    });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride)
        updateActions();
    else if (event->type() == QEvent::Resize && watched == m_detailPane && m_detailPane->isVisible())
        m_detailHeight = m_detailPane->height();
    return QMainWindow::eventFilter(watched, event);
}

// Tab runs through the window in reading order: the detail pane, the lists,
// then the compose bar (input, "更新", tags, the marks). The page tabs are
// left out; Ctrl+Shift+T / Ctrl+Shift+M switch the lists.
void MainWindow::orderTabStops()
{
    const QList<QWidget *> order = m_detailPane->tabStops()
                                   + QList<QWidget *>{m_listTabs->viewOf(EntryList::Timeline),
                                                      m_listTabs->viewOf(EntryList::Messages)}
                                   + m_composeBar->tabStops();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_listTabs->tabBar()->setFocusPolicy(Qt::NoFocus);
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

void MainWindow::start()
{
    clearIconView();
    m_listFont = FontSpec::defaultValue();
    m_settings->setListFont(&m_listFont);
    try {
        m_settings->loadSettings();
    } catch (const std::exception &error) {
        // The NG-word file could not be read: start with what was loaded.
        showError(QString::fromUtf8(error.what()));
    }
    m_settings->loadWindowPlacement(*m_placement);

    m_detailHeight = std::max(paneMinimumHeight, int(m_settings->detailPaneHeight()));
    m_splitter->setSizes({m_detailHeight, std::max(paneMinimumHeight, m_splitter->height() - m_detailHeight)});
    applyFonts();
    applyListColors();

    if (!m_settings->hasAccount())
        showPreferences();

    m_timeline->setRefreshInterval(m_settings->interval());
    m_timeline->refreshTimeline(0, true);
    m_timeline->fetchUser();

    if (m_trayHost)
        m_trayHost->showIcon();
    updateTitle();
    m_listTabs->showListSilently(EntryList::Timeline);
    m_menus->action(MainMenus::Command::Sort)->setChecked(m_settings->enableSort());

    show();
    if (!isMaximized()) {
        // The splitter has its real height only now.
        m_splitter->setSizes({m_detailHeight, std::max(paneMinimumHeight, m_splitter->height() - m_detailHeight)});
    }
    // The user starts in the timeline, not in the entry text, where typing
    // would replace what is shown.
    m_listTabs->viewOf(EntryList::Timeline)->setFocus(Qt::OtherFocusReason);
    updateActions();
}

void MainWindow::showError(const QString &text)
{
    if (m_showError) {
        m_showError(text);
        return;
    }
    QMessageBox::critical(isVisible() ? this : nullptr, windowTitle(), text);
}

void MainWindow::saveAndQuit()
{
    if (m_closing)
        return;
    m_closing = true;
    m_timeline->stop();
    m_posting->stop();
    m_placement->stop();
    saveSettings();
    ServiceRequest::stopAll();
}

// The settings file and the placement, written at once (atomically, each);
// a write error is shown and changes nothing else.
void MainWindow::saveSettings()
{
    // The list font is the live one (m_listFont); the settings point at it.
    m_settings->setListFont(&m_listFont);
    m_settings->setDetailPaneHeight(detailPaneHeight());

    QStringList errors;
    auto attempt = [&errors](const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &error) {
            const QString text = QString::fromUtf8(error.what());
            if (!errors.contains(text))
                errors << text;
        }
    };
    attempt([this] { m_settings->saveSettings(); });
    attempt([this] { m_settings->saveWindowPlacement(*m_placement); });
    for (const QString &text : std::as_const(errors))
        showError(text);
}

// ---------------------------------------------------------------------------
// Closing

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    onClose();
}

void MainWindow::onClose()
{
    hide();
    const bool tray = m_trayHost && m_trayHost->isTrayAvailable();
    if (tray && m_settings->minimizeOnClose()) {
        // With minimizeInTaskTray only the tray icon remains; otherwise the
        // taskbar entry stays as a minimised window.
        if (!m_settings->minimizeInTaskTray())
            showMinimized();
        return;
    }
    // Without a tray nothing would bring the window back: closing ends the
    // program.
    if (m_trayHost)
        m_trayHost->closeProgram();
}

void MainWindow::restoreWindow()
{
    m_placement->restore();
}

// ---------------------------------------------------------------------------
// What the window shows of the settings and the controllers

void MainWindow::updateTitle()
{
    const QString title = mainWindowTitle(m_settings->showUsername(), m_settings->username());
    // The application display name stays unset: Qt would append it to the
    // title of every other window.
    setWindowTitle(title);
    updateTrayTip();
}

void MainWindow::updateTrayTip()
{
    if (!m_trayHost)
        return;
    const QString cause = m_causeLabel->text();
    m_trayHost->setTip(cause.isEmpty() ? windowTitle() : windowTitle() + u'\n' + cause);
}

void MainWindow::setFailureCause(const QString &cause)
{
    if (cause == m_causeLabel->text())
        return;
    m_causeLabel->setText(cause);
    updateTrayTip();
}

void MainWindow::setRefreshInterval(int seconds)
{
    m_timeline->setRefreshInterval(seconds);
}

void MainWindow::clearIconView()
{
    m_detailPane->clearIcon();
}

FontSpec MainWindow::currentListFont() const
{
    return m_listFont;
}

void MainWindow::applyFonts()
{
    applyFonts(m_settings->listFont() ? *m_settings->listFont() : m_listFont);
}

void MainWindow::applyFonts(const FontSpec &font)
{
    const FontSpec spec = font;   // `font` may be m_listFont itself
    m_listFont = spec;
    const QFont listFont = fontFromSpec(spec);
    m_listTabs->setListFont(listFont, QColorFromColor(spec.color));
    m_detailPane->setTextFamily(listFont.family());
    m_composeBar->setTextFamily(listFont.family());
}

void MainWindow::applyListColors()
{
    m_listTabs->setListColors(listColorsOf(*m_settings));
}

void MainWindow::repaintLists()
{
    applyListColors();
    m_listTabs->repaintLists();
}

void MainWindow::setBeepHandler(std::function<void()> handler)
{
    m_composeBar->setBeepHandler(std::move(handler));
}

void MainWindow::setStatusText(const QString &text)
{
    m_statusLabel->setText(text);
    emit statusTextChanged(text);
}

QString MainWindow::statusText() const
{
    return m_statusLabel->text();
}

// ---------------------------------------------------------------------------
// Enabling of the actions

FocusedControl MainWindow::focusedControl(bool &textSelected) const
{
    const QWidget *focus = focusWidget();
    FocusedControl control = m_detailPane->fieldOf(focus);
    if (control != FocusedControl::Other) {
        textSelected = m_detailPane->hasSelectedText(control);
        return control;
    }
    control = m_composeBar->fieldOf(focus);
    if (control != FocusedControl::Other) {
        textSelected = m_composeBar->hasSelectedText(control);
        return control;
    }
    textSelected = false;
    return m_listTabs->fieldOf(focus);
}

void MainWindow::updateActions()
{
    if (m_closing || !m_menus)
        return;
    bool textSelected = false;
    const FocusedControl control = focusedControl(textSelected);
    m_actionStates = idleActionStates(control, textSelected, m_listTabs->hasSelection(EntryList::Timeline),
                                      m_listTabs->hasSelection(EntryList::Messages), m_actionStates);
    m_menus->setItemStates(m_actionStates);
}

// ---------------------------------------------------------------------------
// Commands

void MainWindow::showPreferences()
{
    // Applied settings are written at once, so that a crash or a power cut
    // later loses none of them (the NG words are written by the dialog).
    if (executePrefsDialog(this, *m_settings, *this))
        saveSettings();
}

// The first of the three text fields that has the focus copies its
// selection; none focused, nothing happens.
void MainWindow::copy()
{
    bool textSelected = false;
    const FocusedControl field = focusedControl(textSelected);
    m_detailPane->copy(field);
    m_composeBar->copy(field);
}

void MainWindow::selectAll()
{
    bool textSelected = false;
    const FocusedControl field = focusedControl(textSelected);
    m_detailPane->selectAll(field);
    m_composeBar->selectAll(field);
}

// A reply on the timeline is remembered for the post; on the message page
// it is a direct message and the reply memory stays as it is.
void MainWindow::reply()
{
    if (!m_composeBar->isInputEnabled())
        return;
    if (m_listTabs->activeList() == EntryList::Timeline) {
        const TimelineEntry *item = m_listTabs->selectedTimelineEntry();
        if (!item)
            return;
        const TimelineEntry entry = *item;
        m_composeBar->setInputLine(QLatin1Char('@') + entry.authorId + QLatin1Char(' '));
        m_posting->setReplyTo(entry.id, entry.authorId);
    } else {
        directMessage();
    }
}

void MainWindow::directMessage()
{
    if (!m_composeBar->isInputEnabled())
        return;
    if (const std::optional<QString> authorId = m_listTabs->selectedAuthorId())
        m_composeBar->setInputLine(QStringLiteral("/D @") + *authorId + QLatin1Char(' '));
}

// The author's home page: the site's root with the author id as the whole
// query, not encoded.
void MainWindow::openAuthorHome()
{
    if (const std::optional<QString> authorId = m_listTabs->selectedAuthorId())
        openWebAddress(m_settings->siteBaseUrl() + QLatin1Char('?') + *authorId);
}

// Only web addresses reach the desktop; what it makes of them is not
// reported.
void MainWindow::openWebAddress(const QString &url)
{
    if (!isOpenableUrl(url))
        return;
    if (m_openUrl)
        m_openUrl(url);
    else
        QDesktopServices::openUrl(QUrl(url));
}

// "更新" and Enter post the input line; with an empty line they refresh.
void MainWindow::send()
{
    // A line of blanks only is an empty line: nothing worth posting.
    const QString text = m_composeBar->text();
    if (!isBlankInput(text))
        m_posting->post(text);
    else
        m_timeline->refreshTimeline(0, true);
}

void MainWindow::onPostFinished(bool done, const QString &postedText)
{
    if (m_closing)
        return;
    m_composeBar->postFinished(done, postedText);
    if (done) {
        m_timeline->refreshTimeline(2, false);
        m_timeline->fetchUser();
    }
}

// ---------------------------------------------------------------------------
// The lists and the pane

void MainWindow::showRow(EntryList list, int row)
{
    if (m_closing || m_listTabs->activeList() != list)
        return;
    ListModel *rows = list == EntryList::Timeline ? static_cast<ListModel *>(m_timelineModel) : m_messagesModel;
    if (row < 0 || row >= rows->rowCount())
        return;
    m_detailPane->showText(rows->index(row, ListModel::TextColumn).data().toString());

    // A message row loads its icon page even without an address, which
    // shows the blank picture.
    auto showAuthor = [this](const auto &item, bool iconWithoutUrl) {
        m_detailPane->showAuthor(item.authorName, item.authorId, item.modified);
        if (m_settings->visibleIcon() && (iconWithoutUrl || !item.imageUrl.isEmpty()))
            m_detailPane->showIcon(item.imageUrl, m_settings->account());
    };
    if (list == EntryList::Timeline)
        showAuthor(m_timelineModel->item(row), false);
    else
        showAuthor(m_messagesModel->item(row), true);

    if (m_settings->enableUnreadManager() && rows->state(row) == StateIndexUnread)
        rows->setState(row, StateIndexNone);
    // Every row's colour follows the selection.
    m_listTabs->repaintLists();
}

void MainWindow::onListActivated(EntryList list)
{
    QAction *action = nullptr;
    switch (m_settings->doubleClickAction()) {
    case 0:   // "返信": on the message page the reply is a direct message too
        action = m_menus->action(list == EntryList::Timeline ? MainMenus::Command::Reply
                                                             : MainMenus::Command::DirectMessage);
        break;
    case 1:
        action = m_menus->action(MainMenus::Command::DirectMessage);
        break;
    case 2:
        action = m_menus->action(MainMenus::Command::OpenAuthorHome);
        break;
    default:
        return;
    }
    // The enabled states as the idle handler leaves them for this moment.
    updateActions();
    if (action->isEnabled())
        action->trigger();
}
