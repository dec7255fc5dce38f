/*
 * Sets up the About box: a fixed 271 × 199 dialog on a white background that holds the drawn logo,
 * three centred lines of text and a default OK button, all at set pixel positions. start runs last
 * in the constructor and only fills the label texts, so the labels must exist by then. The dialog
 * filters the logo's events itself and opens the project page on a left click, and OK accepts.
 * execute shows a stack-held box modally and destroys it when exec returns.
 */
#include "aboutdialog.h"

#include "programicon.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

QLabel *centredLabel(QWidget *parent, const char *name, int y)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(0, y, 271, 18);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFixedSize(271, 199);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setGeometry(9, 8, 254, 79);
    m_logo->setPixmap(wrenletLogo());
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->installEventFilter(this);

    m_appNameLabel = centredLabel(this, "appNameLabel", 96);
    QFont bold = m_appNameLabel->font();
    bold.setBold(true);
    m_appNameLabel->setFont(bold);
    m_appVersionLabel = centredLabel(this, "appVersionLabel", 116);
    m_copyrightLabel = centredLabel(this, "copyrightLabel", 136);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(99, 164, 75, 25);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &AboutDialog::onOkClicked);

    start();
}

void AboutDialog::execute(QWidget *owner)
{
    AboutDialog box(owner);
    box.exec();
}

void AboutDialog::start()
{
    m_appNameLabel->setText(QStringLiteral("Wrenlet"));
    m_appVersionLabel->setText(QStringLiteral("Ver0.61"));
    m_copyrightLabel->setText(QStringLiteral("Copyright (C) 2025 the Wrenlet project"));
}

void AboutDialog::onOkClicked()
{
    accept();
}

void AboutDialog::onLogoClicked()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(WrenletProjectPage)));
}

bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the logo opens the page. Returning true keeps the event from
    // the label, and other events take QDialog's path.
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        onLogoClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
