// The main window's commands as actions with their captions, shortcuts and
// object names, the menu bar that shows them and the lists' context menu.
// The window connects each command to its handler.
#pragma once

#include "actionstates.h"

#include <QObject>

class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;

class MainMenus : public QObject {
    Q_OBJECT
public:
    enum class Command {
        // Item actions: window-wide shortcuts, enabled by the idle rule.
        Copy, SelectAll, Reply, DirectMessage, OpenAuthorHome, OpenSite, Find,
        // Menu items.
        Quit, Refresh, FetchMessages, FetchTags, Sort, ClearUnread, Preferences,
        GoTimeline, GoMessages, GoPostEdit, About,
    };

    // Builds the actions and the menus of `window`.
    explicit MainMenus(QMainWindow *window);

    QAction *action(Command command) const;
    // The enabled states of the item actions (open site is always enabled).
    void setItemStates(const ActionStates &states);
    void popupContextMenu(const QPoint &globalPos);

signals:
    // A menu is about to open: the item states are to be brought up to date.
    void aboutToShow();

private:
    QAction *newAction(Command command, const char *name, const QString &caption, const QKeySequence &shortcut);
    QAction *newMenuItem(QMenu *menu, Command command, const char *name, const QString &caption,
                         const QKeySequence &shortcut);
    QMenu *newMenu(const char *name, const QString &caption);

    QMainWindow *m_window;
    QObject *m_itemActions = nullptr;
    QAction *m_actions[int(Command::About) + 1] = {};
    QMenu *m_listContextMenu = nullptr;
};
