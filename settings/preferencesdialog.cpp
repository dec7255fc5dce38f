/*
 * Builds the five-tab preferences dialog at fixed pixel positions, fills it from the settings
 * object, checks the proxy entries on OK and copies the controls back. executePrefsDialog drives
 * the whole path: it creates the dialog, has loadPrefsDialog copy every setting and the current
 * list font into the controls, runs it modally, and only on acceptance calls applyPrefsDialog,
 * which writes each control back to the settings and tells the PreferencesTarget what to refresh.
 * Inside the dialog, m_labelFont holds the list font being edited, the proxy check enables or
 * disables the four proxy edits, and updateButtons keeps Add and Remove in step with the NG-word
 * edit and the list selection. The free functions reach the controls through the dialog's members,
 * so every page must exist before loading, which the constructor ensures by building all of them.
 */
#include "preferencesdialog.h"

#include "colorbutton.h"
#include "guiutil.h"
#include "textutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Text colour of the two notice labels, set through makeMaroon.
const QColor clMaroon(0x80, 0, 0);
// Refresh bounds in seconds for the spin box; loadPrefsDialog clamps the stored value into the
// same range, so a stored 10 shows as 30 and a stored 100000 as 86400.
constexpr int intervalMin = 30;
constexpr int intervalMax = 86400;

// Every input error and the file error go through here: a modal box with the
// error icon, a child of `parent` when there is one.
void showErrorBox(QWidget *parent, const QString &text, const QString &caption)
{
    // The box lives on the stack and exec blocks, so the caller continues only after the user
    // dismisses it.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("preferencesMessageBox"));
    box.exec();
}

// Controls sit at their design bounds. A caption that needs more room than the
// design width (fonts differ between desktops) gets it, up to the parent's edge.
void place(QWidget *widget, int x, int y, int width, int height)
{
    // Example: a check box designed 177 wide at x 16 in a 321-wide group box with a hint of 200
    // gets max(177, min(200, 321-16-4=301)) = 200; a hint of 400 stops at 301. Without a parent
    // the full hint is used.
    const int needed = widget->sizeHint().width();
    if (needed > width) {
        const QWidget *parent = widget->parentWidget();
        width = parent ? qMax(width, qMin(needed, parent->width() - x - 4)) : needed;
    }
    widget->setGeometry(x, y, width, height);
}

// Windows draws a group box's frame through its title, so the controls start
// 16 pixels down; styles that put the title above the frame need a few more.
void fitUnderTitle(QGroupBox *box)
{
    box->ensurePolished();
    // A style whose content starts at 22 moves every direct child 6 pixels down; 16 or less moves
    // nothing. Calling this twice on one box would shift twice, so the constructor calls it once
    // per box.
    const int shift = box->contentsRect().top() - 16;
    if (shift <= 0)
        return;
    // Direct children only, so controls inside a nested widget move with that widget rather than
    // twice.
    const QList<QWidget *> children = box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->move(child->x(), child->y() + shift);
}

// Returns the pointer with its own type, so creating, naming and storing a control fit in one
// expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Group boxes keep their exact design bounds; they are not widened by place.
QGroupBox *newGroupBox(QWidget *parent, const char *name, const QString &caption, int x, int y,
                       int width, int height)
{
    auto *box = named(new QGroupBox(caption, parent), name);
    box->setGeometry(x, y, width, height);
    return box;
}

// A label given only its position sizes itself to its text.
QLabel *newLabel(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    auto *label = named(new QLabel(caption, parent), name);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// Check boxes go through place, so a long caption may widen them beyond the design width.
QCheckBox *newCheckBox(QWidget *parent, const char *name, const QString &caption, int x, int y,
                       int width, int height)
{
    auto *box = named(new QCheckBox(caption, parent), name);
    place(box, x, y, width, height);
    return box;
}

// Edits keep their exact design bounds.
QLineEdit *newEdit(QWidget *parent, const char *name, int x, int y, int width, int height)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setGeometry(x, y, width, height);
    return edit;
}

QPushButton *newButton(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    auto *button = named(new QPushButton(caption, parent), name);
    // All buttons share a 75 by 25 design size, widened by place when the caption needs it.
    place(button, x, y, 75, 25);
    return button;
}

// accessibleName says which colour the button sets: the swatch alone does not.
ColorButton *newColorButton(QWidget *parent, const char *name, const QString &accessibleName, int x, int y)
{
    auto *button = named(new ColorButton(parent), name);
    button->setAccessibleName(accessibleName);
    // Every colour button gets the same popup captions, spacing and no system colours, so the six
    // row-colour buttons behave alike.
    button->setCustomText(QStringLiteral("カスタム"));
    button->setDefaultText(QStringLiteral("標準"));
    button->setPopupSpacing(8);
    button->setShowSystemColors(false);
    button->setGeometry(x, y, 69, 22);
    return button;
}

// Every typed character shows as "*", and no input method composes in it.
void makePasswordEdit(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void switchOffInputMethod(QLineEdit *edit)
{
    // The attribute stops composition; the hints ask for plain Latin input without prediction
    // where a platform honours hints instead. Server names and port numbers need neither.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
}

void makeMaroon(QLabel *label)
{
    // Works on a copy of the label's palette so only WindowText changes and every other role
    // stays.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, clMaroon);
    label->setPalette(palette);
}

void makeBold(QLabel *label)
{
    // A default-constructed QFont is used so that only the bold property is set explicitly.
    QFont bold;
    bold.setBold(true); // only the weight; family and size still come from the dialog
    label->setFont(bold);
    // Bold text is wider than the text newLabel measured, so the label is sized again.
    label->adjustSize();
}

} // namespace

// CustomizeWindowHint with only the title and close hints leaves no minimise, maximise or help
// button; the fixed-size hint matches setFixedSize below.
PreferencesDialog::PreferencesDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("preferencesDialog"));
    setWindowTitle(QStringLiteral("設定"));
    QFont dialogFont = fontFromSpec(FontSpec::defaultValue());
    // A pixel size, not a point size, keeps the text in step with the pixel layout whatever the
    // screen DPI.
    dialogFont.setPixelSize(12);
    setFont(dialogFont);
    // The tab widget at 8,8 sized 345 by 305 and the buttons at y 324 all fit in 362 by 358.
    setFixedSize(362, 358);
    move(206, 198);

    m_pages = named(new QTabWidget(this), "pages");
    m_pages->setGeometry(8, 8, 345, 305);

    // Tabs appear in creation order; each page is sized from m_pages, so its geometry must already
    // be set.
    createTimelogPage();
    createBehaviourPage();
    createDisplayPage();
    createNetworkPage();
    createNgWordPage();

    m_okButton = newButton(this, "okButton", QStringLiteral("OK"), 192, 324);
    m_okButton->setDefault(true);
    m_cancelButton = newButton(this, "cancelButton", QStringLiteral("キャンセル"), 276, 324);
    connect(m_okButton, &QPushButton::clicked, this, &PreferencesDialog::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &PreferencesDialog::onCancelClicked);

    // findChildren searches all descendants, so every group box on every tab is fitted exactly
    // once, after all pages exist.
    const QList<QGroupBox *> boxes = findChildren<QGroupBox *>();
    for (QGroupBox *box : boxes)
        fitUnderTitle(box);

    // Gives the font label a font and caption before any loading; updateButtons then disables Add
    // and Remove, since the edit is empty and nothing is selected.
    setLabelFont(FontSpec::defaultValue());
    updateButtons();
}

PreferencesDialog::~PreferencesDialog()
{
    // The controls still signal while they are torn down (the list's rows go);
    // the handlers must not run on a form that is half gone.
    const QList<QObject *> children = findChildren<QObject *>();
    // disconnect(this) cuts only connections whose receiver is this dialog; connections among the
    // children themselves stay.
    for (QObject *child : children)
        child->disconnect(this);
}

namespace {

// A page as large as the tab widget's page area will be.
QWidget *newPage(QTabWidget *pages, const char *name, const QString &caption)
{
    // Created without a parent; addTab reparents it into the tab widget.
    auto *page = named(new QWidget, name);
    pages->addTab(page, caption);
    // With the tab widget at 345 by 305 each page is 337 by 277, enough for the lowest group box,
    // which ends at y 269.
    page->resize(pages->width() - 8, pages->height() - 28);
    return page;
}

} // namespace

void PreferencesDialog::createTimelogPage()
{
    QWidget *page = m_timelogPage = newPage(m_pages, "timelogPage", QStringLiteral("Timelog"));

    m_accountGroup = newGroupBox(page, "accountGroup", QStringLiteral("アカウント"), 8, 8, 321, 105);
    QWidget *box = m_accountGroup;
    m_usernameLabel = newLabel(box, "usernameLabel", QStringLiteral("ユーザ名："), 16, 20);
    m_usernameEdit = newEdit(box, "usernameEdit", 76, 16, 233, 20);
    m_passwordLabel = newLabel(box, "passwordLabel", QStringLiteral("パスワード："), 10, 52);
    m_passwordEdit = newEdit(box, "passwordEdit", 76, 48, 233, 20);
    makePasswordEdit(m_passwordEdit);
    m_showUsernameCheck = newCheckBox(box, "showUsernameCheck", QStringLiteral("ユーザ名を表示する"), 16, 76, 177, 17);

    m_updateGroup = newGroupBox(page, "updateGroup", QStringLiteral("更新"), 8, 120, 321, 149);
    box = m_updateGroup;
    m_intervalLabel = newLabel(box, "intervalLabel", QStringLiteral("更新頻度："), 16, 20);
    m_intervalSpin = named(new QSpinBox(box), "intervalSpin");
    m_intervalSpin->setRange(intervalMin, intervalMax);
    m_intervalSpin->setSingleStep(1);
    // A starting value only; loadPrefsDialog replaces it.
    m_intervalSpin->setValue(60);
    m_intervalSpin->setGeometry(76, 16, 89, 21);
    m_secLabel = newLabel(box, "secLabel", QStringLiteral("秒"), 172, 20);
    m_secLabel->setAlignment(Qt::AlignCenter);
    m_balloonCheck = newCheckBox(box, "balloonCheck", QStringLiteral("新着記事をバルーン表示する"), 16, 44, 177, 17);
    m_visibleIconCheck = newCheckBox(box, "visibleIconCheck", QStringLiteral("アイコンを表示する"), 16, 60, 177, 17);
    m_japanizeCheck = newCheckBox(box, "japanizeCheck", QStringLiteral("日本語対策を有効にする"), 16, 76, 177, 17);
    // Hidden but still loaded and written back, so the stored value passes through the dialog
    // unchanged.
    m_japanizeCheck->setVisible(false);
    m_wrenSignCheck = newCheckBox(box, "wrenSignCheck", QStringLiteral("文末にWrenマークをつける"), 16, 92, 177, 17);
    m_updateBlockCheck = newCheckBox(box, "updateBlockCheck", QStringLiteral("ステータス送信後ボタンを無効にする"), 16, 108, 241, 17);
    m_unreadManagerCheck = newCheckBox(box, "unreadManagerCheck", QStringLiteral("未読管理を行う"), 16, 124, 97, 17);
}

void PreferencesDialog::createBehaviourPage()
{
    QWidget *page = m_behaviourPage = newPage(m_pages, "behaviourPage", QStringLiteral("動作"));

    m_windowsGroup = newGroupBox(page, "windowsGroup", QStringLiteral("動作"), 8, 8, 321, 145);
    QWidget *box = m_windowsGroup;
    m_minimizeInTrayCheck = newCheckBox(box, "minimizeInTrayCheck", QStringLiteral("最小化時にタスクトレイに収納"), 12, 20, 177, 17);
    m_minimizeOnCloseCheck = newCheckBox(box, "minimizeOnCloseCheck", QStringLiteral("終了ボタンで最小化"), 12, 44, 129, 17);
    m_topMostCheck = newCheckBox(box, "topMostCheck", QStringLiteral("常に最前面に"), 12, 68, 129, 17);
    m_doubleClickLabel = newLabel(box, "doubleClickLabel", QStringLiteral("リストをダブルクリックしたときの動作："), 12, 96);
    m_doubleClickCombo = named(new QComboBox(box), "doubleClickCombo");
    m_doubleClickCombo->setEditable(false);
    // The item index is the stored setting: 0 reply, 1 direct message, 2 friend's home.
    // loadPrefsDialog accepts only 0 to 2.
    m_doubleClickCombo->addItems({QStringLiteral("返信"), QStringLiteral("ダイレクトメッセージ"),
                                   QStringLiteral("友達のホーム")});
    m_doubleClickCombo->setGeometry(12, 112, 297, 20);

    m_soundGroup = newGroupBox(page, "soundGroup", QStringLiteral("サウンド"), 8, 160, 321, 81);
    box = m_soundGroup;
    m_sndStatusCheck = newCheckBox(box, "sndStatusCheck", QStringLiteral("新着ステータスがあったときに音を鳴らす"), 12, 16, 241, 17);
    m_sndReplyCheck = newCheckBox(box, "sndReplyCheck", QStringLiteral("新着の返信があったときに音を鳴らす"), 12, 36, 241, 17);
    m_sndMessageCheck = newCheckBox(box, "sndMessageCheck", QStringLiteral("新着メッセージがあるときに音を鳴らす"), 12, 56, 241, 17);
}

void PreferencesDialog::createDisplayPage()
{
    QWidget *page = m_displayPage = newPage(m_pages, "displayPage", QStringLiteral("表示"));

    m_fontGroup = newGroupBox(page, "fontGroup", QStringLiteral("フォント"), 8, 12, 317, 125);
    QWidget *box = m_fontGroup;
    m_fontLabel = named(new QLabel(box), "fontLabel");
    m_fontLabel->setGeometry(12, 20, 293, 29);
    m_fontLabel->setAlignment(Qt::AlignCenter);
    m_fontNoticeLabel = named(new QLabel(QStringLiteral("「行の挿入エラー」が出る時は、「元に戻す」ボタンで設定を初期値に戻してください"), box), "fontNoticeLabel");
    m_fontNoticeLabel->setWordWrap(true);
    // Height follows the wrapped text at 283 pixels but never below 24, so a larger font grows the
    // label downward.
    m_fontNoticeLabel->setGeometry(12, 56, 283, qMax(24, m_fontNoticeLabel->heightForWidth(283)));
    makeMaroon(m_fontNoticeLabel);
    m_defaultColorsButton = newButton(box, "defaultColorsButton", QStringLiteral("元に戻す"), 12, 88);
    m_fontButton = newButton(box, "fontButton", QStringLiteral("参照..."), 228, 88);
    // resetColors puts the default font spec, colour included, back into the font label; the six
    // row-colour buttons keep their choices.
    connect(m_defaultColorsButton, &QPushButton::clicked, this, &PreferencesDialog::resetColors);
    connect(m_fontButton, &QPushButton::clicked, this, &PreferencesDialog::chooseFont);

    m_rowColorGroup = newGroupBox(page, "rowColorGroup", QStringLiteral("リスト行の色"), 8, 144, 317, 125);
    box = m_rowColorGroup;
    // Column headings above the background buttons at x 160 and the text buttons at x 236.
    m_backgroundLabel = newLabel(box, "backgroundLabel", QStringLiteral("背景色"), 176, 16);
    makeBold(m_backgroundLabel);
    m_textLabel = newLabel(box, "textLabel", QStringLiteral("文字色"), 248, 16);
    makeBold(m_textLabel);
    m_colorStatusLabel = newLabel(box, "colorStatusLabel", QStringLiteral("選択されたユーザの発言："), 24, 40);
    // Each row has two identical swatches, so the accessible names tell background from text
    // colour.
    m_statusColorButton = newColorButton(box, "statusColorButton", QStringLiteral("選択されたユーザの発言の背景色"), 160, 36);
    m_statusTextColorButton = newColorButton(box, "statusTextColorButton", QStringLiteral("選択されたユーザの発言の文字色"), 236, 36);
    m_colorReplyLabel = newLabel(box, "colorReplyLabel", QStringLiteral("選択されたユーザへの返信："), 12, 68);
    m_replyColorButton = newColorButton(box, "replyColorButton", QStringLiteral("選択されたユーザへの返信の背景色"), 160, 64);
    m_replyTextColorButton = newColorButton(box, "replyTextColorButton", QStringLiteral("選択されたユーザへの返信の文字色"), 236, 64);
    m_colorReplyToLabel = newLabel(box, "colorReplyToLabel", QStringLiteral("選択されたユーザの返信元："), 12, 96);
    m_replyToColorButton = newColorButton(box, "replyToColorButton", QStringLiteral("選択されたユーザの返信元の背景色"), 160, 92);
    m_replyToTextColorButton = newColorButton(box, "replyToTextColorButton", QStringLiteral("選択されたユーザの返信元の文字色"), 236, 92);
}

void PreferencesDialog::createNetworkPage()
{
    QWidget *page = m_networkPage = newPage(m_pages, "networkPage", QStringLiteral("ネットワーク"));

    m_proxyGroup = newGroupBox(page, "proxyGroup", QStringLiteral("PROXY"), 8, 8, 321, 189);
    QWidget *box = m_proxyGroup;
    m_useProxyCheck = newCheckBox(box, "useProxyCheck", QStringLiteral("PROXYを使う(&U)"), 12, 20, 149, 17);
    // Also when filling the dialog changes the state, not only on a click.
    connect(m_useProxyCheck, &QCheckBox::toggled, this, &PreferencesDialog::onUseProxyToggled);
    m_proxyServerLabel = newLabel(box, "proxyServerLabel", QStringLiteral("PROXYサーバ："), 12, 64);
    m_proxyServerEdit = newEdit(box, "proxyServerEdit", 96, 60, 213, 20);
    // Server and port take plain ASCII, so input methods are switched off in both.
    switchOffInputMethod(m_proxyServerEdit);
    m_proxyPortLabel = newLabel(box, "proxyPortLabel", QStringLiteral("ポート："), 54, 96);
    m_proxyPortEdit = newEdit(box, "proxyPortEdit", 96, 92, 69, 20);
    switchOffInputMethod(m_proxyPortEdit);
    m_proxyUserLabel = newLabel(box, "proxyUserLabel", QStringLiteral("ユーザ名："), 37, 128);
    m_proxyUserEdit = newEdit(box, "proxyUserEdit", 96, 124, 213, 20);
    m_proxyPassLabel = newLabel(box, "proxyPassLabel", QStringLiteral("パスワード："), 31, 160);
    m_proxyPassEdit = newEdit(box, "proxyPassEdit", 96, 156, 213, 20);
    makePasswordEdit(m_proxyPassEdit);
}

void PreferencesDialog::createNgWordPage()
{
    QWidget *page = m_ngWordPage = newPage(m_pages, "ngWordPage", QStringLiteral("NGワード"));

    m_ngWordGroup = newGroupBox(page, "ngWordGroup", QStringLiteral("NGワード"), 8, 8, 321, 261);
    QWidget *box = m_ngWordGroup;
    m_ngWordList = named(new QListWidget(box), "ngWordList");
    // Single selection means removeNgWord deletes at most one row.
    m_ngWordList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ngWordList->setGeometry(12, 20, 297, 161);
    m_ngWordNotice = newLabel(box, "ngWordNotice", QStringLiteral("この設定は次回取得時に有効です"), 12, 184);
    makeMaroon(m_ngWordNotice);
    m_ngWordEdit = newEdit(box, "ngWordEdit", 12, 200, 297, 20);
    m_addButton = newButton(box, "addButton", QStringLiteral("追加"), 152, 228);
    m_removeButton = newButton(box, "removeButton", QStringLiteral("削除"), 232, 228);
    connect(m_addButton, &QPushButton::clicked, this, &PreferencesDialog::addNgWord);
    connect(m_removeButton, &QPushButton::clicked, this, &PreferencesDialog::removeNgWord);

    // The buttons follow the edit and the selection as they change, which is
    // what checking them at every idle moment amounts to.
    connect(m_ngWordEdit, &QLineEdit::textChanged, this, &PreferencesDialog::updateButtons);
    // Enter here adds the word, as "追加" does, instead of pressing "OK".
    m_ngWordEdit->installEventFilter(this);
    connect(m_ngWordList, &QListWidget::itemSelectionChanged, this,
            &PreferencesDialog::updateButtons);
    // Removing a row or clearing the list also rechecks the buttons, so Remove is not left enabled
    // with nothing to remove.
    connect(m_ngWordList->model(), &QAbstractItemModel::rowsRemoved, this,
            &PreferencesDialog::updateButtons);
    connect(m_ngWordList->model(), &QAbstractItemModel::modelReset, this,
            &PreferencesDialog::updateButtons);
}

void PreferencesDialog::setLabelFont(const FontSpec &font)
{
    // chooseFont opens on this spec and hands it, together with the picked font, to specFromFont.
    m_labelFont = font;
    m_fontLabel->setFont(fontFromSpec(font));
    QPalette palette = m_fontLabel->palette();
    const QColor color = QColorFromColor(font.color);
    // An invalid colour leaves the label's current text colour, e.g. the colour of the font shown
    // before.
    if (color.isValid())
        palette.setColor(QPalette::WindowText, color);
    m_fontLabel->setPalette(palette);
    // The label shows the font's description drawn in that font.
    m_fontLabel->setText(fontCaption(font));
}

void PreferencesDialog::updateProxyControls()
{
    // Only the four edits follow the check; their labels stay enabled.
    const bool on = m_useProxyCheck->isChecked();
    m_proxyServerEdit->setEnabled(on);
    m_proxyPortEdit->setEnabled(on);
    m_proxyUserEdit->setEnabled(on);
    m_proxyPassEdit->setEnabled(on);
}

void PreferencesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring the window; only a
    // show by the program resets the dialog.
    if (!event->spontaneous())
        onShow();
}

void PreferencesDialog::onShow()
{
    m_pages->setCurrentWidget(m_timelogPage);
    // Needed on every show: the edits start enabled, and loadPrefsDialog's setChecked(false) on an
    // already unchecked box emits no toggled signal.
    updateProxyControls();
}

void PreferencesDialog::onOkClicked()
{
    // Checks run only with the proxy on, port before server; the first failure is shown and the
    // dialog stays open. With the proxy off any port text passes.
    if (m_useProxyCheck->isChecked()) {
        // Text that isNumber rejects blocks OK.
        if (!isNumber(m_proxyPortEdit->text())) {
            showErrorBox(this,
                         QStringLiteral("ポート番号の入力が正しくありません。\r\n"
                                        "もう一度入力しなおしてください。"),
                         QStringLiteral("入力した値が正しくありません"));
            return;
        }
        if (m_proxyServerEdit->text().isEmpty()) {
            showErrorBox(this, QStringLiteral("PROXYサーバ名を入力してください。"),
                         QStringLiteral("入力してください"));
            return;
        }
    }
    // Ends exec with Accepted, the only path that lets executePrefsDialog apply anything.
    accept();
}

void PreferencesDialog::onCancelClicked()
{
    reject();
}

void PreferencesDialog::onUseProxyToggled()
{
    updateProxyControls();
}

void PreferencesDialog::chooseFont()
{
    QFontDialog dialog(fontFromSpec(m_labelFont), this);
    dialog.setObjectName(QStringLiteral("fontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Cancelling the font dialog leaves the label and m_labelFont untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    setLabelFont(specFromFont(dialog.selectedFont(), m_labelFont));
}

void PreferencesDialog::resetColors()
{
    setLabelFont(FontSpec::defaultValue());
}

bool PreferencesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ngWordEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed even when Add is disabled, so an empty edit never reaches the default
        // OK button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_addButton->isEnabled())
                addNgWord();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreferencesDialog::addNgWord()
{
    const QString word = m_ngWordEdit->text();
    // Guards direct calls with an empty edit; duplicates are not checked, so one word can be added
    // twice.
    if (word.isEmpty())
        return;
    m_ngWordList->addItem(word);
    // Clearing fires textChanged, which disables Add until something is typed.
    m_ngWordEdit->clear();
    m_ngWordEdit->setFocus();
}

void PreferencesDialog::removeNgWord()
{
    const QList<QListWidgetItem *> selected = m_ngWordList->selectedItems();
    for (QListWidgetItem *item : selected)
        delete m_ngWordList->takeItem(m_ngWordList->row(item));
}

void PreferencesDialog::updateButtons()
{
    m_removeButton->setEnabled(!m_ngWordList->selectedItems().isEmpty());
    m_addButton->setEnabled(!m_ngWordEdit->text().isEmpty());
}

// Copies every setting into the controls; call before exec. The font comes from the caller rather
// than from the settings.
void loadPrefsDialog(PreferencesDialog &form, const Settings &prefs, const FontSpec &listFont)
{
    form.m_usernameEdit->setText(prefs.username());
    form.m_passwordEdit->setText(prefs.password());
    form.m_showUsernameCheck->setChecked(prefs.showUsername());
    // Example: a stored 10 shows as 30, a stored 100000 as 86400.
    form.m_intervalSpin->setValue(qBound(intervalMin, int(prefs.interval()), intervalMax));
    form.m_balloonCheck->setChecked(prefs.enableBalloon());
    form.m_visibleIconCheck->setChecked(prefs.visibleIcon());
    form.m_japanizeCheck->setChecked(prefs.enableJapanize());
    form.m_wrenSignCheck->setChecked(prefs.addWrenSign());
    form.m_updateBlockCheck->setChecked(prefs.enableUpdateBlock());
    form.m_unreadManagerCheck->setChecked(prefs.enableUnreadManager());

    form.m_minimizeInTrayCheck->setChecked(prefs.minimizeInTaskTray());
    form.m_minimizeOnCloseCheck->setChecked(prefs.minimizeOnClose());
    form.m_topMostCheck->setChecked(prefs.topMost());
    const int mode = prefs.doubleClickAction();
    // Outside 0 to 2 the combo shows no item, and applyPrefsDialog then writes -1 back.
    form.m_doubleClickCombo->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : -1);
    form.m_sndStatusCheck->setChecked(prefs.sndStatus());
    form.m_sndReplyCheck->setChecked(prefs.sndReply());
    form.m_sndMessageCheck->setChecked(prefs.sndMessage());

    form.setLabelFont(listFont);
    form.m_statusColorButton->setSelectionColor(prefs.listStatusColor());
    form.m_statusTextColorButton->setSelectionColor(prefs.listStatusTextColor());
    form.m_replyColorButton->setSelectionColor(prefs.listReplyColor());
    form.m_replyTextColorButton->setSelectionColor(prefs.listReplyTextColor());
    form.m_replyToColorButton->setSelectionColor(prefs.listReplyToColor());
    form.m_replyToTextColorButton->setSelectionColor(prefs.listReplyToTextColor());

    // A change of state here runs onUseProxyToggled; when the state stays the same, onShow sets
    // the edits.
    form.m_useProxyCheck->setChecked(prefs.useProxy());
    form.m_proxyServerEdit->setText(prefs.proxyServer());
    // A stored port of 0 shows as "0".
    form.m_proxyPortEdit->setText(QString::number(prefs.proxyPort()));
    form.m_proxyUserEdit->setText(prefs.proxyUser());
    form.m_proxyPassEdit->setText(prefs.proxyPass());

    form.m_ngWordList->clear();
    form.m_ngWordList->addItems(prefs.ngWords());
    // Adding rows changes no selection, so the buttons are rechecked explicitly.
    form.updateButtons();

    // A value whose bytes in the settings file could not be read shows its
    // default; the field says so (the file keeps the line until it is set).
    const std::pair<const char *, QWidget *> fields[] = {
        {"Username", form.m_usernameEdit},
        {"Password", form.m_passwordEdit},
        {"ShowUsername", form.m_showUsernameCheck},
        {"Interval", form.m_intervalSpin},
        {"EnableBalloon", form.m_balloonCheck},
        {"VisibleIcon", form.m_visibleIconCheck},
        {"EnableJapanize", form.m_japanizeCheck},
        {"AddWrenSign", form.m_wrenSignCheck},
        {"EnableUpdateBlock", form.m_updateBlockCheck},
        {"EnableUnreadManager", form.m_unreadManagerCheck},
        {"MinimizeInTaskTray", form.m_minimizeInTrayCheck},
        {"MinimizeOnClose", form.m_minimizeOnCloseCheck},
        {"TopMost", form.m_topMostCheck},
        {"ListDubbleClickMode", form.m_doubleClickCombo},
        {"SndStatus", form.m_sndStatusCheck},
        {"SndReply", form.m_sndReplyCheck},
        {"SndMessage", form.m_sndMessageCheck},
        {"ListStatusColor", form.m_statusColorButton},
        {"ListStatusTextColor", form.m_statusTextColorButton},
        {"ListReplyColor", form.m_replyColorButton},
        {"ListReplyTextColor", form.m_replyTextColorButton},
        {"ListReplyToColor", form.m_replyToColorButton},
        {"ListReplyToTextColor", form.m_replyToTextColorButton},
        {"UseProxy", form.m_useProxyCheck},
        {"ProxyServer", form.m_proxyServerEdit},
        {"ProxyPort", form.m_proxyPortEdit},
        {"ProxyUser", form.m_proxyUserEdit},
        {"ProxyPass", form.m_proxyPassEdit},
    };
    // Each listed field's tooltip is set or cleared; keys match case-sensitively, and settings
    // without a field here, such as the NG words, get no hint.
    const QStringList unreadable = prefs.unreadableKeys();
    for (const auto &[key, widget] : fields) {
        widget->setToolTip(unreadable.contains(QLatin1String(key)) ? unreadableValueHint() : QString());
    }
}

// One text shared by every field whose stored value could not be read.
QString unreadableValueHint()
{
    return QStringLiteral("設定ファイルのこの値は読み取れませんでした。変更するまでファイルの内容はそのまま残ります。");
}

void applyPrefsDialog(const PreferencesDialog &form, QWidget *owner, Settings &prefs,
                      PreferencesTarget &target)
{
    // 1. Account.
    prefs.setUsername(form.m_usernameEdit->text());
    // Set before the title update of step 5, which shows the user name.
    prefs.setPassword(form.m_passwordEdit->text());

    // 2. Refresh period; the window decides whether its countdown restarts.
    prefs.setInterval(form.m_intervalSpin->value());
    // The target gets the value as read back from the settings.
    target.setRefreshInterval(prefs.interval());

    // 3. Balloon and proxy. A port left as a non-number behind an unchecked
    // proxy box keeps the previous port rather than stopping the copy-back.
    prefs.setEnableBalloon(form.m_balloonCheck->isChecked());
    prefs.setUseProxy(form.m_useProxyCheck->isChecked());
    prefs.setProxyServer(form.m_proxyServerEdit->text());
    prefs.setProxyUser(form.m_proxyUserEdit->text());
    prefs.setProxyPass(form.m_proxyPassEdit->text());
    qint32 port = 0;
    // "8080" stores 8080; text strToIntDef cannot convert leaves the previous port.
    if (strToIntDef(form.m_proxyPortEdit->text(), port))
        prefs.setProxyPort(port);

    // 4. Icons.
    prefs.setVisibleIcon(form.m_visibleIconCheck->isChecked());
    // Only turning icons off acts here; turning them on triggers nothing.
    if (!prefs.visibleIcon())
        target.clearIconView();

    // 5. Title, after the user name of step 1 is in place.
    prefs.setShowUsername(form.m_showUsernameCheck->isChecked());
    target.updateTitle();

    // 6. Window behaviour.
    prefs.setAddWrenSign(form.m_wrenSignCheck->isChecked());
    prefs.setMinimizeInTaskTray(form.m_minimizeInTrayCheck->isChecked());
    prefs.setMinimizeOnClose(form.m_minimizeOnCloseCheck->isChecked());
    prefs.setTopMost(form.m_topMostCheck->isChecked());

    // 7. List font, applied to the lists and input controls at once.
    target.applyFonts(form.labelFontSpec());

    // 8.
    prefs.setEnableJapanize(form.m_japanizeCheck->isChecked());

    // 9. NG words, written at once. A failed write is reported and the
    // remaining settings still apply: the list itself is kept in memory and
    // reaches the file at shutdown.
    QStringList words;
    for (int i = 0; i < form.m_ngWordList->count(); ++i)
        words << form.m_ngWordList->item(i)->text();
    // The list is stored before the write, so a failed write still leaves it in memory.
    prefs.setNgWords(words);
    try {
        prefs.saveNgWords();
    } catch (const SettingsError &error) {
        // The box belongs to the owner, captioned with its window's title, or has no caption
        // without an owner.
        showErrorBox(owner, QString::fromUtf8(error.what()), owner ? owner->window()->windowTitle() : QString());
    }

    // 10. Row colours.
    prefs.setListStatusColor(form.m_statusColorButton->selectionColor());
    prefs.setListReplyColor(form.m_replyColorButton->selectionColor());
    prefs.setListReplyToColor(form.m_replyToColorButton->selectionColor());
    prefs.setListStatusTextColor(form.m_statusTextColorButton->selectionColor());
    prefs.setListReplyTextColor(form.m_replyTextColorButton->selectionColor());
    prefs.setListReplyToTextColor(form.m_replyToTextColorButton->selectionColor());
    // One repaint after all six colours are stored.
    target.repaintLists();

    // 11. -1 when no item is chosen.
    prefs.setDoubleClickAction(form.m_doubleClickCombo->currentIndex());

    // 12.
    prefs.setEnableUpdateBlock(form.m_updateBlockCheck->isChecked());
    prefs.setEnableUnreadManager(form.m_unreadManagerCheck->isChecked());
    prefs.setSndStatus(form.m_sndStatusCheck->isChecked());
    prefs.setSndReply(form.m_sndReplyCheck->isChecked());
    prefs.setSndMessage(form.m_sndMessageCheck->isChecked());
}

bool executePrefsDialog(QWidget *owner, Settings &prefs, PreferencesTarget &target)
{
    // The owner may take the dialog along if it goes away while the dialog is
    // open; then nothing is applied to it.
    QPointer<PreferencesDialog> form = new PreferencesDialog(owner);
    // The guard deletes the dialog on every exit, including an exception from applyPrefsDialog;
    // deleting a null pointer does nothing.
    const auto destroy = qScopeGuard([&form] { delete form.data(); });
    loadPrefsDialog(*form, prefs, target.currentListFont());
    const int result = form->exec();
    // The pointer is tested first, so a dialog already gone is never read.
    if (!form || result != QDialog::Accepted)
        return false;
    applyPrefsDialog(*form, owner, prefs, target);
    return true;
}
