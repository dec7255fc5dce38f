// The About box: its texts and layout, OK, and the logo's web page.
#include "aboutdialog.h"
#include "mainwindow.h"
#include "widgetlookup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// QDesktopServices::setUrlHandler calls its target by slot name, so open must stay a slot that
// takes a QUrl. urls keeps every URL it is handed, in order, so the test can count them.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

TEST(About, ShowsNameVersionAndCopyrightInItsLayout)
{
    // With no parent the box is only built, not shown, so every check reads the geometry, palette
    // and texts set in its constructor.
    AboutDialog box(nullptr);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(box.size(), QSize(271, 199));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(widget<QLabel>(box, "appNameLabel")->text(), QStringLiteral("Wrenlet"));
    EXPECT_TRUE(widget<QLabel>(box, "appNameLabel")->font().bold());
    EXPECT_EQ(widget<QLabel>(box, "appVersionLabel")->text(), QStringLiteral("Ver0.61"));
    EXPECT_FALSE(widget<QLabel>(box, "copyrightLabel")->text().isEmpty());
    // A bit test rather than equality, so a label aligned as AlignHCenter combined with a vertical
    // flag still passes.
    for (QLabel *label : {widget<QLabel>(box, "appNameLabel"), widget<QLabel>(box, "appVersionLabel"), widget<QLabel>(box, "copyrightLabel")})
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    // The three labels sit 20 pixels apart, starting below the logo, whose bottom edge is at 8 +
    // 79 = 87.
    EXPECT_EQ(widget<QLabel>(box, "appNameLabel")->y(), 96);
    EXPECT_EQ(widget<QLabel>(box, "appVersionLabel")->y(), 116);
    EXPECT_EQ(widget<QLabel>(box, "copyrightLabel")->y(), 136);
    EXPECT_EQ(widget<QLabel>(box, "logo")->geometry(), QRect(9, 8, 254, 79));
    EXPECT_EQ(widget<QLabel>(box, "logo")->pixmap().size(), QSize(254, 79));
    EXPECT_EQ(widget<QLabel>(box, "logo")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(widget<QPushButton>(box, "okButton")->text(), QStringLiteral("OK"));
    EXPECT_EQ(widget<QPushButton>(box, "okButton")->geometry(), QRect(99, 164, 75, 25));
    EXPECT_TRUE(widget<QPushButton>(box, "okButton")->isDefault());
}

TEST(About, OkClosesWithOkAndTheLogoOpensTheProjectPage)
{
    UrlCatcher catcher;
    // The handler is removed right after the click, while catcher still exists, so no browser
    // opens and later tests are not routed to a destroyed object.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    AboutDialog box(nullptr);
    QTest::mouseClick(widget<QLabel>(box, "logo"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // The click opens the page at once, so exactly one URL is already caught when the handler is
    // removed.
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.first(), QUrl(QString::fromLatin1(WrenletProjectPage)));

    // A zero timer fires only once exec() is running its modal loop, so the click reaches the
    // shown box and exec() returns Accepted.
    QTimer::singleShot(0, &box, [&box] { widget<QPushButton>(box, "okButton")->click(); });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
}

TEST(About, TheHelpMenuOpensItModallyOverTheWindow)
{
    // The settings files lie in a folder that does not exist, so the window runs on default
    // values.
    MainWindow form(nullptr, QStringLiteral("/nonexistent-dir/wrenlet.ini"), QStringLiteral("/nonexistent-dir/wrenlet.ban"));
    form.setAboutHandler(&AboutDialog::execute);
    QString seen;
    QWidget *owner = nullptr;
    // trigger() blocks inside the dialog's exec(), so the checks and the OK click have to run from
    // this timer within that modal loop.
    QTimer::singleShot(20, [&] {
        if (auto *box = qobject_cast<AboutDialog *>(QApplication::activeModalWidget())) {
            seen = widget<QLabel>(*box, "appNameLabel")->text();
            owner = box->parentWidget();
            QTest::mouseClick(widget<QPushButton>(*box, "okButton"), Qt::LeftButton);
        }
    });
    trigger(form, "aboutAction");
    EXPECT_EQ(seen, QStringLiteral("Wrenlet"));
    // The box's parent is the main window, which shows it was opened modally over the form.
    EXPECT_EQ(owner, &form);
}

#include "test_about.moc"
