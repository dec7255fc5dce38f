// The About box: its texts and layout, OK, and the logo's web page.
#include "UnitAbout.h"
#include "UnitMain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl &url) { Urls << url; }
};

} // namespace

TEST(About, ShowsNameVersionAndCopyrightInItsLayout)
{
    TFormAbout box(nullptr);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(box.size(), QSize(271, 199));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(box.LabelAppName->text(), QStringLiteral("Wrenlet"));
    EXPECT_TRUE(box.LabelAppName->font().bold());
    EXPECT_EQ(box.LabelAppVersion->text(), QStringLiteral("Ver0.61"));
    EXPECT_FALSE(box.LabelCopyright->text().isEmpty());
    for (QLabel *label : {box.LabelAppName, box.LabelAppVersion, box.LabelCopyright})
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(box.LabelAppName->y(), 96);
    EXPECT_EQ(box.LabelAppVersion->y(), 116);
    EXPECT_EQ(box.LabelCopyright->y(), 136);
    EXPECT_EQ(box.ImageLogo->geometry(), QRect(9, 8, 254, 79));
    EXPECT_EQ(box.ImageLogo->pixmap().size(), QSize(254, 79));
    EXPECT_EQ(box.ImageLogo->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(box.ButtonOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(box.ButtonOK->geometry(), QRect(99, 164, 75, 25));
    EXPECT_TRUE(box.ButtonOK->isDefault());
}

TEST(About, OkClosesWithOkAndTheLogoOpensTheProjectPage)
{
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    TFormAbout box(nullptr);
    box.ImageLogoClick();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.Urls.size(), 1);
    EXPECT_EQ(catcher.Urls.first(), QUrl(QString::fromLatin1(WrenletProjectPage)));

    QTimer::singleShot(0, &box, [&box] { box.ButtonOK->click(); });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
}

TEST(About, TheHelpMenuOpensItModallyOverTheWindow)
{
    TFormMain form(nullptr, QStringLiteral("/nonexistent-dir/wrenlet.ini"), QStringLiteral("/nonexistent-dir/wrenlet.ban"));
    form.SetAboutHandler(&TFormAbout::Execute);
    QString seen;
    QWidget *owner = nullptr;
    QTimer::singleShot(20, [&] {
        if (auto *box = qobject_cast<TFormAbout *>(QApplication::activeModalWidget())) {
            seen = box->LabelAppName->text();
            owner = box->parentWidget();
            box->ButtonOKClick();
        }
    });
    form.MenuHelpAboutClick();
    EXPECT_EQ(seen, QStringLiteral("Wrenlet"));
    EXPECT_EQ(owner, &form);
}

#include "test_about.moc"
