/*
 * Builds the window's commands as QActions. The item actions are window-wide shortcut actions kept
 * under one named parent object. The menu bar and the list context menu show them through proxy
 * items that copy their caption and shortcut text, follow their enabled state and forward a choice
 * to them. The other commands are plain menu items that carry their own shortcut. Every command's
 * action is stored in m_actions, so action() can return it for the window to connect, and each
 * menu's aboutToShow is relayed as this object's own signal so the states can be refreshed before
 * the menu shows.
 */
#include "mainmenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// A menu item bound to an action: it shows the action's caption and
// shortcut and follows its enabled state. The shortcut itself belongs to the
// action alone, so the key is not claimed twice.
QAction *newActionItem(QMenu *menu, const char *name, QAction *action)
{
    // The item is parented to the menu, so it is destroyed with it.
    auto *item = new QAction(menu);
    item->setObjectName(QString::fromLatin1(name));
    // Records which action the item stands for by that action's object name.
    item->setProperty("boundAction", action->objectName());
    auto follow = [item, action] {
        QString text = action->text();
        // The tab splits caption and shortcut in a menu line; the item shows the key only as text
        // and never registers it.
        if (!action->shortcut().isEmpty())
            text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
        item->setText(text);
        item->setEnabled(action->isEnabled());
    };
    // Run once now, so the item is right before the action's first change.
    follow();
    // QAction::changed covers text, shortcut and enabled changes; with the item as context, the
    // connection ends when the item is destroyed.
    QObject::connect(action, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, action, [action] {
        // The action fires only while it is enabled at the moment the item is chosen.
        if (action->isEnabled())
            action->trigger();
    });
    menu->addAction(item);
    return item;
}

void newSeparator(QMenu *menu, const char *name)
{
    // Separators get names too, so they can be found by object name like the items.
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

QKeySequence keys(const char *text)
{
    // Parses the portable text form, for example "Ctrl+Alt+T".
    return QKeySequence(QString::fromLatin1(text));
}

} // namespace

MainMenus::MainMenus(QMainWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("mainMenus"));
    // The item actions, in one named list.
    m_itemActions = new QObject(window);
    m_itemActions->setObjectName(QStringLiteral("actions"));
    using C = Command;
    // The item actions are created before the menus so that the proxy items can bind to them.
    QAction *copy = newAction(C::Copy, "copyAction", QStringLiteral("コピー(&C)"), keys("Ctrl+C"));
    QAction *selectAll = newAction(C::SelectAll, "selectAllAction", QStringLiteral("すべて選択(&A)"), keys("Ctrl+A"));
    QAction *reply = newAction(C::Reply, "replyAction", QStringLiteral("返信(&T)"), keys("Ctrl+T"));
    QAction *directMessage = newAction(C::DirectMessage, "directMessageAction",
                                       QStringLiteral("ダイレクトメッセージ(&D)"), keys("Ctrl+D"));
    QAction *authorHome = newAction(C::OpenAuthorHome, "openAuthorHomeAction", QStringLiteral("友達のホーム(&H)"),
                                    keys("Ctrl+H"));
    QAction *openSite = newAction(C::OpenSite, "openSiteAction", QStringLiteral("Timelogサイト(&W)"),
                                  keys("Ctrl+Alt+T"));
    QAction *find = newAction(C::Find, "findAction", QStringLiteral("検索(&S)..."), keys("Ctrl+F"));

    QMenuBar *bar = window->menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    // An empty sequence: Quit and About have no shortcut.
    const QKeySequence none;

    QMenu *fileMenu = newMenu("fileMenu", QStringLiteral("ファイル(&F)"));
    newMenuItem(fileMenu, C::Quit, "quitAction", QStringLiteral("終了(&X)"), none);

    QMenu *editMenu = newMenu("editMenu", QStringLiteral("編集(&E)"));
    newActionItem(editMenu, "editMenuCopy", copy);
    newActionItem(editMenu, "editMenuSelectAll", selectAll);
    newSeparator(editMenu, "editMenuSeparator1");
    newActionItem(editMenu, "editMenuFind", find);

    QMenu *actionsMenu = newMenu("actionsMenu", QStringLiteral("操作(&D)"));
    newActionItem(actionsMenu, "actionsMenuReply", reply);
    newActionItem(actionsMenu, "actionsMenuDirectMessage", directMessage);
    newActionItem(actionsMenu, "actionsMenuAuthorHome", authorHome);
    newActionItem(actionsMenu, "actionsMenuOpenSite", openSite);
    newSeparator(actionsMenu, "actionsMenuSeparator1");
    newMenuItem(actionsMenu, C::Refresh, "refreshAction", QStringLiteral("リスト取得(&R)"), keys("Ctrl+R"));
    newMenuItem(actionsMenu, C::FetchMessages, "fetchMessagesAction",
                QStringLiteral("ダイレクトメッセージ取得(&M)"), keys("Ctrl+M"));
    newMenuItem(actionsMenu, C::FetchTags, "fetchTagsAction", QStringLiteral("タグ取得"), keys("Ctrl+G"));
    // Checkable; the window reads the checked state into the sort setting and sets it from the
    // settings at start.
    newMenuItem(actionsMenu, C::Sort, "sortAction", QStringLiteral("取得時に並べ替えを行う(&N)"),
                keys("Ctrl+Alt+S"))
        ->setCheckable(true);
    newMenuItem(actionsMenu, C::ClearUnread, "clearUnreadAction", QStringLiteral("Nマークをクリア(&C)"),
                keys("Ctrl+Alt+C"));
    newSeparator(actionsMenu, "actionsMenuSeparator2");
    newMenuItem(actionsMenu, C::Preferences, "preferencesAction", QStringLiteral("設定(&S)..."), keys("Ctrl+P"));

    QMenu *goMenu = newMenu("goMenu", QStringLiteral("移動(&M)"));
    newMenuItem(goMenu, C::GoTimeline, "goTimelineAction", QStringLiteral("タイムライン(&T)"), keys("Ctrl+Shift+T"));
    newMenuItem(goMenu, C::GoMessages, "goMessagesAction", QStringLiteral("メッセージ(&M)"), keys("Ctrl+Shift+M"));
    newMenuItem(goMenu, C::GoPostEdit, "goPostEditAction", QStringLiteral("入力エリア(&S)"), keys("Ctrl+Shift+S"));

    QMenu *helpMenu = newMenu("helpMenu", QStringLiteral("ヘルプ(&H)"));
    newMenuItem(helpMenu, C::About, "aboutAction", QStringLiteral("バージョン情報(&A)..."), none);

    // The context menu relays aboutToShow like the bar menus; its items bind to the same actions
    // as the Edit and Actions menus, without Find or the site.
    m_listContextMenu = new QMenu(window);
    m_listContextMenu->setObjectName(QStringLiteral("listContextMenu"));
    connect(m_listContextMenu, &QMenu::aboutToShow, this, &MainMenus::aboutToShow);
    newActionItem(m_listContextMenu, "contextMenuCopy", copy);
    newActionItem(m_listContextMenu, "contextMenuSelectAll", selectAll);
    newSeparator(m_listContextMenu, "contextMenuSeparator1");
    newActionItem(m_listContextMenu, "contextMenuReply", reply);
    newActionItem(m_listContextMenu, "contextMenuDirectMessage", directMessage);
    newActionItem(m_listContextMenu, "contextMenuAuthorHome", authorHome);
}

QAction *MainMenus::newAction(Command command, const char *name, const QString &caption,
                              const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, m_itemActions);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    // The key works anywhere in the window, not only while a menu is open.
    action->setShortcutContext(Qt::WindowShortcut);
    // Added to the window so that its shortcut is live even though the action itself is never
    // placed in a menu.
    m_window->addAction(action);
    // Stored by command; each of the eighteen commands is created exactly once in the constructor,
    // so after construction no entry is null.
    m_actions[int(command)] = action;
    return action;
}

QAction *MainMenus::newMenuItem(QMenu *menu, Command command, const char *name, const QString &caption,
                                const QKeySequence &shortcut)
{
    auto *item = new QAction(caption, menu);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(item);
    // Unlike newAction, the menu item itself carries the shortcut and no separate window action is
    // made.
    m_actions[int(command)] = item;
    return item;
}

QMenu *MainMenus::newMenu(const char *name, const QString &caption)
{
    QMenu *menu = m_window->menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    // Every bar menu relays its aboutToShow, so the states are brought up to date before any menu
    // opens.
    connect(menu, &QMenu::aboutToShow, this, &MainMenus::aboutToShow);
    return menu;
}

QAction *MainMenus::action(Command command) const
{
    // There is no range check: command must be one of the Command values.
    return m_actions[int(command)];
}

void MainMenus::setItemStates(const ActionStates &states)
{
    // Each field of states enables its action; friendHome maps to OpenAuthorHome.
    action(Command::Copy)->setEnabled(states.copy);
    action(Command::SelectAll)->setEnabled(states.selectAll);
    action(Command::Reply)->setEnabled(states.reply);
    action(Command::DirectMessage)->setEnabled(states.directMessage);
    action(Command::OpenAuthorHome)->setEnabled(states.friendHome);
    action(Command::Find)->setEnabled(states.find);
    // The site needs no selection, so this action is enabled whatever the states say.
    action(Command::OpenSite)->setEnabled(true);
}

void MainMenus::popupContextMenu(const QPoint &globalPos)
{
    // Shows the menu at a screen position without waiting for a choice.
    m_listContextMenu->popup(globalPos);
}
