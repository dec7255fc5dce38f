// The preferences dialog, driven as a user would: opened modally by
// ExecutePrefsDialog, edited, confirmed or cancelled, against a real settings
// object on temporary files.
#include "PrefsTestUtil.h"
#include "UnitColorPickerButton.h"
#include "UnitPrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Stands in for the main window: records which hooks ran, in order, and what
// the settings held at that moment.
class TRecordingTarget : public IPrefsTarget {
public:
    explicit TRecordingTarget(const TWrenPrefs &prefs) : FPrefs(prefs) {}

    void SetRefreshInterval(int seconds) override
    {
        Calls << QStringLiteral("SetRefreshInterval");
        RefreshInterval = seconds;
    }
    void ClearIconView() override { Calls << QStringLiteral("ClearIconView"); }
    void UpdateTitle() override
    {
        Calls << QStringLiteral("UpdateTitle");
        TitleUsername = FPrefs.Username();
        TitleShowsUsername = FPrefs.ShowUsername();
    }
    TFontSpec CurrentListFont() const override { return ListFont; }
    void ApplyFonts(const TFontSpec &font) override
    {
        Calls << QStringLiteral("ApplyFonts");
        AppliedFont = font;
    }
    void RepaintLists() override
    {
        Calls << QStringLiteral("RepaintLists");
        RepaintStatusColor = FPrefs.ListStatusColor();
    }

    QStringList Calls;
    TFontSpec ListFont = TFontSpec::Default();
    int RefreshInterval = -1;
    QString TitleUsername;
    bool TitleShowsUsername = false;
    TFontSpec AppliedFont;
    TColor RepaintStatusColor = 0;

private:
    const TWrenPrefs &FPrefs;
};

// Every setting the dialog edits, as text, to see what changed.
QStringList Snapshot(const TWrenPrefs &p)
{
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    return {
        "Username=" + p.Username(), "Password=" + p.Password(),
        "Interval=" + QString::number(p.Interval()), "EnableBalloon=" + b(p.EnableBalloon()),
        "UseProxy=" + b(p.UseProxy()), "ProxyUser=" + p.ProxyUser(), "ProxyPass=" + p.ProxyPass(),
        "ProxyPort=" + QString::number(p.ProxyPort()), "ProxyServer=" + p.ProxyServer(),
        "VisibleIcon=" + b(p.VisibleIcon()), "ShowUsername=" + b(p.ShowUsername()),
        "EnableJapanize=" + b(p.EnableJapanize()), "AddWrenSign=" + b(p.AddWrenSign()),
        "MinimizeOnClose=" + b(p.MinimizeOnClose()),
        "MinimizeInTaskTray=" + b(p.MinimizeInTaskTray()), "TopMost=" + b(p.TopMost()),
        "NGWordList=" + p.NGWordList().join(QLatin1Char('|')),
        "ListStatusColor=" + QString::number(p.ListStatusColor(), 16),
        "ListReplyColor=" + QString::number(p.ListReplyColor(), 16),
        "ListReplyToColor=" + QString::number(p.ListReplyToColor(), 16),
        "ListStatusTextColor=" + QString::number(p.ListStatusTextColor(), 16),
        "ListReplyTextColor=" + QString::number(p.ListReplyTextColor(), 16),
        "ListReplyToTextColor=" + QString::number(p.ListReplyToTextColor(), 16),
        "ListDubbleClickMode=" + QString::number(p.ListDubbleClickMode()),
        "EnableUpdateBlock=" + b(p.EnableUpdateBlock()),
        "EnableUnreadManager=" + b(p.EnableUnreadManager()), "SndStatus=" + b(p.SndStatus()),
        "SndReply=" + b(p.SndReply()), "SndMessage=" + b(p.SndMessage()),
    };
}

QStringList Changed(const QStringList &before, const QStringList &after)
{
    QStringList changed;
    for (const QString &line : after)
        if (!before.contains(line))
            changed << line;
    return changed;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const QString PortMessage = QStringLiteral("ポート番号の入力が正しくありません。\r\n"
                                           "もう一度入力しなおしてください。");
const QString PortCaption = QStringLiteral("入力した値が正しくありません");
const QString ServerMessage = QStringLiteral("PROXYサーバ名を入力してください。");
const QString ServerCaption = QStringLiteral("入力してください");

class PrefsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        MakePrefs(FDir.filePath(QStringLiteral("wrenlet.ban")));
    }

    void TearDown() override { EXPECT_FALSE(FWatchdog.Fired()) << "a modal dialog was left open"; }

    void MakePrefs(const QString &ngFile)
    {
        FTarget.reset();
        FPrefs = std::make_unique<TWrenPrefs>(FDir.filePath(QStringLiteral("wrenlet.ini")), ngFile);
        FPrefs->LoadSettings(); // no files yet: every default
        FPrefs->SetUsername(QStringLiteral("taro"));
        FPrefs->SetPassword(QStringLiteral("secret"));
        FPrefs->SetProxyPort(3128);
        FTarget = std::make_unique<TRecordingTarget>(*FPrefs);
    }

    // Opens the dialog, lets `edit` work on it, then clicks `button`.
    bool Run(const std::function<void(TFormPrefs *)> &edit, const char *button = "ButtonOK",
             QWidget *owner = nullptr)
    {
        const QString buttonName = QString::fromLatin1(button);
        OnModal<TFormPrefs>([edit, buttonName](TFormPrefs *form) {
            edit(form);
            if (form->isVisible())
                form->findChild<QPushButton *>(buttonName)->click();
        });
        return ExecutePrefsDialog(owner, *FPrefs, *FTarget);
    }

    QTemporaryDir FDir;
    std::unique_ptr<TWrenPrefs> FPrefs;
    std::unique_ptr<TRecordingTarget> FTarget;
    TMessageBoxCloser FCloser;
    TModalWatchdog FWatchdog;
};

} // namespace

TEST_F(PrefsDialogTest, ProxyValidation)
{
    enum Expect { Closes, PortBox, ServerBox };
    const struct {
        const char *name;
        bool useProxy;
        const char *server;
        const char *port;
        Expect expect;
        qint32 storedPort; // after OK
    } cases[] = {
        {"proxy off, empty fields", false, "", "", Closes, 3128},
        {"leading blank", true, "proxy.local", " 8080", Closes, 8080},
        {"trailing blank", true, "proxy.local", "8080 ", PortBox, 0},
        {"hexadecimal", true, "proxy.local", "$1F90", Closes, 8080},
        {"no range check", true, "proxy.local", "-1", Closes, -1},
        {"empty port", true, "proxy.local", "", PortBox, 0},
        {"empty server, good port", true, "", "8080", ServerBox, 0},
        {"empty server and bad port", true, "", "80a", PortBox, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MakePrefs(FDir.filePath(QStringLiteral("wrenlet.ban")));
        FCloser.Boxes.clear();
        const QString server = QString::fromUtf8(c.server);
        const QString port = QString::fromUtf8(c.port);
        bool stayedOpen = false;
        QStringList afterBox;
        const bool confirmed = Run([&](TFormPrefs *form) {
            form->CheckBoxUseProxy->setChecked(c.useProxy);
            form->EditProxy->setText(server);
            form->EditPort->setText(port);
            form->EditUser->setText(QStringLiteral("user"));
            form->ButtonOK->click();
            stayedOpen = form->isVisible();
            afterBox = {form->EditProxy->text(), form->EditPort->text(), form->EditUser->text()};
        }, "Buttoncancel");

        if (c.expect == Closes) {
            EXPECT_TRUE(confirmed);
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(FCloser.Boxes.empty());
            EXPECT_EQ(FPrefs->ProxyPort(), c.storedPort);
            EXPECT_EQ(FPrefs->UseProxy(), c.useProxy);
            continue;
        }
        EXPECT_FALSE(confirmed); // closed by the cancel button afterwards
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(afterBox, (QStringList{server, port, QStringLiteral("user")}));
        ASSERT_EQ(FCloser.Boxes.size(), 1u);
        const auto &box = FCloser.Boxes.front();
        EXPECT_EQ(box.Icon, QMessageBox::Critical);
        EXPECT_TRUE(box.HasParent);
        EXPECT_EQ(box.Text, c.expect == PortBox ? PortMessage : ServerMessage);
        EXPECT_EQ(box.Title, c.expect == PortBox ? PortCaption : ServerCaption);
        EXPECT_EQ(FPrefs->ProxyPort(), 3128);
        EXPECT_FALSE(FPrefs->UseProxy());
    }
}

TEST_F(PrefsDialogTest, CancelAfterEditingChangesNothing)
{
    FPrefs->SetNGWordList({QStringLiteral("spam")});
    FPrefs->SaveNGWords();
    const QByteArray fileBefore = FileBytes(FPrefs->NGFileName());
    const QStringList before = Snapshot(*FPrefs);

    int rowsInDialog = 0;
    const bool confirmed = Run([&](TFormPrefs *form) {
        form->EditNGWord->setText(QStringLiteral("広告"));
        form->ButtonAdd->click();
        rowsInDialog = form->ListBoxNGWord->count();
        form->EditUsername->setText(QStringLiteral("hanako"));
        form->CheckBoxSndStatus->toggle();
        form->ButtonDefault->click();
    }, "Buttoncancel");

    EXPECT_FALSE(confirmed);
    EXPECT_EQ(rowsInDialog, 2);
    EXPECT_EQ(Snapshot(*FPrefs), before);
    EXPECT_EQ(FileBytes(FPrefs->NGFileName()), fileBefore);
    EXPECT_TRUE(FTarget->Calls.isEmpty());
}

TEST_F(PrefsDialogTest, EscapeAndCloseBoxCancel)
{
    const QStringList before = Snapshot(*FPrefs);
    OnModal<TFormPrefs>([](TFormPrefs *form) {
        form->EditUsername->setText(QStringLiteral("hanako"));
        QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_FALSE(ExecutePrefsDialog(nullptr, *FPrefs, *FTarget));

    OnModal<TFormPrefs>([](TFormPrefs *form) {
        form->EditUsername->setText(QStringLiteral("hanako"));
        form->close();
    });
    EXPECT_FALSE(ExecutePrefsDialog(nullptr, *FPrefs, *FTarget));
    EXPECT_EQ(Snapshot(*FPrefs), before);
}

TEST_F(PrefsDialogTest, EnterInAnEditConfirms)
{
    OnModal<TFormPrefs>([](TFormPrefs *form) {
        form->EditUsername->setText(QStringLiteral("hanako"));
        QTest::keyClick(form->EditUsername, Qt::Key_Return);
    });
    EXPECT_TRUE(ExecutePrefsDialog(nullptr, *FPrefs, *FTarget));
    EXPECT_EQ(FPrefs->Username(), QStringLiteral("hanako"));
}

TEST_F(PrefsDialogTest, OkWithoutChangesKeepsEverySetting)
{
    FPrefs->SetInterval(300);
    FPrefs->SetUseProxy(true);
    FPrefs->SetProxyServer(QStringLiteral("proxy.local"));
    FPrefs->SetProxyUser(QStringLiteral("ユーザ"));
    FPrefs->SetProxyPass(QStringLiteral("pa ss"));
    FPrefs->SetShowUsername(true);
    FPrefs->SetTopMost(true);
    FPrefs->SetEnableJapanize(true);
    FPrefs->SetSndReply(true);
    FPrefs->SetListDubbleClickMode(2);
    FPrefs->SetListReplyTextColor(0x00123456);
    FPrefs->SetNGWordList({QStringLiteral(" a "), QString(), QStringLiteral("a")});
    const QStringList before = Snapshot(*FPrefs);

    EXPECT_TRUE(Run([](TFormPrefs *) {}));
    EXPECT_EQ(Snapshot(*FPrefs), before);
    EXPECT_EQ(FTarget->Calls, (QStringList{"SetRefreshInterval", "UpdateTitle", "ApplyFonts", "RepaintLists"}));
}

TEST_F(PrefsDialogTest, EachCheckBoxEditsItsOwnSetting)
{
    const struct {
        const char *control;
        bool (TWrenPrefs::*get)() const;
    } cases[] = {
        {"CheckBoxShowUsername", &TWrenPrefs::ShowUsername},
        {"CheckBoxBalloon", &TWrenPrefs::EnableBalloon},
        {"CheckBoxVisibleIcon", &TWrenPrefs::VisibleIcon},
        {"CheckBoxJapanize", &TWrenPrefs::EnableJapanize},
        {"CheckBoxWrenSign", &TWrenPrefs::AddWrenSign},
        {"CheckBoxEnableStatusBlock", &TWrenPrefs::EnableUpdateBlock},
        {"CheckBoxUnread", &TWrenPrefs::EnableUnreadManager},
        {"CheckBoxMinimize", &TWrenPrefs::MinimizeInTaskTray},
        {"CheckBoxClose", &TWrenPrefs::MinimizeOnClose},
        {"CheckBoxTopMost", &TWrenPrefs::TopMost},
        {"CheckBoxSndStatus", &TWrenPrefs::SndStatus},
        {"CheckBoxSndReply", &TWrenPrefs::SndReply},
        {"CheckBoxSndMessage", &TWrenPrefs::SndMessage},
        {"CheckBoxUseProxy", &TWrenPrefs::UseProxy},
    };
    FPrefs->SetProxyServer(QStringLiteral("proxy.local")); // so that the proxy box passes
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        const bool old = ((*FPrefs).*c.get)();
        const QStringList before = Snapshot(*FPrefs);
        const QString name = QString::fromLatin1(c.control);
        EXPECT_TRUE(Run([name, old](TFormPrefs *form) {
            auto *box = form->findChild<QCheckBox *>(name);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isChecked(), old);
            box->click();
        }));
        EXPECT_EQ(((*FPrefs).*c.get)(), !old);
        EXPECT_EQ(Changed(before, Snapshot(*FPrefs)).size(), 1);
    }
}

TEST_F(PrefsDialogTest, EachEditAndColourButtonEditsItsOwnSetting)
{
    const struct {
        const char *control;
        QString (TWrenPrefs::*get)() const;
    } edits[] = {
        {"EditUsername", &TWrenPrefs::Username},
        {"EditPassword", &TWrenPrefs::Password},
        {"EditProxy", &TWrenPrefs::ProxyServer},
        {"EditUser", &TWrenPrefs::ProxyUser},
        {"EditPass", &TWrenPrefs::ProxyPass},
    };
    const QString typed = QStringLiteral(" 日本語 text ");
    for (const auto &c : edits) {
        SCOPED_TRACE(c.control);
        const QStringList before = Snapshot(*FPrefs);
        const QString name = QString::fromLatin1(c.control);
        EXPECT_TRUE(Run([&](TFormPrefs *form) { form->findChild<QLineEdit *>(name)->setText(typed); }));
        EXPECT_EQ(((*FPrefs).*c.get)(), typed); // as typed, blanks included
        EXPECT_EQ(Changed(before, Snapshot(*FPrefs)).size(), 1);
    }

    const struct {
        const char *control;
        TColor (TWrenPrefs::*get)() const;
    } colours[] = {
        {"ColorPickerButtonStatus", &TWrenPrefs::ListStatusColor},
        {"ColorPickerButtonStatusText", &TWrenPrefs::ListStatusTextColor},
        {"ColorPickerButtonReply", &TWrenPrefs::ListReplyColor},
        {"ColorPickerButtonReplyText", &TWrenPrefs::ListReplyTextColor},
        {"ColorPickerButtonReplyTo", &TWrenPrefs::ListReplyToColor},
        {"ColorPickerButtonReplyToText", &TWrenPrefs::ListReplyToTextColor},
    };
    const int cell = 9; // a preset that is no default colour
    const TColor chosen = TColorPickerButton::PresetColors().at(cell);
    for (const auto &c : colours) {
        SCOPED_TRACE(c.control);
        const QStringList before = Snapshot(*FPrefs);
        const QString name = QString::fromLatin1(c.control);
        const TColor old = ((*FPrefs).*c.get)();
        EXPECT_TRUE(Run([&](TFormPrefs *form) {
            auto *button = form->findChild<TColorPickerButton *>(name);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->SelectionColor(), old);
            button->click();
            ASSERT_NE(button->Popup(), nullptr);
            button->Popup()->findChild<QToolButton *>(QStringLiteral("ColorCell%1").arg(cell))->click();
        }));
        EXPECT_EQ(((*FPrefs).*c.get)(), chosen);
        EXPECT_EQ(Changed(before, Snapshot(*FPrefs)).size(), 1);
    }
}

TEST_F(PrefsDialogTest, HooksRunInOrderWithTheNewValues)
{
    FPrefs->SetShowUsername(false);
    FPrefs->SetVisibleIcon(true);
    EXPECT_TRUE(Run([](TFormPrefs *form) {
        form->EditUsername->setText(QStringLiteral("新しい名前"));
        form->CheckBoxShowUsername->setChecked(true);
        form->CheckBoxVisibleIcon->setChecked(false);
        form->ColorPickerButtonStatus->SetSelectionColor(0x000000FF);
    }));
    EXPECT_EQ(FTarget->Calls, (QStringList{"SetRefreshInterval", "ClearIconView", "UpdateTitle",
                                           "ApplyFonts", "RepaintLists"}));
    // The title is made after the new name is in place.
    EXPECT_EQ(FTarget->TitleUsername, QStringLiteral("新しい名前"));
    EXPECT_TRUE(FTarget->TitleShowsUsername);
    // The lists repaint with the new colours.
    EXPECT_EQ(FTarget->RepaintStatusColor, 0x000000FFu);
}

TEST_F(PrefsDialogTest, IntervalShownWithinRangeAndHandedToTheWindow)
{
    const struct {
        qint32 stored;
        const char *typed; // nullptr: left alone
        int shown;
        int result;
    } cases[] = {
        {60, nullptr, 60, 60},       // unchanged: the window keeps its countdown
        {60, "120", 60, 120},        // changed: the window restarts it
        {10, nullptr, 30, 30},
        {100000, nullptr, 86400, 86400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        FPrefs->SetInterval(c.stored);
        FTarget->RefreshInterval = -1;
        int shown = -1;
        EXPECT_TRUE(Run([&](TFormPrefs *form) {
            EXPECT_EQ(form->SpinEditInterval->minimum(), 30);
            EXPECT_EQ(form->SpinEditInterval->maximum(), 86400);
            shown = form->SpinEditInterval->value();
            if (c.typed) {
                form->SpinEditInterval->setFocus();
                form->SpinEditInterval->selectAll();
                QTest::keyClicks(form->SpinEditInterval, QString::fromLatin1(c.typed));
            }
        }));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(FPrefs->Interval(), c.result);
        EXPECT_EQ(FTarget->RefreshInterval, c.result);
    }
}

TEST_F(PrefsDialogTest, DoubleClickModeOutsideTheItemsShowsNoItem)
{
    const struct {
        qint32 stored;
        int shown;
        qint32 result;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, -1, -1}, {-3, -1, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        FPrefs->SetListDubbleClickMode(c.stored);
        int shown = -2;
        QStringList items;
        EXPECT_TRUE(Run([&](TFormPrefs *form) {
            shown = form->ComboBoxDubbleClick->currentIndex();
            for (int i = 0; i < form->ComboBoxDubbleClick->count(); ++i)
                items << form->ComboBoxDubbleClick->itemText(i);
        }));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(items, (QStringList{"返信", "ダイレクトメッセージ", "友達のホーム"}));
        EXPECT_EQ(FPrefs->ListDubbleClickMode(), c.result);
    }
}

TEST_F(PrefsDialogTest, NonNumberPortBehindUncheckedProxyKeepsOldPortOnly)
{
    FPrefs->SetUseProxy(true);
    FPrefs->SetProxyServer(QStringLiteral("old.proxy"));
    EXPECT_TRUE(Run([](TFormPrefs *form) {
        form->EditPort->setText(QStringLiteral("abc"));
        form->EditProxy->setText(QStringLiteral("new.proxy"));
        form->CheckBoxUseProxy->setChecked(false);
        form->CheckBoxSndMessage->setChecked(true);
        form->ComboBoxDubbleClick->setCurrentIndex(2);
    }));
    EXPECT_TRUE(FCloser.Boxes.empty());
    EXPECT_EQ(FPrefs->ProxyPort(), 3128);
    EXPECT_FALSE(FPrefs->UseProxy());
    EXPECT_EQ(FPrefs->ProxyServer(), QStringLiteral("new.proxy"));
    EXPECT_TRUE(FPrefs->SndMessage());
    EXPECT_EQ(FPrefs->ListDubbleClickMode(), 2);
    EXPECT_TRUE(FTarget->Calls.contains(QStringLiteral("RepaintLists")));
}

TEST_F(PrefsDialogTest, FontDefaultThenOkAppliesDefaultFont)
{
    TFontSpec big;
    big.Name = QStringLiteral("IPAGothic");
    big.Size = 14;
    big.Style = 1;
    big.Color = 0x000000FF;
    FTarget->ListFont = big;
    QString shownBefore, shownAfter;
    EXPECT_TRUE(Run([&](TFormPrefs *form) {
        shownBefore = form->LabelFont->text();
        form->ButtonDefault->click();
        shownAfter = form->LabelFont->text();
    }));
    EXPECT_EQ(shownBefore, QStringLiteral("IPAGothic 14Pt"));
    EXPECT_EQ(shownAfter, QStringLiteral("ＭＳ Ｐゴシック 9Pt"));
    EXPECT_EQ(FTarget->AppliedFont, TFontSpec::Default());
    EXPECT_EQ(FTarget->AppliedFont.Name, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(FTarget->AppliedFont.Size, 9);
}

TEST_F(PrefsDialogTest, FontDialogChoosesOrCancels)
{
    TFontSpec red = TFontSpec::Default();
    red.Color = 0x000000FF;
    FTarget->ListFont = red;
    EXPECT_TRUE(Run([](TFormPrefs *form) {
        OnModal<QFontDialog>([](QFontDialog *dialog) {
            EXPECT_NE(qobject_cast<TFormPrefs *>(dialog->parentWidget()), nullptr);
            dialog->reject();
        });
        form->ButtonFont->click();
        EXPECT_EQ(form->LabelFont->text(), QStringLiteral("ＭＳ Ｐゴシック 9Pt"));

        OnModal<QFontDialog>([](QFontDialog *dialog) {
            dialog->setCurrentFont(QFont(QStringLiteral("IPAGothic"), 16));
            dialog->accept();
        });
        form->ButtonFont->click();
        EXPECT_EQ(form->LabelFont->text(), QStringLiteral("IPAGothic 16Pt"));
        EXPECT_EQ(form->LabelFont->font().pointSize(), 16);
    }));
    EXPECT_EQ(FTarget->AppliedFont.Name, QStringLiteral("IPAGothic"));
    EXPECT_EQ(FTarget->AppliedFont.Size, 16);
    EXPECT_EQ(FTarget->AppliedFont.Color, 0x000000FFu); // the dialog has no colour: kept
    EXPECT_EQ(FTarget->AppliedFont.Charset, 128);
}

TEST_F(PrefsDialogTest, NGWordsAddedAndDeletedAreWrittenOnOk)
{
    FPrefs->SetNGWordList({QStringLiteral("first"), QStringLiteral("second")});
    EXPECT_TRUE(Run([](TFormPrefs *form) {
        // Empty edit: nothing to add.
        form->ButtonAddClick();
        EXPECT_EQ(form->ListBoxNGWord->count(), 2);
        for (const QString &word : {QStringLiteral(" 広告 "), QStringLiteral("dup"), QStringLiteral("dup")}) {
            form->EditNGWord->setText(word);
            form->ButtonAdd->click();
            EXPECT_TRUE(form->EditNGWord->text().isEmpty());
            EXPECT_EQ(form->focusWidget(), form->EditNGWord);
        }
        form->ListBoxNGWord->setCurrentRow(0);
        form->ButtonDel->click();
    }));
    const QStringList expected{QStringLiteral("second"), QStringLiteral(" 広告 "), QStringLiteral("dup"),
                               QStringLiteral("dup")};
    EXPECT_EQ(FPrefs->NGWordList(), expected);

    // Written at once: a fresh store reads the same words back.
    TWrenPrefs reread(FPrefs->IniFileName(), FPrefs->NGFileName());
    reread.LoadSettings();
    EXPECT_EQ(reread.NGWordList(), expected);
}

TEST_F(PrefsDialogTest, FailedNGWordWriteIsReportedAndTheRestStillApplies)
{
    const QString blocked = FDir.filePath(QStringLiteral("blocked.ban"));
    MakePrefs(blocked);
    ASSERT_TRUE(QDir().mkdir(blocked)); // a folder where the file should go
    EXPECT_TRUE(Run([](TFormPrefs *form) {
        form->EditNGWord->setText(QStringLiteral("広告"));
        form->ButtonAdd->click();
        form->ColorPickerButtonReplyTo->SetSelectionColor(0x00FF0000);
        form->ComboBoxDubbleClick->setCurrentIndex(1);
        form->CheckBoxSndReply->setChecked(true);
    }));
    ASSERT_EQ(FCloser.Boxes.size(), 1u);
    EXPECT_EQ(FCloser.Boxes.front().Icon, QMessageBox::Critical);
    EXPECT_TRUE(FCloser.Boxes.front().Text.contains(blocked)) << FCloser.Boxes.front().Text.toStdString();
    // The word stays in memory (it reaches the file at shutdown) and the steps
    // after the write still ran.
    EXPECT_EQ(FPrefs->NGWordList(), QStringList{QStringLiteral("広告")});
    EXPECT_EQ(FPrefs->ListReplyToColor(), 0x00FF0000u);
    EXPECT_EQ(FPrefs->ListDubbleClickMode(), 1);
    EXPECT_TRUE(FPrefs->SndReply());
    EXPECT_TRUE(FTarget->Calls.contains(QStringLiteral("RepaintLists")));
}

TEST_F(PrefsDialogTest, WorksWithAnOwnerAndLeavesNothingBehind)
{
    QWidget owner;
    owner.resize(360, 480);
    owner.show();
    QWidget *parentSeen = nullptr;
    EXPECT_TRUE(Run([&](TFormPrefs *form) {
        parentSeen = form->parentWidget();
        form->EditUsername->setText(QStringLiteral("jiro"));
    }, "ButtonOK", &owner));
    EXPECT_EQ(parentSeen, &owner);
    EXPECT_EQ(FPrefs->Username(), QStringLiteral("jiro"));
    EXPECT_TRUE(owner.findChildren<TFormPrefs *>().isEmpty());
}

TEST_F(PrefsDialogTest, OwnerDestroyedWhileOpenAppliesNothing)
{
    auto *owner = new QWidget;
    owner->show();
    OnModal<TFormPrefs>([owner](TFormPrefs *form) {
        form->EditUsername->setText(QStringLiteral("jiro"));
        delete owner; // takes the dialog along
    });
    EXPECT_FALSE(ExecutePrefsDialog(owner, *FPrefs, *FTarget));
    EXPECT_EQ(FPrefs->Username(), QStringLiteral("taro"));
    EXPECT_TRUE(FTarget->Calls.isEmpty());
}

// The form itself, without the modal exchange.

TEST(PrefsForm, WindowPagesAndFixedControls)
{
    TFormPrefs form;
    EXPECT_EQ(form.objectName(), QStringLiteral("FormPrefs"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("設定"));
    EXPECT_EQ(form.minimumSize(), QSize(362, 358));
    EXPECT_EQ(form.maximumSize(), QSize(362, 358));
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    QStringList pages, pageNames;
    for (int i = 0; i < form.PageControlPrefs->count(); ++i) {
        pages << form.PageControlPrefs->tabText(i);
        pageNames << form.PageControlPrefs->widget(i)->objectName();
    }
    EXPECT_EQ(pages, (QStringList{"Timelog", "動作", "表示", "ネットワーク", "NGワード"}));
    EXPECT_EQ(pageNames, (QStringList{"TabSheetRaderad", "TabSheetDo", "TabSheet1", "TabSheetNetwork",
                                      "TabSheetNGWord"}));

    EXPECT_TRUE(form.ButtonOK->isDefault());
    EXPECT_EQ(form.ButtonOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.Buttoncancel->text(), QStringLiteral("キャンセル"));
    EXPECT_TRUE(form.CheckBoxJapanize->isHidden());
    EXPECT_EQ(form.CheckBoxJapanize->text(), QStringLiteral("日本語対策を有効にする"));
    EXPECT_EQ(form.EditPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.EditPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.LabelFont->alignment(), Qt::AlignCenter);
    EXPECT_EQ(form.LabelFontNotice->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    EXPECT_EQ(form.LabelNGWordNotice->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    EXPECT_TRUE(form.LabelFontNotice->wordWrap());
    EXPECT_TRUE(form.LabelBG->font().bold());
    EXPECT_TRUE(form.LabelTEXT->font().bold());
    EXPECT_EQ(form.CheckBoxUseProxy->text(), QStringLiteral("PROXYを使う(&U)"));
    EXPECT_EQ(form.ListBoxNGWord->selectionMode(), QAbstractItemView::SingleSelection);

    for (auto *button : form.findChildren<TColorPickerButton *>()) {
        EXPECT_EQ(button->CustomText(), QStringLiteral("カスタム"));
        EXPECT_EQ(button->DefaultText(), QStringLiteral("標準"));
        EXPECT_FALSE(button->ShowSystemColors());
    }
    EXPECT_EQ(form.findChildren<TColorPickerButton *>().size(), 6);
}

TEST(PrefsForm, ShowOpensTheFirstPageAndProxyControlsFollowTheBox)
{
    TFormPrefs form;
    form.PageControlPrefs->setCurrentIndex(3);
    form.CheckBoxUseProxy->setChecked(true);
    form.show();
    EXPECT_EQ(form.PageControlPrefs->currentWidget(), form.TabSheetRaderad);
    const QList<QLineEdit *> proxyEdits{form.EditProxy, form.EditPort, form.EditUser, form.EditPass};
    for (auto *edit : proxyEdits)
        EXPECT_TRUE(edit->isEnabled());
    form.PageControlPrefs->setCurrentWidget(form.TabSheetNetwork);
    form.CheckBoxUseProxy->click();
    for (auto *edit : proxyEdits)
        EXPECT_FALSE(edit->isEnabled());
    // Alt+U toggles the box.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_U, Qt::AltModifier);
    QTest::qWait(300); // the shortcut animates its click
    EXPECT_TRUE(form.CheckBoxUseProxy->isChecked());
    for (auto *edit : proxyEdits)
        EXPECT_TRUE(edit->isEnabled());
}

TEST(PrefsForm, NGWordButtonsFollowEditAndSelection)
{
    TFormPrefs form;
    form.ListBoxNGWord->addItems({QStringLiteral("a"), QStringLiteral("b")});
    form.ApplicationEventsPrefsIdle();
    EXPECT_FALSE(form.ButtonAdd->isEnabled());
    EXPECT_FALSE(form.ButtonDel->isEnabled());

    form.EditNGWord->setText(QStringLiteral(" "));
    EXPECT_TRUE(form.ButtonAdd->isEnabled()); // a blank is a word too
    form.EditNGWord->clear();
    EXPECT_FALSE(form.ButtonAdd->isEnabled());

    form.ListBoxNGWord->setCurrentRow(1);
    EXPECT_TRUE(form.ButtonDel->isEnabled());
    form.ButtonDel->click();
    EXPECT_EQ(form.ListBoxNGWord->count(), 1);
    EXPECT_EQ(form.ListBoxNGWord->item(0)->text(), QStringLiteral("a"));
    EXPECT_EQ(form.ButtonDel->isEnabled(), !form.ListBoxNGWord->selectedItems().isEmpty());
}
