/*
 * Builds the About dialog as a fixed 271 × 199 window with a white background, a logo, three
 * centred text lines and a default OK button, all at fixed pixel positions. The constructor
 * creates every widget before calling FormCreate, which only fills in the label texts. A left
 * click on the logo is caught by the dialog's own event filter and opens the project page, while
 * OK accepts. Execute runs a box held on the stack, so it is destroyed as soon as exec returns.
 */
#include "UnitAbout.h"

#include "UnitWrenIcon.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

// The label spans the whole 271-pixel dialog width, so horizontal centring puts its text in the
// middle of the dialog, and y picks its row.
QLabel *CentredLabel(QWidget *parent, const char *name, int y)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(0, y, 271, 18);
    return label;
}

} // namespace

TFormAbout::TFormAbout(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFixedSize(271, 199);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    ImageLogo = new QLabel(this);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setGeometry(9, 8, 254, 79);
    ImageLogo->setPixmap(WrenletLogo());
    ImageLogo->setCursor(Qt::PointingHandCursor);
    // QLabel sends no click signal, so the dialog watches the logo's events itself.
    ImageLogo->installEventFilter(this);

    LabelAppName = CentredLabel(this, "LabelAppName", 96);
    QFont bold = LabelAppName->font();
    bold.setBold(true);
    LabelAppName->setFont(bold);
    LabelAppVersion = CentredLabel(this, "LabelAppVersion", 116);
    LabelCopyright = CentredLabel(this, "LabelCopyright", 136);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setGeometry(99, 164, 75, 25);
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormAbout::ButtonOKClick);

    FormCreate();
}

void TFormAbout::Execute(QWidget *owner)
{
    TFormAbout box(owner);
    box.exec();
}

void TFormAbout::FormCreate()
{
    LabelAppName->setText(QStringLiteral("Wrenlet"));
    LabelAppVersion->setText(QStringLiteral("Ver0.61"));
    LabelCopyright->setText(QStringLiteral("Copyright (C) 2025 the Wrenlet project"));
}

void TFormAbout::ButtonOKClick()
{
    accept();
}

void TFormAbout::ImageLogoClick()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(WrenletProjectPage)));
}

bool TFormAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImageLogo && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ImageLogoClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
