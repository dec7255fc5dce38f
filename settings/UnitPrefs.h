// The preferences dialog: edits the settings and applies them to the running
// window when confirmed.
#pragma once

#include "UnitWrenPrefs.h"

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
class TColorPickerButton;

// What the dialog's confirmation changes in the window, in the order the
// settings are copied back.
class IPrefsTarget {
public:
    virtual ~IPrefsTarget() = default;
    // New period in seconds; the window restarts its countdown only when the
    // period changed.
    virtual void SetRefreshInterval(int seconds) = 0;
    virtual void ClearIconView() = 0;              // icons switched off
    virtual void UpdateTitle() = 0;                // title, application title, tray tip
    virtual TFontSpec CurrentListFont() const = 0; // the timeline list's font
    virtual void ApplyFonts(const TFontSpec &font) = 0;
    virtual void RepaintLists() = 0;
};

// MenuExecutePrefsClick's exchange: fill, show modally, copy back and apply.
// Returns true when the user confirmed with OK.
bool ExecutePrefsDialog(QWidget *owner, TWrenPrefs &prefs, IPrefsTarget &target);

// The dialog itself. Controls keep their object names, so that tests and
// screenshots can find them.
class TFormPrefs : public QDialog {
    Q_OBJECT
public:
    explicit TFormPrefs(QWidget *owner = nullptr);
    ~TFormPrefs() override;

    // The font that LabelFont shows (and that OK hands to the lists).
    const TFontSpec &LabelFontSpec() const { return FLabelFont; }
    void SetLabelFont(const TFontSpec &font);

    void UpdateProxyControls();

    // Event handlers.
    void ButtonOKClick();
    void ButtoncancelClick();
    void CheckBoxUseProxyClick();
    void ButtonFontClick();
    void ButtonDefaultClick();
    void ButtonAddClick();
    void ButtonDelClick();
    void ApplicationEventsPrefsIdle();

    QPushButton *ButtonOK = nullptr;
    QPushButton *Buttoncancel = nullptr;
    QTabWidget *PageControlPrefs = nullptr;

    // Page "Timelog"
    QWidget *TabSheetRaderad = nullptr;
    QGroupBox *GroupBoxAccount = nullptr;
    QLabel *LabelUsername = nullptr;
    QLineEdit *EditUsername = nullptr;
    QLabel *LabelPassword = nullptr;
    QLineEdit *EditPassword = nullptr;
    QCheckBox *CheckBoxShowUsername = nullptr;
    QGroupBox *GroupBoxUpdate = nullptr;
    QLabel *LabelInterval = nullptr;
    QSpinBox *SpinEditInterval = nullptr;
    QLabel *LabelSec = nullptr;
    QCheckBox *CheckBoxBalloon = nullptr;
    QCheckBox *CheckBoxVisibleIcon = nullptr;
    QCheckBox *CheckBoxJapanize = nullptr;
    QCheckBox *CheckBoxWrenSign = nullptr;
    QCheckBox *CheckBoxEnableStatusBlock = nullptr;
    QCheckBox *CheckBoxUnread = nullptr;

    // Page "動作"
    QWidget *TabSheetDo = nullptr;
    QGroupBox *GroupBoxWindows = nullptr;
    QCheckBox *CheckBoxMinimize = nullptr;
    QCheckBox *CheckBoxClose = nullptr;
    QCheckBox *CheckBoxTopMost = nullptr;
    QLabel *LabelDubbleClick = nullptr;
    QComboBox *ComboBoxDubbleClick = nullptr;
    QGroupBox *GroupBoxSound = nullptr;
    QCheckBox *CheckBoxSndStatus = nullptr;
    QCheckBox *CheckBoxSndReply = nullptr;
    QCheckBox *CheckBoxSndMessage = nullptr;

    // Page "表示"
    QWidget *TabSheet1 = nullptr;
    QGroupBox *GroupBoxFont = nullptr;
    QLabel *LabelFont = nullptr;
    QLabel *LabelFontNotice = nullptr;
    QPushButton *ButtonDefault = nullptr;
    QPushButton *ButtonFont = nullptr;
    QGroupBox *GroupBoxListLineColor = nullptr;
    QLabel *LabelBG = nullptr;
    QLabel *LabelTEXT = nullptr;
    QLabel *LabelColorStatus = nullptr;
    TColorPickerButton *ColorPickerButtonStatus = nullptr;
    TColorPickerButton *ColorPickerButtonStatusText = nullptr;
    QLabel *LabelColorReply = nullptr;
    TColorPickerButton *ColorPickerButtonReply = nullptr;
    TColorPickerButton *ColorPickerButtonReplyText = nullptr;
    QLabel *LabelColorReplyTo = nullptr;
    TColorPickerButton *ColorPickerButtonReplyTo = nullptr;
    TColorPickerButton *ColorPickerButtonReplyToText = nullptr;

    // Page "ネットワーク"
    QWidget *TabSheetNetwork = nullptr;
    QGroupBox *GroupBoxProxy = nullptr;
    QCheckBox *CheckBoxUseProxy = nullptr;
    QLabel *LabelProxy = nullptr;
    QLineEdit *EditProxy = nullptr;
    QLabel *LabelPort = nullptr;
    QLineEdit *EditPort = nullptr;
    QLabel *LabelUser = nullptr;
    QLineEdit *EditUser = nullptr;
    QLabel *LabelPass = nullptr;
    QLineEdit *EditPass = nullptr;

    // Page "NGワード"
    QWidget *TabSheetNGWord = nullptr;
    QGroupBox *GroupBoxNGWord = nullptr;
    QListWidget *ListBoxNGWord = nullptr;
    QLabel *LabelNGWordNotice = nullptr;
    QLineEdit *EditNGWord = nullptr;
    QPushButton *ButtonAdd = nullptr;
    QPushButton *ButtonDel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreatePageRaderad();
    void CreatePageDo();
    void CreatePageDisplay();
    void CreatePageNetwork();
    void CreatePageNGWord();
    void FormShow();

    TFontSpec FLabelFont;
};

// Fills the dialog from the settings and the list's current font.
void LoadPrefsDialog(TFormPrefs &form, const TWrenPrefs &prefs, const TFontSpec &listFont);
// Copies a confirmed dialog back and applies it, step by step.
void ApplyPrefsDialog(const TFormPrefs &form, QWidget *owner, TWrenPrefs &prefs,
                      IPrefsTarget &target);
