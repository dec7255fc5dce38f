// The window the user works in. It builds and wires its parts: the detail
// pane, the two lists, the compose bar, the menus and actions, the status
// line and the placement. The work behind them is the timeline and posting
// controllers'; the hidden tray host (TrayHostInterface) ends the program.
#pragma once

#include "actionstates.h"
#include "preferencesdialog.h"
#include "settings.h"
#include "timelinecontroller.h"
#include "trayhostinterface.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class ComposeBar;
class DetailPane;
class EntryListTabs;
class MessagesModel;
class PostingController;
class MainMenus;
class QLabel;
class QSplitter;
class TimelineModel;
class WindowPlacement;

class MainWindow : public QMainWindow, public PreferencesTarget {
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
    // the requests so no completion reaches this window. A write error is
    // shown but never stops the program from ending.
    void saveAndQuit();
    // Tray icon click or double click: the window comes back to the front.
    void restoreWindow();

    Settings &settings() { return *m_settings; }
    QString statusText() const;
    // Opens the About box with this window as owner (the application sets it).
    void setAboutHandler(std::function<void(QWidget *owner)> handler) { m_showAbout = std::move(handler); }
    // Shows an error to the user; a message box unless replaced (tests).
    void setErrorHandler(std::function<void(const QString &)> handler) { m_showError = std::move(handler); }
    // The default system beep of the input line's limit; replaceable (tests).
    void setBeepHandler(std::function<void()> handler);
    bool closing() const { return m_closing; }
    // Hands a web address to the desktop; QDesktopServices unless replaced
    // (tests). Only http:// and https:// addresses ever reach it.
    void setUrlOpener(std::function<void(const QString &url)> opener) { m_openUrl = std::move(opener); }
    // Detail-pane height as it will be saved.
    int detailPaneHeight() const { return m_detailHeight; }

    // PreferencesTarget
    void setRefreshInterval(int seconds) override;
    void clearIconView() override;
    void updateTitle() override;
    FontSpec currentListFont() const override;
    void applyFonts(const FontSpec &font) override;
    void repaintLists() override;

signals:
    // Every text put into the status line, in order (several may follow
    // each other within one event).
    void statusTextChanged(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building and wiring.
    void createControls();
    void createControllers();
    void createMenus();
    void wireEvents();
    void orderTabStops();

    // Window lifecycle.
    void onClose();
    void showError(const QString &text);
    void saveSettings();
    void setStatusText(const QString &text);
    void setFailureCause(const QString &cause);
    void updateTrayTip();
    void applyFonts();
    void applyListColors();

    // Enabling of the actions.
    void updateActions();
    FocusedControl focusedControl(bool &textSelected) const;

    // Commands.
    void showPreferences();
    void copy();
    void selectAll();
    void reply();
    void directMessage();
    void openAuthorHome();
    void send();
    void onPostFinished(bool done, const QString &postedText);

    // The lists and the pane.
    // Fills the pane from `row` of `list` (the list's page must be the active one).
    void showRow(EntryList list, int row);
    // A double click or Enter in a list runs the action the settings choose.
    void onListActivated(EntryList list);
    void openWebAddress(const QString &url);

    TrayHostInterface *m_trayHost;
    std::unique_ptr<Settings> m_settings;
    FontSpec m_listFont;
    bool m_closing = false;

    QSplitter *m_splitter = nullptr;
    DetailPane *m_detailPane = nullptr;
    EntryListTabs *m_listTabs = nullptr;
    TimelineModel *m_timelineModel = nullptr;
    MessagesModel *m_messagesModel = nullptr;
    ComposeBar *m_composeBar = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_causeLabel = nullptr;
    TimelineController *m_timeline = nullptr;
    PostingController *m_posting = nullptr;

    MainMenus *m_menus = nullptr;
    WindowPlacement *m_placement = nullptr;
    ActionStates m_actionStates;

    int m_detailHeight = 82;
    std::function<void(QWidget *)> m_showAbout;
    std::function<void(const QString &)> m_showError;
    std::function<void(const QString &)> m_openUrl;
};
