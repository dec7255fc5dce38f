// The preferences dialog, driven as a user would: opened modally by
// executePrefsDialog, edited, confirmed or cancelled, against a real settings
// object on temporary files.
#include "prefstestutil.h"
#include "colorbutton.h"
#include "preferencesdialog.h"
#include "widgetlookup.h"

#include <QSignalSpy>
#include <QAccessible>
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
class RecordingTarget : public PreferencesTarget {
public:
    // The target keeps only a reference to the settings and reads them inside its hooks, so the
    // Settings object must outlive it; makePrefs drops the target before it replaces the settings
    // for that reason.
    explicit RecordingTarget(const Settings &prefs) : m_prefs(prefs) {}

    // Records the interval it was handed; the interval test resets this to -1 before each run, so
    // a matching value proves the hook ran on that run, even when the interval did not change.
    void setRefreshInterval(int seconds) override
    {
        calls << QStringLiteral("SetRefreshInterval");
        refreshInterval = seconds;
    }
    // Only records the call; of the tests shown, just the one that unchecks visibleIconCheck
    // expects it in the call list.
    void clearIconView() override { calls << QStringLiteral("ClearIconView"); }
    // Reads the settings at call time rather than taking arguments, so the values captured show
    // whether the new username and showUsername flag were already stored when the title hook ran.
    void updateTitle() override
    {
        calls << QStringLiteral("UpdateTitle");
        titleUsername = m_prefs.username();
        titleShowsUsername = m_prefs.showUsername();
    }
    // The dialog takes its starting font from here; font tests set listFont before running the
    // dialog to control what fontLabel shows first.
    FontSpec currentListFont() const override { return listFont; }
    void applyFonts(const FontSpec &font) override
    {
        calls << QStringLiteral("ApplyFonts");
        appliedFont = font;
    }
    // Captures the stored status colour at call time, which lets a test prove the new colours were
    // written before the lists were asked to repaint.
    void repaintLists() override
    {
        calls << QStringLiteral("RepaintLists");
        repaintStatusColor = m_prefs.listStatusColor();
    }

    // Hook names in the order they were called, compared as whole lists, so both missing or extra
    // calls and a changed order fail a test.
    QStringList calls;
    FontSpec listFont = FontSpec::defaultValue();
    // -1 marks "not called"; the dialog's spin box only allows 30 to 86400, so a real interval can
    // never be -1.
    int refreshInterval = -1;
    QString titleUsername;
    bool titleShowsUsername = false;
    FontSpec appliedFont;
    // 0 until RepaintLists runs; the colour tests set non-zero colours so the two cannot be
    // confused.
    BgrColor repaintStatusColor = 0;

private:
    const Settings &m_prefs;
};

// Every setting the dialog edits, as text, to see what changed.
QStringList snapshot(const Settings &p)
{
    // Booleans become "1" or "0" so every entry is a plain "Key=value" string that compares
    // exactly.
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    // One entry per setting, each key appearing once; colours are hex and NG words are joined with
    // '|', so their order counts: {"a","b"} gives "NGWordList=a|b".
    return {
        "Username=" + p.username(), "Password=" + p.password(),
        "Interval=" + QString::number(p.interval()), "EnableBalloon=" + b(p.enableBalloon()),
        "UseProxy=" + b(p.useProxy()), "ProxyUser=" + p.proxyUser(), "ProxyPass=" + p.proxyPass(),
        "ProxyPort=" + QString::number(p.proxyPort()), "ProxyServer=" + p.proxyServer(),
        "VisibleIcon=" + b(p.visibleIcon()), "ShowUsername=" + b(p.showUsername()),
        "EnableJapanize=" + b(p.enableJapanize()), "AddWrenSign=" + b(p.addWrenSign()),
        "MinimizeOnClose=" + b(p.minimizeOnClose()),
        "MinimizeInTaskTray=" + b(p.minimizeInTaskTray()), "TopMost=" + b(p.topMost()),
        "NGWordList=" + p.ngWords().join(QLatin1Char('|')),
        "ListStatusColor=" + QString::number(p.listStatusColor(), 16),
        "ListReplyColor=" + QString::number(p.listReplyColor(), 16),
        "ListReplyToColor=" + QString::number(p.listReplyToColor(), 16),
        "ListStatusTextColor=" + QString::number(p.listStatusTextColor(), 16),
        "ListReplyTextColor=" + QString::number(p.listReplyTextColor(), 16),
        "ListReplyToTextColor=" + QString::number(p.listReplyToTextColor(), 16),
        "ListDubbleClickMode=" + QString::number(p.doubleClickAction()),
        "EnableUpdateBlock=" + b(p.enableUpdateBlock()),
        "EnableUnreadManager=" + b(p.enableUnreadManager()), "SndStatus=" + b(p.sndStatus()),
        "SndReply=" + b(p.sndReply()), "SndMessage=" + b(p.sndMessage()),
    };
}

// Returns each line of `after` absent from `before`; since both snapshots hold the same keys, one
// changed setting yields exactly one line, e.g. "Username=taro" becoming "Username=hanako" gives
// {"Username=hanako"}.
QStringList changed(const QStringList &before, const QStringList &after)
{
    QStringList changed;
    for (const QString &line : after)
        if (!before.contains(line))
            changed << line;
    return changed;
}

// A file that cannot be opened reads as "<missing>", so a vanished file compares unequal to one
// that was emptied.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Expected message box texts, compared exactly, so the "\r\n" line break inside the port message
// must match too.
const QString portMessage = QStringLiteral("ポート番号の入力が正しくありません。\r\n"
                                           "もう一度入力しなおしてください。");
const QString portCaption = QStringLiteral("入力した値が正しくありません");
const QString serverMessage = QStringLiteral("PROXYサーバ名を入力してください。");
const QString serverCaption = QStringLiteral("入力してください");

// Each test gets its own temporary folder, a Settings object on wrenlet.ini plus an NG-word file
// there, a recording target, a closer for message boxes and a watchdog for modal dialogs left
// open.
class PrefsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test before any dialog opens if the temporary folder could not
        // be made.
        ASSERT_TRUE(m_dir.isValid());
        makePrefs(m_dir.filePath(QStringLiteral("wrenlet.ban")));
    }

    // The watchdog having fired means some modal dialog was still open when the test ended, which
    // the message reports.
    void TearDown() override { EXPECT_FALSE(m_watchdog.fired()) << "a modal dialog was left open"; }

    // Builds fresh settings on the given NG file; the target is released first because it holds a
    // reference into the Settings being replaced.
    void makePrefs(const QString &ngFile)
    {
        m_target.reset();
        m_prefs = std::make_unique<Settings>(m_dir.filePath(QStringLiteral("wrenlet.ini")), ngFile);
        // Neither file exists yet, so only defaults load; the three setters after it change memory
        // only, giving every test a known username, password and port 3128 to compare against.
        m_prefs->loadSettings(); // no files yet: every default
        m_prefs->setUsername(QStringLiteral("taro"));
        m_prefs->setPassword(QStringLiteral("secret"));
        m_prefs->setProxyPort(3128);
        m_target = std::make_unique<RecordingTarget>(*m_prefs);
    }

    // Opens the dialog, lets `edit` work on it, then clicks `button`.
    bool run(const std::function<void(PreferencesDialog *)> &edit, const char *button = "okButton",
             QWidget *owner = nullptr)
    {
        // The button name is turned into a QString once so the callback can hold it by value.
        const QString buttonName = QString::fromLatin1(button);
        // The callback is registered before the call because executePrefsDialog blocks in the
        // dialog's modal loop; `edit` may already have closed the dialog (a passing OK in
        // ProxyValidation), so the closing button is clicked only while it is still visible.
        onModal<PreferencesDialog>([edit, buttonName](PreferencesDialog *form) {
            edit(form);
            if (form->isVisible())
                form->findChild<QPushButton *>(buttonName)->click();
        });
        // Passes on what executePrefsDialog returns: true when OK closed the dialog, false for
        // cancel, Escape, the close box or a destroyed owner, as the tests below expect.
        return executePrefsDialog(owner, *m_prefs, *m_target);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_prefs;
    std::unique_ptr<RecordingTarget> m_target;
    // Closes the message boxes the dialog raises and keeps each one's icon, text, title and
    // whether it had a parent; tests clear `boxes` when they loop.
    MessageBoxCloser m_closer;
    ModalWatchdog m_watchdog;
};

} // namespace

// Each case clicks OK from inside the dialog; if the proxy fields pass, the dialog closes and
// run's cancel click is skipped, otherwise a message box is shown, the dialog stays open and
// cancel then ends it.
TEST_F(PrefsDialogTest, ProxyValidation)
{
    // Closes: OK was accepted; PortBox or ServerBox: the named check refused it and showed its
    // message box.
    enum Expect { Closes, PortBox, ServerBox };
    const struct {
        const char *name;
        bool useProxy;
        const char *server;
        const char *port;
        Expect expect;
        // Only read for Closes cases; refused cases check the unchanged port 3128 instead.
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
    // Trace of the table: " 8080" passes as 8080 while "8080 " is refused, "$1F90" passes as 8080
    // (0x1F90), "-1" is stored as is, and with both server and port bad the port box appears, so
    // the port is checked before the server.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings per case, so an earlier case's accepted OK cannot leak its port or proxy
        // flag into the next.
        makePrefs(m_dir.filePath(QStringLiteral("wrenlet.ban")));
        m_closer.boxes.clear();
        const QString server = QString::fromUtf8(c.server);
        const QString port = QString::fromUtf8(c.port);
        bool stayedOpen = false;
        QStringList afterBox;
        // The proxy user is set too, so the case can show that a refusal leaves every field as
        // typed.
        const bool confirmed = run([&](PreferencesDialog *form) {
            widget<QCheckBox>(*form, "useProxyCheck")->setChecked(c.useProxy);
            widget<QLineEdit>(*form, "proxyServerEdit")->setText(server);
            widget<QLineEdit>(*form, "proxyPortEdit")->setText(port);
            widget<QLineEdit>(*form, "proxyUserEdit")->setText(QStringLiteral("user"));
            widget<QPushButton>(*form, "okButton")->click();
            // Read right after OK, before run's closing click, so it tells whether validation kept
            // the dialog open.
            stayedOpen = form->isVisible();
            afterBox = {widget<QLineEdit>(*form, "proxyServerEdit")->text(), widget<QLineEdit>(*form, "proxyPortEdit")->text(), widget<QLineEdit>(*form, "proxyUserEdit")->text()};
        }, "cancelButton");

        if (c.expect == Closes) {
            EXPECT_TRUE(confirmed);
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(m_closer.boxes.empty());
            EXPECT_EQ(m_prefs->proxyPort(), c.storedPort);
            EXPECT_EQ(m_prefs->useProxy(), c.useProxy);
            continue;
        }
        // A refused OK stores nothing: the final cancel is what closes the dialog, so the result
        // is false.
        EXPECT_FALSE(confirmed); // closed by the cancel button afterwards
        EXPECT_TRUE(stayedOpen);
        // The message box does not clear or alter what the user typed.
        EXPECT_EQ(afterBox, (QStringList{server, port, QStringLiteral("user")}));
        ASSERT_EQ(m_closer.boxes.size(), 1u);
        const auto &box = m_closer.boxes.front();
        // A parented critical box; the closer saw exactly one, so a refusal raises one box and no
        // more.
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_TRUE(box.hasParent);
        EXPECT_EQ(box.text, c.expect == PortBox ? portMessage : serverMessage);
        EXPECT_EQ(box.title, c.expect == PortBox ? portCaption : serverCaption);
        // Still the values from makePrefs: port 3128 and the proxy off, although the case checked
        // it.
        EXPECT_EQ(m_prefs->proxyPort(), 3128);
        EXPECT_FALSE(m_prefs->useProxy());
    }
}

// Edits on several pages plus the default-colours button must all vanish on cancel, both in memory
// and in the NG-word file on disk.
TEST_F(PrefsDialogTest, CancelAfterEditingChangesNothing)
{
    m_prefs->setNgWords({QStringLiteral("spam")});
    // Written to disk first so the byte comparison afterwards has a real file to check.
    m_prefs->saveNgWords();
    const QByteArray fileBefore = fileBytes(m_prefs->NGFileName());
    const QStringList before = snapshot(*m_prefs);

    int rowsInDialog = 0;
    const bool confirmed = run([&](PreferencesDialog *form) {
        widget<QLineEdit>(*form, "ngWordEdit")->setText(QStringLiteral("広告"));
        widget<QPushButton>(*form, "addButton")->click();
        // Two rows, "spam" loaded from the settings plus the added word, prove the add really
        // happened inside the dialog before cancel.
        rowsInDialog = widget<QListWidget>(*form, "ngWordList")->count();
        widget<QLineEdit>(*form, "usernameEdit")->setText(QStringLiteral("hanako"));
        widget<QCheckBox>(*form, "sndStatusCheck")->toggle();
        widget<QPushButton>(*form, "defaultColorsButton")->click();
    }, "cancelButton");

    EXPECT_FALSE(confirmed);
    EXPECT_EQ(rowsInDialog, 2);
    EXPECT_EQ(snapshot(*m_prefs), before);
    EXPECT_EQ(fileBytes(m_prefs->NGFileName()), fileBefore);
    // Cancel calls no window hook at all.
    EXPECT_TRUE(m_target->calls.isEmpty());
}

// Escape and the window's close box must both count as cancel and keep the edited username out of
// the settings.
TEST_F(PrefsDialogTest, EscapeAndCloseBoxCancel)
{
    const QStringList before = snapshot(*m_prefs);
    // Each opening gets its own registered callback; the second is registered before the second
    // call.
    onModal<PreferencesDialog>([](PreferencesDialog *form) {
        widget<QLineEdit>(*form, "usernameEdit")->setText(QStringLiteral("hanako"));
        QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_FALSE(executePrefsDialog(nullptr, *m_prefs, *m_target));

    onModal<PreferencesDialog>([](PreferencesDialog *form) {
        widget<QLineEdit>(*form, "usernameEdit")->setText(QStringLiteral("hanako"));
        form->close();
    });
    EXPECT_FALSE(executePrefsDialog(nullptr, *m_prefs, *m_target));
    EXPECT_EQ(snapshot(*m_prefs), before);
}

// Enter in a line edit presses the default button, which is OK (WindowPagesAndFixedControls checks
// isDefault), so the dialog is confirmed and the name stored.
TEST_F(PrefsDialogTest, EnterInAnEditConfirms)
{
    onModal<PreferencesDialog>([](PreferencesDialog *form) {
        widget<QLineEdit>(*form, "usernameEdit")->setText(QStringLiteral("hanako"));
        QTest::keyClick(widget<QLineEdit>(*form, "usernameEdit"), Qt::Key_Return);
    });
    EXPECT_TRUE(executePrefsDialog(nullptr, *m_prefs, *m_target));
    EXPECT_EQ(m_prefs->username(), QStringLiteral("hanako"));
}

// Non-default values in every kind of control must survive an OK with no edits; the NG list holds
// a padded word, an empty entry and a near duplicate, so the dialog must keep the words exactly,
// neither trimming nor removing any.
TEST_F(PrefsDialogTest, OkWithoutChangesKeepsEverySetting)
{
    m_prefs->setInterval(300);
    m_prefs->setUseProxy(true);
    m_prefs->setProxyServer(QStringLiteral("proxy.local"));
    m_prefs->setProxyUser(QStringLiteral("ユーザ"));
    m_prefs->setProxyPass(QStringLiteral("pa ss"));
    m_prefs->setShowUsername(true);
    m_prefs->setTopMost(true);
    m_prefs->setEnableJapanize(true);
    m_prefs->setSndReply(true);
    m_prefs->setDoubleClickAction(2);
    m_prefs->setListReplyTextColor(0x00123456);
    m_prefs->setNgWords({QStringLiteral(" a "), QString(), QStringLiteral("a")});
    const QStringList before = snapshot(*m_prefs);

    // An empty edit function: the dialog opens and OK is clicked at once.
    EXPECT_TRUE(run([](PreferencesDialog *) {}));
    EXPECT_EQ(snapshot(*m_prefs), before);
    // With nothing changed the icon view is not cleared, but the other four hooks still run in
    // this order.
    EXPECT_EQ(m_target->calls, (QStringList{"SetRefreshInterval", "UpdateTitle", "ApplyFonts", "RepaintLists"}));
}

// Each box must start checked as the stored value, flip it, and leave every other setting alone.
TEST_F(PrefsDialogTest, EachCheckBoxEditsItsOwnSetting)
{
    const struct {
        const char *control;
        bool (Settings::*get)() const;
    } cases[] = {
        {"showUsernameCheck", &Settings::showUsername},
        {"balloonCheck", &Settings::enableBalloon},
        {"visibleIconCheck", &Settings::visibleIcon},
        {"japanizeCheck", &Settings::enableJapanize},
        {"wrenSignCheck", &Settings::addWrenSign},
        {"updateBlockCheck", &Settings::enableUpdateBlock},
        {"unreadManagerCheck", &Settings::enableUnreadManager},
        {"minimizeInTrayCheck", &Settings::minimizeInTaskTray},
        {"minimizeOnCloseCheck", &Settings::minimizeOnClose},
        {"topMostCheck", &Settings::topMost},
        {"sndStatusCheck", &Settings::sndStatus},
        {"sndReplyCheck", &Settings::sndReply},
        {"sndMessageCheck", &Settings::sndMessage},
        {"useProxyCheck", &Settings::useProxy},
    };
    // The proxy server is filled in so that when useProxyCheck turns the proxy on, OK passes the
    // server check; port 3128 is already valid.
    m_prefs->setProxyServer(QStringLiteral("proxy.local")); // so that the proxy box passes
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        // Settings carry over from one case to the next, so the old value is read afresh each time
        // through the member-function pointer.
        const bool old = ((*m_prefs).*c.get)();
        const QStringList before = snapshot(*m_prefs);
        const QString name = QString::fromLatin1(c.control);
        EXPECT_TRUE(run([name, old](PreferencesDialog *form) {
            auto *box = form->findChild<QCheckBox *>(name);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isChecked(), old);
            box->click();
        }));
        EXPECT_EQ(((*m_prefs).*c.get)(), !old);
        // Exactly one snapshot line differs, so the box is not wired to a second setting as well.
        EXPECT_EQ(changed(before, snapshot(*m_prefs)).size(), 1);
    }
}

// Line edits must store their text unchanged, and each colour button must store the colour chosen
// from its popup, in each case touching no other setting.
TEST_F(PrefsDialogTest, EachEditAndColourButtonEditsItsOwnSetting)
{
    const struct {
        const char *control;
        QString (Settings::*get)() const;
    } edits[] = {
        {"usernameEdit", &Settings::username},
        {"passwordEdit", &Settings::password},
        {"proxyServerEdit", &Settings::proxyServer},
        {"proxyUserEdit", &Settings::proxyUser},
        {"proxyPassEdit", &Settings::proxyPass},
    };
    // Leading and trailing blanks and Japanese text together check that nothing is trimmed or
    // re-encoded on the way into the settings.
    const QString typed = QStringLiteral(" 日本語 text ");
    for (const auto &c : edits) {
        SCOPED_TRACE(c.control);
        const QStringList before = snapshot(*m_prefs);
        const QString name = QString::fromLatin1(c.control);
        // The proxy stays off here, so setting only the server field cannot trigger the proxy
        // checks.
        EXPECT_TRUE(run([&](PreferencesDialog *form) { form->findChild<QLineEdit *>(name)->setText(typed); }));
        EXPECT_EQ(((*m_prefs).*c.get)(), typed); // as typed, blanks included
        EXPECT_EQ(changed(before, snapshot(*m_prefs)).size(), 1);
    }

    const struct {
        const char *control;
        BgrColor (Settings::*get)() const;
    } colours[] = {
        {"statusColorButton", &Settings::listStatusColor},
        {"statusTextColorButton", &Settings::listStatusTextColor},
        {"replyColorButton", &Settings::listReplyColor},
        {"replyTextColorButton", &Settings::listReplyTextColor},
        {"replyToColorButton", &Settings::listReplyToColor},
        {"replyToTextColorButton", &Settings::listReplyToTextColor},
    };
    // The same preset cell for all six buttons; each button then has to show it and store it as
    // its own setting.
    const int cell = 9; // a preset that is no default colour
    const BgrColor chosen = ColorButton::presetColors().at(cell);
    for (const auto &c : colours) {
        SCOPED_TRACE(c.control);
        const QStringList before = snapshot(*m_prefs);
        const QString name = QString::fromLatin1(c.control);
        const BgrColor old = ((*m_prefs).*c.get)();
        EXPECT_TRUE(run([&](PreferencesDialog *form) {
            auto *button = form->findChild<ColorButton *>(name);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->selectionColor(), old);
            // Clicking the button opens its popup, whose cells are tool buttons named "ColorCell"
            // plus the index; clicking one sets the button's colour.
            button->click();
            ASSERT_NE(button->popup(), nullptr);
            button->popup()->findChild<QToolButton *>(QStringLiteral("ColorCell%1").arg(cell))->click();
        }));
        EXPECT_EQ(((*m_prefs).*c.get)(), chosen);
        EXPECT_EQ(changed(before, snapshot(*m_prefs)).size(), 1);
    }
}

// Changing the name, title flag, tray icon and a colour together makes all five hooks run, and the
// recorded values show each ran after the settings were stored.
TEST_F(PrefsDialogTest, HooksRunInOrderWithTheNewValues)
{
    m_prefs->setShowUsername(false);
    m_prefs->setVisibleIcon(true);
    EXPECT_TRUE(run([](PreferencesDialog *form) {
        widget<QLineEdit>(*form, "usernameEdit")->setText(QStringLiteral("新しい名前"));
        widget<QCheckBox>(*form, "showUsernameCheck")->setChecked(true);
        widget<QCheckBox>(*form, "visibleIconCheck")->setChecked(false);
        // Sets the colour directly rather than through the popup, since only its arrival before
        // RepaintLists is being checked.
        widget<ColorButton>(*form, "statusColorButton")->setSelectionColor(0x000000FF);
    }));
    // ClearIconView appears, because visibleIcon went from true to false, and it falls between the
    // interval and the title.
    EXPECT_EQ(m_target->calls, (QStringList{"SetRefreshInterval", "ClearIconView", "UpdateTitle",
                                           "ApplyFonts", "RepaintLists"}));
    // The title is made after the new name is in place.
    EXPECT_EQ(m_target->titleUsername, QStringLiteral("新しい名前"));
    // showUsername was stored before UpdateTitle read it.
    EXPECT_TRUE(m_target->titleShowsUsername);
    // The lists repaint with the new colours.
    EXPECT_EQ(m_target->repaintStatusColor, 0x000000FFu);
}

// Stored values outside 30..86400 are shown clamped and that clamped value is what OK stores and
// hands to the window; the hook runs whether or not the interval changed.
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
        m_prefs->setInterval(c.stored);
        // Reset each case so the check below proves SetRefreshInterval ran during this run.
        m_target->refreshInterval = -1;
        int shown = -1;
        // Trace: stored 10 shows 30 and is saved as 30; stored 100000 shows 86400 and is saved as
        // 86400.
        EXPECT_TRUE(run([&](PreferencesDialog *form) {
            EXPECT_EQ(widget<QSpinBox>(*form, "intervalSpin")->minimum(), 30);
            EXPECT_EQ(widget<QSpinBox>(*form, "intervalSpin")->maximum(), 86400);
            shown = widget<QSpinBox>(*form, "intervalSpin")->value();
            if (c.typed) {
                // Typing needs focus, and selectAll makes the typed "120" replace the shown 60
                // instead of adding to it.
                widget<QSpinBox>(*form, "intervalSpin")->setFocus();
                widget<QSpinBox>(*form, "intervalSpin")->selectAll();
                QTest::keyClicks(widget<QSpinBox>(*form, "intervalSpin"), QString::fromLatin1(c.typed));
            }
        }));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(m_prefs->interval(), c.result);
        EXPECT_EQ(m_target->refreshInterval, c.result);
    }
}

// Stored values outside the three items leave the combo with no current item (-1), and OK then
// stores -1, so a stored 5 or -3 becomes -1.
TEST_F(PrefsDialogTest, DoubleClickModeOutsideTheItemsShowsNoItem)
{
    const struct {
        qint32 stored;
        int shown;
        qint32 result;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, -1, -1}, {-3, -1, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        m_prefs->setDoubleClickAction(c.stored);
        // -2 is not a possible currentIndex, so a value left unread would fail the check.
        int shown = -2;
        QStringList items;
        EXPECT_TRUE(run([&](PreferencesDialog *form) {
            shown = widget<QComboBox>(*form, "doubleClickCombo")->currentIndex();
            for (int i = 0; i < widget<QComboBox>(*form, "doubleClickCombo")->count(); ++i)
                items << widget<QComboBox>(*form, "doubleClickCombo")->itemText(i);
        }));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(items, (QStringList{"返信", "ダイレクトメッセージ", "友達のホーム"}));
        EXPECT_EQ(m_prefs->doubleClickAction(), c.result);
    }
}

// With the proxy unchecked a non-number port raises no box and is not stored, so the old 3128
// stays, yet the server field and the other pages still save.
TEST_F(PrefsDialogTest, NonNumberPortBehindUncheckedProxyKeepsOldPortOnly)
{
    m_prefs->setUseProxy(true);
    m_prefs->setProxyServer(QStringLiteral("old.proxy"));
    EXPECT_TRUE(run([](PreferencesDialog *form) {
        widget<QLineEdit>(*form, "proxyPortEdit")->setText(QStringLiteral("abc"));
        widget<QLineEdit>(*form, "proxyServerEdit")->setText(QStringLiteral("new.proxy"));
        widget<QCheckBox>(*form, "useProxyCheck")->setChecked(false);
        widget<QCheckBox>(*form, "sndMessageCheck")->setChecked(true);
        widget<QComboBox>(*form, "doubleClickCombo")->setCurrentIndex(2);
    }));
    EXPECT_TRUE(m_closer.boxes.empty());
    // The old port, not "abc" turned into a number, so nothing was written to the port.
    EXPECT_EQ(m_prefs->proxyPort(), 3128);
    EXPECT_FALSE(m_prefs->useProxy());
    EXPECT_EQ(m_prefs->proxyServer(), QStringLiteral("new.proxy"));
    EXPECT_TRUE(m_prefs->sndMessage());
    EXPECT_EQ(m_prefs->doubleClickAction(), 2);
    EXPECT_TRUE(m_target->calls.contains(QStringLiteral("RepaintLists")));
}

// The default button puts the default font into fontLabel as well as the default colours, and OK
// then hands FontSpec::defaultValue to the window.
TEST_F(PrefsDialogTest, FontDefaultThenOkAppliesDefaultFont)
{
    FontSpec big;
    big.name = QStringLiteral("IPAGothic");
    big.size = 14;
    // Style and colour differ from the default too, so the equality check at the end would catch
    // any field left over from this font.
    big.style = 1;
    big.color = 0x000000FF;
    m_target->listFont = big;
    QString shownBefore, shownAfter;
    EXPECT_TRUE(run([&](PreferencesDialog *form) {
        shownBefore = widget<QLabel>(*form, "fontLabel")->text();
        widget<QPushButton>(*form, "defaultColorsButton")->click();
        shownAfter = widget<QLabel>(*form, "fontLabel")->text();
    }));
    // The label shows the font as its name, a space, the point size and "Pt".
    EXPECT_EQ(shownBefore, QStringLiteral("IPAGothic 14Pt"));
    EXPECT_EQ(shownAfter, QStringLiteral("ＭＳ Ｐゴシック 9Pt"));
    EXPECT_EQ(m_target->appliedFont, FontSpec::defaultValue());
    EXPECT_EQ(m_target->appliedFont.name, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(m_target->appliedFont.size, 9);
}

// A cancelled font dialog leaves the label alone; an accepted one sets label text and label font,
// and OK applies the chosen face and size while keeping the list font's colour.
TEST_F(PrefsDialogTest, FontDialogChoosesOrCancels)
{
    FontSpec red = FontSpec::defaultValue();
    red.color = 0x000000FF;
    m_target->listFont = red;
    EXPECT_TRUE(run([](PreferencesDialog *form) {
        // Registered inside the edit callback, before fontButton is clicked, because the font
        // dialog opens its own modal loop within the preferences dialog's; it must be parented to
        // the preferences dialog.
        onModal<QFontDialog>([](QFontDialog *dialog) {
            EXPECT_NE(qobject_cast<PreferencesDialog *>(dialog->parentWidget()), nullptr);
            dialog->reject();
        });
        widget<QPushButton>(*form, "fontButton")->click();
        EXPECT_EQ(widget<QLabel>(*form, "fontLabel")->text(), QStringLiteral("ＭＳ Ｐゴシック 9Pt"));

        onModal<QFontDialog>([](QFontDialog *dialog) {
            dialog->setCurrentFont(QFont(QStringLiteral("IPAGothic"), 16));
            dialog->accept();
        });
        widget<QPushButton>(*form, "fontButton")->click();
        EXPECT_EQ(widget<QLabel>(*form, "fontLabel")->text(), QStringLiteral("IPAGothic 16Pt"));
        // The label is drawn in the chosen font, not only named after it.
        EXPECT_EQ(widget<QLabel>(*form, "fontLabel")->font().pointSize(), 16);
    }));
    EXPECT_EQ(m_target->appliedFont.name, QStringLiteral("IPAGothic"));
    EXPECT_EQ(m_target->appliedFont.size, 16);
    EXPECT_EQ(m_target->appliedFont.color, 0x000000FFu); // the dialog has no colour: kept
    // Compared as the exact number the applied font must carry after the dialog.
    EXPECT_EQ(m_target->appliedFont.charset, 128);
}

// Clicking add with an empty edit changes nothing; each added word is kept as typed, duplicates
// included, the edit is emptied and gets the focus back, and deleting row 0 drops "first".
TEST_F(PrefsDialogTest, NGWordsAddedAndDeletedAreWrittenOnOk)
{
    m_prefs->setNgWords({QStringLiteral("first"), QStringLiteral("second")});
    EXPECT_TRUE(run([](PreferencesDialog *form) {
        // Empty edit: nothing to add.
        widget<QPushButton>(*form, "addButton")->click();
        EXPECT_EQ(widget<QListWidget>(*form, "ngWordList")->count(), 2);
        for (const QString &word : {QStringLiteral(" 広告 "), QStringLiteral("dup"), QStringLiteral("dup")}) {
            widget<QLineEdit>(*form, "ngWordEdit")->setText(word);
            widget<QPushButton>(*form, "addButton")->click();
            EXPECT_TRUE(widget<QLineEdit>(*form, "ngWordEdit")->text().isEmpty());
            EXPECT_EQ(form->focusWidget(), widget<QLineEdit>(*form, "ngWordEdit"));
        }
        widget<QListWidget>(*form, "ngWordList")->setCurrentRow(0);
        widget<QPushButton>(*form, "removeButton")->click();
    }));
    // Order is the list's own: "second" survives, then the three additions in the order added.
    const QStringList expected{QStringLiteral("second"), QStringLiteral(" 広告 "), QStringLiteral("dup"),
                               QStringLiteral("dup")};
    EXPECT_EQ(m_prefs->ngWords(), expected);

    // Written at once: a fresh store reads the same words back.
    Settings reread(m_prefs->iniFileName(), m_prefs->NGFileName());
    reread.loadSettings();
    EXPECT_EQ(reread.ngWords(), expected);
}

// When the NG-word file cannot be written, one critical box names the path, the words stay in
// memory, and the steps after the write still store and apply.
TEST_F(PrefsDialogTest, FailedNGWordWriteIsReportedAndTheRestStillApplies)
{
    const QString blocked = m_dir.filePath(QStringLiteral("blocked.ban"));
    makePrefs(blocked);
    // Made after makePrefs, so loading saw no file at this path; later the write finds a folder
    // there and fails.
    ASSERT_TRUE(QDir().mkdir(blocked)); // a folder where the file should go
    EXPECT_TRUE(run([](PreferencesDialog *form) {
        widget<QLineEdit>(*form, "ngWordEdit")->setText(QStringLiteral("広告"));
        widget<QPushButton>(*form, "addButton")->click();
        widget<ColorButton>(*form, "replyToColorButton")->setSelectionColor(0x00FF0000);
        widget<QComboBox>(*form, "doubleClickCombo")->setCurrentIndex(1);
        widget<QCheckBox>(*form, "sndReplyCheck")->setChecked(true);
    }));
    ASSERT_EQ(m_closer.boxes.size(), 1u);
    EXPECT_EQ(m_closer.boxes.front().icon, QMessageBox::Critical);
    // The box text is printed on failure to show what was reported instead.
    EXPECT_TRUE(m_closer.boxes.front().text.contains(blocked)) << m_closer.boxes.front().text.toStdString();
    // The word stays in memory (it reaches the file at shutdown) and the steps
    // after the write still ran.
    EXPECT_EQ(m_prefs->ngWords(), QStringList{QStringLiteral("広告")});
    EXPECT_EQ(m_prefs->listReplyToColor(), 0x00FF0000u);
    EXPECT_EQ(m_prefs->doubleClickAction(), 1);
    EXPECT_TRUE(m_prefs->sndReply());
    EXPECT_TRUE(m_target->calls.contains(QStringLiteral("RepaintLists")));
}

// With an owner the dialog is parented to it, the edit is stored, and no PreferencesDialog is left
// among the owner's children after the call returns.
TEST_F(PrefsDialogTest, WorksWithAnOwnerAndLeavesNothingBehind)
{
    QWidget owner;
    owner.resize(360, 480);
    owner.show();
    QWidget *parentSeen = nullptr;
    EXPECT_TRUE(run([&](PreferencesDialog *form) {
        parentSeen = form->parentWidget();
        widget<QLineEdit>(*form, "usernameEdit")->setText(QStringLiteral("jiro"));
    }, "okButton", &owner));
    EXPECT_EQ(parentSeen, &owner);
    EXPECT_EQ(m_prefs->username(), QStringLiteral("jiro"));
    EXPECT_TRUE(owner.findChildren<PreferencesDialog *>().isEmpty());
}

// Deleting the owner while the dialog is open removes the dialog as its child; executePrefsDialog
// then reports false, keeps the old username and calls no hook.
TEST_F(PrefsDialogTest, OwnerDestroyedWhileOpenAppliesNothing)
{
    auto *owner = new QWidget;
    owner->show();
    onModal<PreferencesDialog>([owner](PreferencesDialog *form) {
        widget<QLineEdit>(*form, "usernameEdit")->setText(QStringLiteral("jiro"));
        delete owner; // takes the dialog along
    });
    // The pointer's value is taken here, before the dialog opens and the callback deletes the
    // owner.
    EXPECT_FALSE(executePrefsDialog(owner, *m_prefs, *m_target));
    EXPECT_EQ(m_prefs->username(), QStringLiteral("taro"));
    EXPECT_TRUE(m_target->calls.isEmpty());
}

// The form itself, without the modal exchange.

TEST(PrefsForm, WindowPagesAndFixedControls)
{
    // Built directly, without executePrefsDialog, to check its fixed layout and texts.
    PreferencesDialog form;
    EXPECT_EQ(form.objectName(), QStringLiteral("preferencesDialog"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("設定"));
    // Equal minimum and maximum sizes keep the window at 362 by 358, and without minimize or
    // maximize buttons.
    EXPECT_EQ(form.minimumSize(), QSize(362, 358));
    EXPECT_EQ(form.maximumSize(), QSize(362, 358));
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    QStringList pages, pageNames;
    for (int i = 0; i < widget<QTabWidget>(form, "pages")->count(); ++i) {
        pages << widget<QTabWidget>(form, "pages")->tabText(i);
        pageNames << widget<QTabWidget>(form, "pages")->widget(i)->objectName();
    }
    // Five pages, in this order, by both tab text and page object name.
    EXPECT_EQ(pages, (QStringList{"Timelog", "動作", "表示", "ネットワーク", "NGワード"}));
    EXPECT_EQ(pageNames, (QStringList{"timelogPage", "behaviourPage", "displayPage", "networkPage",
                                      "ngWordPage"}));

    EXPECT_TRUE(widget<QPushButton>(form, "okButton")->isDefault());
    EXPECT_EQ(widget<QPushButton>(form, "okButton")->text(), QStringLiteral("OK"));
    EXPECT_EQ(widget<QPushButton>(form, "cancelButton")->text(), QStringLiteral("キャンセル"));
    // The japanize box exists with its text but is hidden; EachCheckBoxEditsItsOwnSetting still
    // expects it to edit its setting.
    EXPECT_TRUE(widget<QCheckBox>(form, "japanizeCheck")->isHidden());
    EXPECT_EQ(widget<QCheckBox>(form, "japanizeCheck")->text(), QStringLiteral("日本語対策を有効にする"));
    EXPECT_EQ(widget<QLineEdit>(form, "passwordEdit")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(widget<QLineEdit>(form, "proxyPassEdit")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(widget<QLabel>(form, "fontLabel")->alignment(), Qt::AlignCenter);
    // Both notice labels are drawn in dark red, set through their palettes.
    EXPECT_EQ(widget<QLabel>(form, "fontNoticeLabel")->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    EXPECT_EQ(widget<QLabel>(form, "ngWordNotice")->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    EXPECT_TRUE(widget<QLabel>(form, "fontNoticeLabel")->wordWrap());
    EXPECT_TRUE(widget<QLabel>(form, "backgroundLabel")->font().bold());
    EXPECT_TRUE(widget<QLabel>(form, "textLabel")->font().bold());
    EXPECT_EQ(widget<QCheckBox>(form, "useProxyCheck")->text(), QStringLiteral("PROXYを使う(&U)"));
    EXPECT_EQ(widget<QListWidget>(form, "ngWordList")->selectionMode(), QAbstractItemView::SingleSelection);

    // Every colour button shares the same custom and default texts and shows no system colours.
    for (auto *button : form.findChildren<ColorButton *>()) {
        EXPECT_EQ(button->customText(), QStringLiteral("カスタム"));
        EXPECT_EQ(button->defaultText(), QStringLiteral("標準"));
        EXPECT_FALSE(button->showSystemColors());
    }
    // The count of six keeps the loop above from passing with no buttons at all.
    EXPECT_EQ(form.findChildren<ColorButton *>().size(), 6);
}

// show() must return to the first page even though another page was current, and the four proxy
// edits must be enabled only while the proxy box is checked, whether it is clicked or toggled by
// its shortcut.
TEST(PrefsForm, ShowOpensTheFirstPageAndProxyControlsFollowTheBox)
{
    PreferencesDialog form;
    // Set before show() so the check after it shows that show() itself reset the page.
    widget<QTabWidget>(form, "pages")->setCurrentIndex(3);
    widget<QCheckBox>(form, "useProxyCheck")->setChecked(true);
    form.show();
    EXPECT_EQ(widget<QTabWidget>(form, "pages")->currentWidget(), widget<QWidget>(form, "timelogPage"));
    const QList<QLineEdit *> proxyEdits{widget<QLineEdit>(form, "proxyServerEdit"), widget<QLineEdit>(form, "proxyPortEdit"), widget<QLineEdit>(form, "proxyUserEdit"), widget<QLineEdit>(form, "proxyPassEdit")};
    for (auto *edit : proxyEdits)
        EXPECT_TRUE(edit->isEnabled());
    widget<QTabWidget>(form, "pages")->setCurrentWidget(widget<QWidget>(form, "networkPage"));
    widget<QCheckBox>(form, "useProxyCheck")->click();
    for (auto *edit : proxyEdits)
        EXPECT_FALSE(edit->isEnabled());
    // Alt+U toggles the box.
    form.activateWindow();
    // Keyboard shortcuts only reach an active window, so the test waits for activation before
    // sending Alt+U.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // "&U" in the box text makes Alt+U its mnemonic.
    QTest::keyClick(&form, Qt::Key_U, Qt::AltModifier);
    QTest::qWait(300); // the shortcut animates its click
    EXPECT_TRUE(widget<QCheckBox>(form, "useProxyCheck")->isChecked());
    for (auto *edit : proxyEdits)
        EXPECT_TRUE(edit->isEnabled());
}

// The add button is enabled only while the edit holds text, and the remove button only while a row
// is selected.
TEST(PrefsForm, NGWordButtonsFollowEditAndSelection)
{
    PreferencesDialog form;
    widget<QListWidget>(form, "ngWordList")->addItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(widget<QPushButton>(form, "addButton")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>(form, "removeButton")->isEnabled());

    widget<QLineEdit>(form, "ngWordEdit")->setText(QStringLiteral(" "));
    // Any non-empty text counts, even a single blank.
    EXPECT_TRUE(widget<QPushButton>(form, "addButton")->isEnabled()); // a blank is a word too
    widget<QLineEdit>(form, "ngWordEdit")->clear();
    EXPECT_FALSE(widget<QPushButton>(form, "addButton")->isEnabled());

    widget<QListWidget>(form, "ngWordList")->setCurrentRow(1);
    EXPECT_TRUE(widget<QPushButton>(form, "removeButton")->isEnabled());
    widget<QPushButton>(form, "removeButton")->click();
    EXPECT_EQ(widget<QListWidget>(form, "ngWordList")->count(), 1);
    EXPECT_EQ(widget<QListWidget>(form, "ngWordList")->item(0)->text(), QStringLiteral("a"));
    // After a removal the remove button follows whatever selection the list keeps.
    EXPECT_EQ(widget<QPushButton>(form, "removeButton")->isEnabled(), !widget<QListWidget>(form, "ngWordList")->selectedItems().isEmpty());
}

// A value whose bytes in the settings file did not decode shows its default
// with a hint on the field, and the file keeps the line until it is set.
TEST_F(PrefsDialogTest, UnreadableValueIsHintedAndKept)
{
    // Same file name as the fixture's settings, so loadSettings below reads the line written here.
    const QString ini = m_dir.filePath(QStringLiteral("wrenlet.ini"));
    const QByteArray line("ProxyUser=ab\x81 cd\r\n");
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The raw bytes go straight to disk, bypassing Settings, so one value cannot be decoded
        // when read.
        file.write("[Proxy]\r\n" + line);
    }
    m_prefs->loadSettings();

    QString proxyUserTip;
    QString usernameTip = QStringLiteral("<not read>");
    QString proxyUserText = QStringLiteral("<not read>");
    // The result of run is not checked; only what the fields showed is.
    run([&](PreferencesDialog *form) {
        proxyUserText = form->findChild<QLineEdit *>(QStringLiteral("proxyUserEdit"))->text();
        proxyUserTip = form->findChild<QLineEdit *>(QStringLiteral("proxyUserEdit"))->toolTip();
        usernameTip = form->findChild<QLineEdit *>(QStringLiteral("usernameEdit"))->toolTip();
    });
    // The undecodable value shows as empty, with the hint only on that field; fields that read
    // fine get no tooltip.
    EXPECT_EQ(proxyUserText, QString());
    EXPECT_EQ(proxyUserTip, unreadableValueHint());
    EXPECT_EQ(usernameTip, QString());

    // OK without touching the field keeps the line byte for byte.
    m_prefs->saveSettings();
    // Saving without touching the field writes the original bytes back; on failure the file is
    // printed as hex.
    EXPECT_TRUE(fileBytes(ini).contains("[Proxy]\r\n" + line)) << fileBytes(ini).toHex(' ').constData();
}

// Enter in the NG-word field adds the word, as "追加" does; it neither
// presses "OK" (which would apply every page) nor loses the word.
TEST(PrefsForm, EnterInTheNgWordFieldAddsTheWord)
{
    PreferencesDialog form;
    form.show();
    QSignalSpy accepted(&form, &QDialog::accepted);
    auto *edit = widget<QLineEdit>(form, "ngWordEdit");
    widget<QTabWidget>(form, "pages")->setCurrentWidget(widget<QWidget>(form, "ngWordPage"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("spam"));
    // Return adds "spam" and clears the edit, yet accepted stays at 0 and the form stays open.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(widget<QListWidget>(form, "ngWordList")->count(), 1);
    EXPECT_EQ(widget<QListWidget>(form, "ngWordList")->item(0)->text(), QStringLiteral("spam"));
    EXPECT_TRUE(edit->text().isEmpty());
    // Empty: Enter does nothing at all.
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_EQ(widget<QListWidget>(form, "ngWordList")->count(), 1);
}

// A screen reader hears which colour each swatch button sets.
TEST(PrefsForm, ColourButtonsSayWhichColourTheySet)
{
    // Each colour button must report a distinct accessible name saying which list colour it sets.
    PreferencesDialog form;
    const struct {
        const char *button;
        const char *name;
    } rows[] = {
        {"statusColorButton", "選択されたユーザの発言の背景色"},
        {"statusTextColorButton", "選択されたユーザの発言の文字色"},
        {"replyColorButton", "選択されたユーザへの返信の背景色"},
        {"replyTextColorButton", "選択されたユーザへの返信の文字色"},
        {"replyToColorButton", "選択されたユーザの返信元の背景色"},
        {"replyToTextColorButton", "選択されたユーザの返信元の文字色"},
    };
    for (const auto &row : rows) {
        // Fails with the button's name if no accessible interface is found, before the name is
        // read from it.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget<QWidget>(form, row.button));
        ASSERT_NE(iface, nullptr) << row.button;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(row.name)) << row.button;
    }
}
