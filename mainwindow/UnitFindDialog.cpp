/*
 * Builds the modeless find dialog: a search text, a match-case box and an up/down direction, laid
 * out on a grid with the buttons in a column at the right. The dialog searches nothing itself: the
 * find-next button is forwarded as the Find signal, and the receiver then reads FindText,
 * SearchDown and MatchCase for the current choices. Cancel goes through QDialog::reject, which
 * hides the dialog without destroying it. ShowFind is the way to open it each time, so focus and
 * selection are reset.
 */
#include "UnitFindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialogMain"));
    setWindowTitle(QStringLiteral("検索"));
    // Modeless, so the main window stays usable while the dialog is open and the user can search
    // repeatedly.
    setModal(false);
    setSizeGripEnabled(false);

    auto *label = new QLabel(QStringLiteral("検索する文字列:"), this);
    FEditFindText = new QLineEdit(this);
    FEditFindText->setObjectName(QStringLiteral("EditFindText"));
    label->setBuddy(FEditFindText);

    FCheckBoxMatchCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する"), this);
    FCheckBoxMatchCase->setObjectName(QStringLiteral("CheckBoxMatchCase"));

    auto *direction = new QGroupBox(QStringLiteral("方向"), this);
    FRadioButtonUp = new QRadioButton(QStringLiteral("上へ"), direction);
    FRadioButtonUp->setObjectName(QStringLiteral("RadioButtonUp"));
    FRadioButtonDown = new QRadioButton(QStringLiteral("下へ"), direction);
    FRadioButtonDown->setObjectName(QStringLiteral("RadioButtonDown"));
    // Down is the starting direction; both buttons share the group box as parent, so checking one
    // unchecks the other.
    FRadioButtonDown->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(FRadioButtonUp);
    directionLayout->addWidget(FRadioButtonDown);

    FButtonFindNext = new QPushButton(QStringLiteral("次を検索"), this);
    FButtonFindNext->setObjectName(QStringLiteral("ButtonFindNext"));
    // As the default button, Enter pressed in the dialog triggers it, but only while
    // UpdateFindButton keeps it enabled.
    FButtonFindNext->setDefault(true);
    FButtonCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    FButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Cancel never takes over the Enter key, even when it has the focus.
    FButtonCancel->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(FButtonFindNext);
    buttons->addWidget(FButtonCancel);
    buttons->addStretch();

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(FEditFindText, 0, 1, 1, 2);
    grid->addWidget(FCheckBoxMatchCase, 1, 0, 1, 2, Qt::AlignBottom);
    grid->addWidget(direction, 1, 2);
    // Row 0 holds the label and the text, row 1 the match-case box and the direction group, and
    // the button column spans both rows in column 3.
    grid->addLayout(buttons, 0, 3, 2, 1);

    connect(FButtonFindNext, &QPushButton::clicked, this, &TFindDialog::Find);
    connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Every edit of the text re-checks whether the find button may be pressed.
    connect(FEditFindText, &QLineEdit::textChanged, this, &TFindDialog::UpdateFindButton);
    // Run once here so the button starts disabled for the initially empty text.
    UpdateFindButton();
}

QString TFindDialog::FindText() const
{
    return FEditFindText->text();
}

bool TFindDialog::SearchDown() const
{
    return FRadioButtonDown->isChecked();
}

bool TFindDialog::MatchCase() const
{
    return FCheckBoxMatchCase->isChecked();
}

void TFindDialog::ShowFind()
{
    show();
    // raise and activateWindow bring back a dialog that is already shown but lies behind the main
    // window; show alone would leave it there.
    raise();
    activateWindow();
    FEditFindText->setFocus();
    // Selecting the old text lets the next search be typed straight over it.
    FEditFindText->selectAll();
}

void TFindDialog::UpdateFindButton()
{
    // An empty search text never matches; as in the desktop's own find
    // dialog, the button waits for a text.
    FButtonFindNext->setEnabled(!FEditFindText->text().isEmpty());
}
