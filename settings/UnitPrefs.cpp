/*
 * Builds the preferences dialog by hand, with each control at fixed pixel bounds on five tab
 * pages, and moves values between it and the stored preferences. ExecutePrefsDialog is the entry:
 * it creates the form, fills it with LoadPrefsDialog, runs it modally and, only on acceptance,
 * copies the controls back with ApplyPrefsDialog, which also tells the IPrefsTarget window which
 * changes to act on. Helper functions create, name and place controls; Place and FitUnderTitle
 * then adjust the design bounds to the fonts and style in use. The enabled states of the proxy
 * edits and the NG word buttons follow signals from the controls rather than a poll.
 */
#include "UnitPrefs.h"

#include "UnitColorPickerButton.h"
#include "UnitGuiUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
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

// Maroon for the notice labels.
const QColor clMaroon(0x80, 0, 0);
// Refresh interval bounds in seconds, 30 up to 86400, which is one day; the spin box range and the
// clamp in LoadPrefsDialog both use them.
constexpr int IntervalMin = 30;
constexpr int IntervalMax = 86400;

// Every input error and the file error go through here: a modal box with the
// error icon, a child of `parent` when there is one.
void ShowErrorBox(QWidget *parent, const QString &text, const QString &caption)
{
    // exec blocks until the box is closed; with a null parent the box is a window of its own.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBoxPrefs"));
    box.exec();
}

// Controls sit at their design bounds. A caption that needs more room than the
// design width (fonts differ between desktops) gets it, up to the parent's edge.
void Place(QWidget *widget, int x, int y, int width, int height)
{
    // A check box at x 12 with design width 129 whose caption needs 150, in a parent 321 wide,
    // gets max(129, min(150, 321 - 12 - 4)) = 150; a narrow parent caps the growth but never
    // shrinks the design width, and a widget that fits keeps its bounds.
    const int needed = widget->sizeHint().width();
    if (needed > width) {
        const QWidget *parent = widget->parentWidget();
        // The parent's width must already be set, which is why each group box gets its geometry
        // before its children are placed; a widget without a parent takes its hint.
        width = parent ? qMax(width, qMin(needed, parent->width() - x - 4)) : needed;
    }
    widget->setGeometry(x, y, width, height);
}

// Windows draws a group box's frame through its title, so the controls start
// 16 pixels down; styles that put the title above the frame need a few more.
void FitUnderTitle(QGroupBox *box)
{
    // Polishing first makes the style's final contents rectangle available.
    box->ensurePolished();
    // A contents top at 22 gives a shift of 6, and every direct child moves 6 pixels down; a top
    // at or above 16 leaves the box as designed.
    const int shift = box->contentsRect().top() - 16;
    if (shift <= 0)
        return;
    // Only direct children move, since nested widgets go along with them; running this twice on
    // one box would shift it twice.
    const QList<QWidget *> children = box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->move(child->x(), child->y() + shift);
}

template <typename W>
W *Named(W *widget, const char *name)
{
    // The name is read as Latin-1 and becomes the widget's object name.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QGroupBox *NewGroupBox(QWidget *parent, const char *name, const QString &caption, int x, int y,
                       int width, int height)
{
    auto *box = Named(new QGroupBox(caption, parent), name);
    box->setGeometry(x, y, width, height);
    return box;
}

// A label given only its position sizes itself to its text.
QLabel *NewLabel(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    auto *label = Named(new QLabel(caption, parent), name);
    label->move(x, y);
    // Sized to the text after the move, so only the position is fixed.
    label->adjustSize();
    return label;
}

QCheckBox *NewCheckBox(QWidget *parent, const char *name, const QString &caption, int x, int y,
                       int width, int height)
{
    auto *box = Named(new QCheckBox(caption, parent), name);
    Place(box, x, y, width, height);
    return box;
}

QLineEdit *NewEdit(QWidget *parent, const char *name, int x, int y, int width, int height)
{
    auto *edit = Named(new QLineEdit(parent), name);
    edit->setGeometry(x, y, width, height);
    return edit;
}

QPushButton *NewButton(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    auto *button = Named(new QPushButton(caption, parent), name);
    // Every button has the design size 75 by 25, widened by Place when its caption needs more.
    Place(button, x, y, 75, 25);
    return button;
}

TColorPickerButton *NewColorButton(QWidget *parent, const char *name, int x, int y)
{
    auto *button = Named(new TColorPickerButton(parent), name);
    // The popup texts and options are set explicitly, matching the picker's own defaults.
    button->SetCustomText(QStringLiteral("カスタム"));
    button->SetDefaultText(QStringLiteral("標準"));
    button->SetPopupSpacing(8);
    button->SetShowSystemColors(false);
    // Fixed at 69 by 22, without Place's widening.
    button->setGeometry(x, y, 69, 22);
    return button;
}

// Every typed character shows as "*", and no input method composes in it.
void MakePasswordEdit(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet applies to this edit alone.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void SwitchOffInputMethod(QLineEdit *edit)
{
    // With the input method off, keystrokes reach the edit directly; the hints ask for Latin input
    // without prediction.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
}

void MakeMaroon(QLabel *label)
{
    QPalette palette = label->palette();
    // Only the text colour role changes; the rest of the palette stays as inherited.
    palette.setColor(QPalette::WindowText, clMaroon);
    label->setPalette(palette);
}

void MakeBold(QLabel *label)
{
    QFont bold;
    bold.setBold(true); // only the weight; family and size still come from the dialog
    label->setFont(bold);
    // Resized again because bold text is wider than the plain text NewLabel measured.
    label->adjustSize();
}

} // namespace

// The flags give a title bar with only a close button, and a frame that cannot be resized on
// Windows.
TFormPrefs::TFormPrefs(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormPrefs"));
    setWindowTitle(QStringLiteral("設定"));
    QFont dialogFont = FontFromSpec(TFontSpec::Default());
    // The dialog font comes from the default spec but with a fixed pixel size of 12, whatever size
    // the spec gives.
    dialogFont.setPixelSize(12);
    setFont(dialogFont);
    // The fixed size is set before any control exists, since Place reads the parent's width when
    // widening.
    setFixedSize(362, 358);
    move(206, 198);

    PageControlPrefs = Named(new QTabWidget(this), "PageControlPrefs");
    // The tab widget gets its geometry before the pages, since NewPage sizes each page from it.
    PageControlPrefs->setGeometry(8, 8, 345, 305);

    // The tabs appear in this order.
    CreatePageRaderad();
    CreatePageDo();
    CreatePageDisplay();
    CreatePageNetwork();
    CreatePageNGWord();

    ButtonOK = NewButton(this, "ButtonOK", QStringLiteral("OK"), 192, 324);
    // The default button, so Enter in the dialog presses OK and runs its checks.
    ButtonOK->setDefault(true);
    Buttoncancel = NewButton(this, "Buttoncancel", QStringLiteral("キャンセル"), 276, 324);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormPrefs::ButtonOKClick);
    connect(Buttoncancel, &QPushButton::clicked, this, &TFormPrefs::ButtoncancelClick);

    // Runs after every page exists, so each group box's children are all in place when shifted.
    const QList<QGroupBox *> boxes = findChildren<QGroupBox *>();
    for (QGroupBox *box : boxes)
        FitUnderTitle(box);

    SetLabelFont(TFontSpec::Default());
    // Sets the NG word buttons' first enabled state.
    ApplicationEventsPrefsIdle();
}

TFormPrefs::~TFormPrefs()
{
    // The controls still signal while they are torn down (the list's rows go);
    // the handlers must not run on a form that is half gone.
    const QList<QObject *> children = findChildren<QObject *>();
    // disconnect(this) removes each connection from a child to this form; connections among the
    // children stay.
    for (QObject *child : children)
        child->disconnect(this);
}

namespace {

// A page as large as the tab widget's page area will be.
QWidget *NewPage(QTabWidget *pages, const char *name, const QString &caption)
{
    // Created without a parent; addTab reparents it to the tab widget.
    auto *page = Named(new QWidget, name);
    pages->addTab(page, caption);
    // With the 345 by 305 tab widget a page starts at 337 by 277, room for the lowest group boxes,
    // which end at 269.
    page->resize(pages->width() - 8, pages->height() - 28);
    return page;
}

} // namespace

void TFormPrefs::CreatePageRaderad()
{
    QWidget *page = TabSheetRaderad = NewPage(PageControlPrefs, "TabSheetRaderad", QStringLiteral("Timelog"));

    GroupBoxAccount = NewGroupBox(page, "GroupBoxAccount", QStringLiteral("アカウント"), 8, 8, 321, 105);
    QWidget *box = GroupBoxAccount;
    LabelUsername = NewLabel(box, "LabelUsername", QStringLiteral("ユーザ名："), 16, 20);
    EditUsername = NewEdit(box, "EditUsername", 76, 16, 233, 20);
    LabelPassword = NewLabel(box, "LabelPassword", QStringLiteral("パスワード："), 10, 52);
    EditPassword = NewEdit(box, "EditPassword", 76, 48, 233, 20);
    MakePasswordEdit(EditPassword);
    CheckBoxShowUsername = NewCheckBox(box, "CheckBoxShowUsername", QStringLiteral("ユーザ名を表示する"), 16, 76, 177, 17);

    GroupBoxUpdate = NewGroupBox(page, "GroupBoxUpdate", QStringLiteral("更新"), 8, 120, 321, 149);
    box = GroupBoxUpdate;
    LabelInterval = NewLabel(box, "LabelInterval", QStringLiteral("更新頻度："), 16, 20);
    SpinEditInterval = Named(new QSpinBox(box), "SpinEditInterval");
    // The range is set first, so the initial 60 and later loads are held to 30..86400.
    SpinEditInterval->setRange(IntervalMin, IntervalMax);
    SpinEditInterval->setSingleStep(1);
    SpinEditInterval->setValue(60);
    SpinEditInterval->setGeometry(76, 16, 89, 21);
    LabelSec = NewLabel(box, "LabelSec", QStringLiteral("秒"), 172, 20);
    LabelSec->setAlignment(Qt::AlignCenter);
    CheckBoxBalloon = NewCheckBox(box, "CheckBoxBalloon", QStringLiteral("新着記事をバルーン表示する"), 16, 44, 177, 17);
    CheckBoxVisibleIcon = NewCheckBox(box, "CheckBoxVisibleIcon", QStringLiteral("アイコンを表示する"), 16, 60, 177, 17);
    CheckBoxJapanize = NewCheckBox(box, "CheckBoxJapanize", QStringLiteral("日本語対策を有効にする"), 16, 76, 177, 17);
    // Hidden but still loaded and applied, so its stored value goes round unchanged.
    CheckBoxJapanize->setVisible(false);
    CheckBoxWrenSign = NewCheckBox(box, "CheckBoxWrenSign", QStringLiteral("文末にWrenマークをつける"), 16, 92, 177, 17);
    CheckBoxEnableStatusBlock = NewCheckBox(box, "CheckBoxEnableStatusBlock", QStringLiteral("ステータス送信後ボタンを無効にする"), 16, 108, 241, 17);
    CheckBoxUnread = NewCheckBox(box, "CheckBoxUnread", QStringLiteral("未読管理を行う"), 16, 124, 97, 17);
}

void TFormPrefs::CreatePageDo()
{
    QWidget *page = TabSheetDo = NewPage(PageControlPrefs, "TabSheetDo", QStringLiteral("動作"));

    GroupBoxWindows = NewGroupBox(page, "GroupBoxWindows", QStringLiteral("動作"), 8, 8, 321, 145);
    QWidget *box = GroupBoxWindows;
    CheckBoxMinimize = NewCheckBox(box, "CheckBoxMinimize", QStringLiteral("最小化時にタスクトレイに収納"), 12, 20, 177, 17);
    CheckBoxClose = NewCheckBox(box, "CheckBoxClose", QStringLiteral("終了ボタンで最小化"), 12, 44, 129, 17);
    CheckBoxTopMost = NewCheckBox(box, "CheckBoxTopMost", QStringLiteral("常に最前面に"), 12, 68, 129, 17);
    LabelDubbleClick = NewLabel(box, "LabelDubbleClick", QStringLiteral("リストをダブルクリックしたときの動作："), 12, 96);
    ComboBoxDubbleClick = Named(new QComboBox(box), "ComboBoxDubbleClick");
    // Not editable, so currentIndex is an item's row or -1; items 0, 1 and 2 are the values stored
    // as the double-click mode.
    ComboBoxDubbleClick->setEditable(false);
    ComboBoxDubbleClick->addItems({QStringLiteral("返信"), QStringLiteral("ダイレクトメッセージ"),
                                   QStringLiteral("友達のホーム")});
    ComboBoxDubbleClick->setGeometry(12, 112, 297, 20);

    GroupBoxSound = NewGroupBox(page, "GroupBoxSound", QStringLiteral("サウンド"), 8, 160, 321, 81);
    box = GroupBoxSound;
    CheckBoxSndStatus = NewCheckBox(box, "CheckBoxSndStatus", QStringLiteral("新着ステータスがあったときに音を鳴らす"), 12, 16, 241, 17);
    CheckBoxSndReply = NewCheckBox(box, "CheckBoxSndReply", QStringLiteral("新着の返信があったときに音を鳴らす"), 12, 36, 241, 17);
    CheckBoxSndMessage = NewCheckBox(box, "CheckBoxSndMessage", QStringLiteral("新着メッセージがあるときに音を鳴らす"), 12, 56, 241, 17);
}

void TFormPrefs::CreatePageDisplay()
{
    QWidget *page = TabSheet1 = NewPage(PageControlPrefs, "TabSheet1", QStringLiteral("表示"));

    GroupBoxFont = NewGroupBox(page, "GroupBoxFont", QStringLiteral("フォント"), 8, 12, 317, 125);
    QWidget *box = GroupBoxFont;
    LabelFont = Named(new QLabel(box), "LabelFont");
    LabelFont->setGeometry(12, 20, 293, 29);
    LabelFont->setAlignment(Qt::AlignCenter);
    LabelFontNotice = Named(new QLabel(QStringLiteral("「行の挿入エラー」が出る時は、「元に戻す」ボタンで設定を初期値に戻してください"), box), "LabelFontNotice");
    LabelFontNotice->setWordWrap(true);
    // Word-wrapped at 283 pixels, with the height that width needs and never under 24.
    LabelFontNotice->setGeometry(12, 56, 283, qMax(24, LabelFontNotice->heightForWidth(283)));
    MakeMaroon(LabelFontNotice);
    ButtonDefault = NewButton(box, "ButtonDefault", QStringLiteral("元に戻す"), 12, 88);
    ButtonFont = NewButton(box, "ButtonFont", QStringLiteral("参照..."), 228, 88);
    connect(ButtonDefault, &QPushButton::clicked, this, &TFormPrefs::ButtonDefaultClick);
    connect(ButtonFont, &QPushButton::clicked, this, &TFormPrefs::ButtonFontClick);

    GroupBoxListLineColor = NewGroupBox(page, "GroupBoxListLineColor", QStringLiteral("リスト行の色"), 8, 144, 317, 125);
    box = GroupBoxListLineColor;
    LabelBG = NewLabel(box, "LabelBG", QStringLiteral("背景色"), 176, 16);
    MakeBold(LabelBG);
    LabelTEXT = NewLabel(box, "LabelTEXT", QStringLiteral("文字色"), 248, 16);
    MakeBold(LabelTEXT);
    LabelColorStatus = NewLabel(box, "LabelColorStatus", QStringLiteral("選択されたユーザの発言："), 24, 40);
    // Each row has a background picker at x 160 and a text picker at x 236, under the bold column
    // labels.
    ColorPickerButtonStatus = NewColorButton(box, "ColorPickerButtonStatus", 160, 36);
    ColorPickerButtonStatusText = NewColorButton(box, "ColorPickerButtonStatusText", 236, 36);
    LabelColorReply = NewLabel(box, "LabelColorReply", QStringLiteral("選択されたユーザへの返信："), 12, 68);
    ColorPickerButtonReply = NewColorButton(box, "ColorPickerButtonReply", 160, 64);
    ColorPickerButtonReplyText = NewColorButton(box, "ColorPickerButtonReplyText", 236, 64);
    LabelColorReplyTo = NewLabel(box, "LabelColorReplyTo", QStringLiteral("選択されたユーザの返信元："), 12, 96);
    ColorPickerButtonReplyTo = NewColorButton(box, "ColorPickerButtonReplyTo", 160, 92);
    ColorPickerButtonReplyToText = NewColorButton(box, "ColorPickerButtonReplyToText", 236, 92);
}

void TFormPrefs::CreatePageNetwork()
{
    QWidget *page = TabSheetNetwork = NewPage(PageControlPrefs, "TabSheetNetwork", QStringLiteral("ネットワーク"));

    GroupBoxProxy = NewGroupBox(page, "GroupBoxProxy", QStringLiteral("PROXY"), 8, 8, 321, 189);
    QWidget *box = GroupBoxProxy;
    CheckBoxUseProxy = NewCheckBox(box, "CheckBoxUseProxy", QStringLiteral("PROXYを使う(&U)"), 12, 20, 149, 17);
    // Also when filling the dialog changes the state, not only on a click.
    connect(CheckBoxUseProxy, &QCheckBox::toggled, this, &TFormPrefs::CheckBoxUseProxyClick);
    LabelProxy = NewLabel(box, "LabelProxy", QStringLiteral("PROXYサーバ："), 12, 64);
    EditProxy = NewEdit(box, "EditProxy", 96, 60, 213, 20);
    // Host and port get no input method, so typed text arrives as plain characters.
    SwitchOffInputMethod(EditProxy);
    LabelPort = NewLabel(box, "LabelPort", QStringLiteral("ポート："), 54, 96);
    EditPort = NewEdit(box, "EditPort", 96, 92, 69, 20);
    SwitchOffInputMethod(EditPort);
    LabelUser = NewLabel(box, "LabelUser", QStringLiteral("ユーザ名："), 37, 128);
    EditUser = NewEdit(box, "EditUser", 96, 124, 213, 20);
    LabelPass = NewLabel(box, "LabelPass", QStringLiteral("パスワード："), 31, 160);
    EditPass = NewEdit(box, "EditPass", 96, 156, 213, 20);
    MakePasswordEdit(EditPass);
}

void TFormPrefs::CreatePageNGWord()
{
    QWidget *page = TabSheetNGWord = NewPage(PageControlPrefs, "TabSheetNGWord", QStringLiteral("NGワード"));

    GroupBoxNGWord = NewGroupBox(page, "GroupBoxNGWord", QStringLiteral("NGワード"), 8, 8, 321, 261);
    QWidget *box = GroupBoxNGWord;
    ListBoxNGWord = Named(new QListWidget(box), "ListBoxNGWord");
    ListBoxNGWord->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoxNGWord->setGeometry(12, 20, 297, 161);
    LabelNGWordNotice = NewLabel(box, "LabelNGWordNotice", QStringLiteral("この設定は次回取得時に有効です"), 12, 184);
    MakeMaroon(LabelNGWordNotice);
    EditNGWord = NewEdit(box, "EditNGWord", 12, 200, 297, 20);
    ButtonAdd = NewButton(box, "ButtonAdd", QStringLiteral("追加"), 152, 228);
    ButtonDel = NewButton(box, "ButtonDel", QStringLiteral("削除"), 232, 228);
    connect(ButtonAdd, &QPushButton::clicked, this, &TFormPrefs::ButtonAddClick);
    connect(ButtonDel, &QPushButton::clicked, this, &TFormPrefs::ButtonDelClick);

    // The buttons follow the edit and the selection as they change, which is
    // what checking them at every idle moment amounts to.
    connect(EditNGWord, &QLineEdit::textChanged, this, &TFormPrefs::ApplicationEventsPrefsIdle);
    connect(ListBoxNGWord, &QListWidget::itemSelectionChanged, this,
            &TFormPrefs::ApplicationEventsPrefsIdle);
    // Row removals and a model reset recheck the buttons too, covering deletions and the clear in
    // LoadPrefsDialog.
    connect(ListBoxNGWord->model(), &QAbstractItemModel::rowsRemoved, this,
            &TFormPrefs::ApplicationEventsPrefsIdle);
    connect(ListBoxNGWord->model(), &QAbstractItemModel::modelReset, this,
            &TFormPrefs::ApplicationEventsPrefsIdle);
}

void TFormPrefs::SetLabelFont(const TFontSpec &font)
{
    // Keeps the whole spec, its colour included, for the font dialog and for reading back.
    FLabelFont = font;
    LabelFont->setFont(FontFromSpec(font));
    QPalette palette = LabelFont->palette();
    const QColor color = QColorFromColor(font.Color);
    // An invalid colour leaves the label's current text colour in place, which may be one set by
    // an earlier call.
    if (color.isValid())
        palette.setColor(QPalette::WindowText, color);
    LabelFont->setPalette(palette);
    // The caption from FontCaption is shown in the font it describes.
    LabelFont->setText(FontCaption(font));
}

void TFormPrefs::UpdateProxyControls()
{
    // One check drives all four proxy edits.
    const bool on = CheckBoxUseProxy->isChecked();
    EditProxy->setEnabled(on);
    EditPort->setEnabled(on);
    EditUser->setEnabled(on);
    EditPass->setEnabled(on);
}

void TFormPrefs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a window; only the
    // show from exec runs FormShow, so the dialog opens on the first tab each time.
    if (!event->spontaneous())
        FormShow();
}

void TFormPrefs::FormShow()
{
    PageControlPrefs->setCurrentWidget(TabSheetRaderad);
    // Needed here as well: setChecked in LoadPrefsDialog emits toggled only on a change, so a box
    // that stays unchecked would leave the edits enabled.
    UpdateProxyControls();
}

void TFormPrefs::ButtonOKClick()
{
    // Checks apply only with the proxy on; the port is checked before the server name, and the
    // first failure shows its box and leaves the dialog open.
    if (CheckBoxUseProxy->isChecked()) {
        if (!IsNumber(EditPort->text())) {
            ShowErrorBox(this,
                         QStringLiteral("ポート番号の入力が正しくありません。\r\n"
                                        "もう一度入力しなおしてください。"),
                         QStringLiteral("入力した値が正しくありません"));
            return;
        }
        if (EditProxy->text().isEmpty()) {
            ShowErrorBox(this, QStringLiteral("PROXYサーバ名を入力してください。"),
                         QStringLiteral("入力してください"));
            return;
        }
    }
    // accept ends exec with Accepted, which is what makes ExecutePrefsDialog apply the values.
    accept();
}

void TFormPrefs::ButtoncancelClick()
{
    reject();
}

void TFormPrefs::CheckBoxUseProxyClick()
{
    UpdateProxyControls();
}

void TFormPrefs::ButtonFontClick()
{
    // Starts from the current spec, in Qt's own dialog rather than the platform's.
    QFontDialog dialog(FontFromSpec(FLabelFont), this);
    dialog.setObjectName(QStringLiteral("FontDialogFont"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Cancel keeps the current font.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The previous spec goes in with the chosen font, so SpecFromFont builds the new spec from
    // both.
    SetLabelFont(SpecFromFont(dialog.selectedFont(), FLabelFont));
}

void TFormPrefs::ButtonDefaultClick()
{
    SetLabelFont(TFontSpec::Default());
}

void TFormPrefs::ButtonAddClick()
{
    const QString word = EditNGWord->text();
    // Empty text adds nothing; a word already listed is added again.
    if (word.isEmpty())
        return;
    ListBoxNGWord->addItem(word);
    // Cleared and refocused for the next word; the clear's textChanged disables Add again.
    EditNGWord->clear();
    EditNGWord->setFocus();
}

void TFormPrefs::ButtonDelClick()
{
    const QList<QListWidgetItem *> selected = ListBoxNGWord->selectedItems();
    // Each row is looked up afresh, since taking an item shifts the rows after it; takeItem hands
    // the item over, and it is then deleted.
    for (QListWidgetItem *item : selected)
        delete ListBoxNGWord->takeItem(ListBoxNGWord->row(item));
}

void TFormPrefs::ApplicationEventsPrefsIdle()
{
    // Delete needs a selection, Add a non-empty edit.
    ButtonDel->setEnabled(!ListBoxNGWord->selectedItems().isEmpty());
    ButtonAdd->setEnabled(!EditNGWord->text().isEmpty());
}

void LoadPrefsDialog(TFormPrefs &form, const TWrenPrefs &prefs, const TFontSpec &listFont)
{
    form.EditUsername->setText(prefs.Username());
    form.EditPassword->setText(prefs.Password());
    form.CheckBoxShowUsername->setChecked(prefs.ShowUsername());
    // A stored interval outside the range is clamped: 10 shows as 30, 100000 as 86400.
    form.SpinEditInterval->setValue(qBound(IntervalMin, int(prefs.Interval()), IntervalMax));
    form.CheckBoxBalloon->setChecked(prefs.EnableBalloon());
    form.CheckBoxVisibleIcon->setChecked(prefs.VisibleIcon());
    form.CheckBoxJapanize->setChecked(prefs.EnableJapanize());
    form.CheckBoxWrenSign->setChecked(prefs.AddWrenSign());
    form.CheckBoxEnableStatusBlock->setChecked(prefs.EnableUpdateBlock());
    form.CheckBoxUnread->setChecked(prefs.EnableUnreadManager());

    form.CheckBoxMinimize->setChecked(prefs.MinimizeInTaskTray());
    form.CheckBoxClose->setChecked(prefs.MinimizeOnClose());
    form.CheckBoxTopMost->setChecked(prefs.TopMost());
    const int mode = prefs.ListDubbleClickMode();
    // A mode outside 0..2 selects no item, and ApplyPrefsDialog then stores -1 unless one is
    // picked.
    form.ComboBoxDubbleClick->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : -1);
    form.CheckBoxSndStatus->setChecked(prefs.SndStatus());
    form.CheckBoxSndReply->setChecked(prefs.SndReply());
    form.CheckBoxSndMessage->setChecked(prefs.SndMessage());

    form.SetLabelFont(listFont);
    form.ColorPickerButtonStatus->SetSelectionColor(prefs.ListStatusColor());
    form.ColorPickerButtonStatusText->SetSelectionColor(prefs.ListStatusTextColor());
    form.ColorPickerButtonReply->SetSelectionColor(prefs.ListReplyColor());
    form.ColorPickerButtonReplyText->SetSelectionColor(prefs.ListReplyTextColor());
    form.ColorPickerButtonReplyTo->SetSelectionColor(prefs.ListReplyToColor());
    form.ColorPickerButtonReplyToText->SetSelectionColor(prefs.ListReplyToTextColor());

    // Checked before the edits are filled; its toggled signal, when the state changes, updates
    // their enabled state.
    form.CheckBoxUseProxy->setChecked(prefs.UseProxy());
    form.EditProxy->setText(prefs.ProxyServer());
    // The port is shown as decimal text and checked again on OK.
    form.EditPort->setText(QString::number(prefs.ProxyPort()));
    form.EditUser->setText(prefs.ProxyUser());
    form.EditPass->setText(prefs.ProxyPass());

    // Cleared first, so loading twice does not repeat the words.
    form.ListBoxNGWord->clear();
    form.ListBoxNGWord->addItems(prefs.NGWordList());
    // Called directly, since filling the list and the edit need not emit the signals that recheck
    // the buttons.
    form.ApplicationEventsPrefsIdle();
}

void ApplyPrefsDialog(const TFormPrefs &form, QWidget *owner, TWrenPrefs &prefs,
                      IPrefsTarget &target)
{
    // 1. Account.
    prefs.SetUsername(form.EditUsername->text());
    // Each setting reaches prefs before the target is told, so the target reads the new value.
    prefs.SetPassword(form.EditPassword->text());

    // 2. Refresh period; the window decides whether its countdown restarts.
    prefs.SetInterval(form.SpinEditInterval->value());
    // The target gets the value prefs keeps, not the spin box's.
    target.SetRefreshInterval(prefs.Interval());

    // 3. Balloon and proxy. A port left as a non-number behind an unchecked
    // proxy box keeps the previous port rather than stopping the copy-back.
    prefs.SetEnableBalloon(form.CheckBoxBalloon->isChecked());
    prefs.SetUseProxy(form.CheckBoxUseProxy->isChecked());
    prefs.SetProxyServer(form.EditProxy->text());
    prefs.SetProxyUser(form.EditUser->text());
    prefs.SetProxyPass(form.EditPass->text());
    // The port starts at 0 and is stored only when the conversion succeeds.
    qint32 port = 0;
    if (StrToIntDef(form.EditPort->text(), port))
        prefs.SetProxyPort(port);

    // 4. Icons.
    prefs.SetVisibleIcon(form.CheckBoxVisibleIcon->isChecked());
    // Only switching icons off clears the view here.
    if (!prefs.VisibleIcon())
        target.ClearIconView();

    // 5. Title, after the user name of step 1 is in place.
    prefs.SetShowUsername(form.CheckBoxShowUsername->isChecked());
    target.UpdateTitle();

    // 6. Window behaviour.
    prefs.SetAddWrenSign(form.CheckBoxWrenSign->isChecked());
    // These change prefs alone; the target is not told of them here.
    prefs.SetMinimizeInTaskTray(form.CheckBoxMinimize->isChecked());
    prefs.SetMinimizeOnClose(form.CheckBoxClose->isChecked());
    prefs.SetTopMost(form.CheckBoxTopMost->isChecked());

    // 7. List font, applied to the lists and input controls at once.
    target.ApplyFonts(form.LabelFontSpec());

    // 8.
    prefs.SetEnableJapanize(form.CheckBoxJapanize->isChecked());

    // 9. NG words, written at once. A failed write is reported and the
    // remaining settings still apply: the list itself is kept in memory and
    // reaches the file at shutdown.
    QStringList words;
    // The words keep the list's order.
    for (int i = 0; i < form.ListBoxNGWord->count(); ++i)
        words << form.ListBoxNGWord->item(i)->text();
    prefs.SetNGWordList(words);
    // Only the prefs error type is caught; any other exception ends the copy-back here, leaving
    // the steps after it undone.
    try {
        prefs.SaveNGWords();
    } catch (const EWrenPrefsError &error) {
        // The owner is the parent, not the form, and the application's display name is the
        // caption.
        ShowErrorBox(owner, QString::fromUtf8(error.what()), QApplication::applicationDisplayName());
    }

    // 10. Row colours.
    prefs.SetListStatusColor(form.ColorPickerButtonStatus->SelectionColor());
    // All six background and text colours are stored before the single repaint below.
    prefs.SetListReplyColor(form.ColorPickerButtonReply->SelectionColor());
    prefs.SetListReplyToColor(form.ColorPickerButtonReplyTo->SelectionColor());
    prefs.SetListStatusTextColor(form.ColorPickerButtonStatusText->SelectionColor());
    prefs.SetListReplyTextColor(form.ColorPickerButtonReplyText->SelectionColor());
    prefs.SetListReplyToTextColor(form.ColorPickerButtonReplyToText->SelectionColor());
    target.RepaintLists();

    // 11. -1 when no item is chosen.
    prefs.SetListDubbleClickMode(form.ComboBoxDubbleClick->currentIndex());

    // 12.
    prefs.SetEnableUpdateBlock(form.CheckBoxEnableStatusBlock->isChecked());
    prefs.SetEnableUnreadManager(form.CheckBoxUnread->isChecked());
    prefs.SetSndStatus(form.CheckBoxSndStatus->isChecked());
    prefs.SetSndReply(form.CheckBoxSndReply->isChecked());
    prefs.SetSndMessage(form.CheckBoxSndMessage->isChecked());
}

bool ExecutePrefsDialog(QWidget *owner, TWrenPrefs &prefs, IPrefsTarget &target)
{
    // The owner may take the dialog along if it goes away while the dialog is
    // open; then nothing is applied to it.
    QPointer<TFormPrefs> form = new TFormPrefs(owner);
    // The guard deletes the form on every return path, exceptions included; if the owner has
    // already destroyed it, the QPointer is null and deleting null does nothing.
    const auto destroy = qScopeGuard([&form] { delete form.data(); });
    // Filled with the target's current list font, which the font label starts from.
    LoadPrefsDialog(*form, prefs, target.CurrentListFont());
    const int result = form->exec();
    // A form destroyed during exec, or a cancel, returns false with nothing applied.
    if (!form || result != QDialog::Accepted)
        return false;
    // The owner goes along as the parent for any error box during the copy-back.
    ApplyPrefsDialog(*form, owner, prefs, target);
    return true;
}
