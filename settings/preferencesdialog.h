// The preferences dialog: edits the settings and applies them to the running
// window when confirmed.
#pragma once

#include "settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class ColorButton;

// What the dialog's confirmation changes in the window, in the order the
// settings are copied back.
class PreferencesTarget {
public:
    virtual ~PreferencesTarget() = default;
    // New period in seconds; the window restarts its countdown only when the
    // period changed.
    virtual void setRefreshInterval(int seconds) = 0;
    virtual void clearIconView() = 0;              // icons switched off
    virtual void updateTitle() = 0;                // title, application title, tray tip
    virtual FontSpec currentListFont() const = 0; // the timeline list's font
    virtual void applyFonts(const FontSpec &font) = 0;
    virtual void repaintLists() = 0;
};

// showPreferences's exchange: fill, show modally, copy back and apply.
// Returns true when the user confirmed with OK.
bool executePrefsDialog(QWidget *owner, Settings &prefs, PreferencesTarget &target);

// The dialog itself. Controls keep their object names, so that tests and
// screenshots can find them.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(QWidget *owner = nullptr);
    ~PreferencesDialog() override;

    // The font that m_fontLabel shows (and that OK hands to the lists).
    const FontSpec &labelFontSpec() const { return m_labelFont; }
    void setLabelFont(const FontSpec &font);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend void loadPrefsDialog(PreferencesDialog &form, const Settings &prefs, const FontSpec &listFont);
    friend void applyPrefsDialog(const PreferencesDialog &form, QWidget *owner, Settings &prefs,
                                 PreferencesTarget &target);

    void updateProxyControls();

    // Event handlers.
    void onOkClicked();
    void onCancelClicked();
    void onUseProxyToggled();
    void chooseFont();
    void resetColors();
    void addNgWord();
    void removeNgWord();
    void updateButtons();

    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTabWidget *m_pages = nullptr;

    // Page "Timelog"
    QWidget *m_timelogPage = nullptr;
    QGroupBox *m_accountGroup = nullptr;
    QLabel *m_usernameLabel = nullptr;
    QLineEdit *m_usernameEdit = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QCheckBox *m_showUsernameCheck = nullptr;
    QGroupBox *m_updateGroup = nullptr;
    QLabel *m_intervalLabel = nullptr;
    QSpinBox *m_intervalSpin = nullptr;
    QLabel *m_secLabel = nullptr;
    QCheckBox *m_balloonCheck = nullptr;
    QCheckBox *m_visibleIconCheck = nullptr;
    QCheckBox *m_japanizeCheck = nullptr;
    QCheckBox *m_wrenSignCheck = nullptr;
    QCheckBox *m_updateBlockCheck = nullptr;
    QCheckBox *m_unreadManagerCheck = nullptr;

    // Page "動作"
    QWidget *m_behaviourPage = nullptr;
    QGroupBox *m_windowsGroup = nullptr;
    QCheckBox *m_minimizeInTrayCheck = nullptr;
    QCheckBox *m_minimizeOnCloseCheck = nullptr;
    QCheckBox *m_topMostCheck = nullptr;
    QLabel *m_doubleClickLabel = nullptr;
    QComboBox *m_doubleClickCombo = nullptr;
    QGroupBox *m_soundGroup = nullptr;
    QCheckBox *m_sndStatusCheck = nullptr;
    QCheckBox *m_sndReplyCheck = nullptr;
    QCheckBox *m_sndMessageCheck = nullptr;

    // Page "表示"
    QWidget *m_displayPage = nullptr;
    QGroupBox *m_fontGroup = nullptr;
    QLabel *m_fontLabel = nullptr;
    QLabel *m_fontNoticeLabel = nullptr;
    QPushButton *m_defaultColorsButton = nullptr;
    QPushButton *m_fontButton = nullptr;
    QGroupBox *m_rowColorGroup = nullptr;
    QLabel *m_backgroundLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_colorStatusLabel = nullptr;
    ColorButton *m_statusColorButton = nullptr;
    ColorButton *m_statusTextColorButton = nullptr;
    QLabel *m_colorReplyLabel = nullptr;
    ColorButton *m_replyColorButton = nullptr;
    ColorButton *m_replyTextColorButton = nullptr;
    QLabel *m_colorReplyToLabel = nullptr;
    ColorButton *m_replyToColorButton = nullptr;
    ColorButton *m_replyToTextColorButton = nullptr;

    // Page "ネットワーク"
    QWidget *m_networkPage = nullptr;
    QGroupBox *m_proxyGroup = nullptr;
    QCheckBox *m_useProxyCheck = nullptr;
    QLabel *m_proxyServerLabel = nullptr;
    QLineEdit *m_proxyServerEdit = nullptr;
    QLabel *m_proxyPortLabel = nullptr;
    QLineEdit *m_proxyPortEdit = nullptr;
    QLabel *m_proxyUserLabel = nullptr;
    QLineEdit *m_proxyUserEdit = nullptr;
    QLabel *m_proxyPassLabel = nullptr;
    QLineEdit *m_proxyPassEdit = nullptr;

    // Page "NGワード"
    QWidget *m_ngWordPage = nullptr;
    QGroupBox *m_ngWordGroup = nullptr;
    QListWidget *m_ngWordList = nullptr;
    QLabel *m_ngWordNotice = nullptr;
    QLineEdit *m_ngWordEdit = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;

    void createTimelogPage();
    void createBehaviourPage();
    void createDisplayPage();
    void createNetworkPage();
    void createNgWordPage();
    void onShow();

    FontSpec m_labelFont;
};

// Fills the dialog from the settings and the list's current font.
void loadPrefsDialog(PreferencesDialog &form, const Settings &prefs, const FontSpec &listFont);
// The tooltip of a field whose value in the settings file could not be read.
QString unreadableValueHint();
// Copies a confirmed dialog back and applies it, step by step.
void applyPrefsDialog(const PreferencesDialog &form, QWidget *owner, Settings &prefs,
                      PreferencesTarget &target);
