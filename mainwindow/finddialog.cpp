/*
 * Builds the modeless find dialog and reports only through its getters: the find signal carries no
 * arguments, so the receiver reads findText, searchDown and matchCase at the moment find-next is
 * pressed. Cancel rejects, which hides the dialog, so the text, direction and case choice stay for
 * the next showFind. The find-next button is enabled only while the search text is non-empty.
 */
#include "finddialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("findDialog"));
    setWindowTitle(QStringLiteral("検索"));
    setModal(false);
    setSizeGripEnabled(false);

    auto *label = new QLabel(QStringLiteral("検索する文字列:"), this);
    m_findTextEdit = new QLineEdit(this);
    m_findTextEdit->setObjectName(QStringLiteral("findTextEdit"));
    label->setBuddy(m_findTextEdit);

    m_matchCaseCheck = new QCheckBox(QStringLiteral("大文字と小文字を区別する"), this);
    m_matchCaseCheck->setObjectName(QStringLiteral("matchCaseCheck"));

    auto *direction = new QGroupBox(QStringLiteral("方向"), this);
    m_upRadio = new QRadioButton(QStringLiteral("上へ"), direction);
    m_upRadio->setObjectName(QStringLiteral("upRadio"));
    m_downRadio = new QRadioButton(QStringLiteral("下へ"), direction);
    m_downRadio->setObjectName(QStringLiteral("downRadio"));
    // The two radios share one group box and so are mutually exclusive; searchDown reads only the
    // down button, so unchecking it means up.
    m_downRadio->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_upRadio);
    directionLayout->addWidget(m_downRadio);

    m_findNextButton = new QPushButton(QStringLiteral("次を検索"), this);
    m_findNextButton->setObjectName(QStringLiteral("findNextButton"));
    // As the default button, find-next is pressed by Enter in the search text; cancel is kept from
    // becoming the default when it has focus, so Enter never closes the dialog.
    m_findNextButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_findNextButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_findTextEdit, 0, 1, 1, 2);
    grid->addWidget(m_matchCaseCheck, 1, 0, 1, 2, Qt::AlignBottom);
    grid->addWidget(direction, 1, 2);
    grid->addLayout(buttons, 0, 3, 2, 1);

    connect(m_findNextButton, &QPushButton::clicked, this, &FindDialog::find);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_findTextEdit, &QLineEdit::textChanged, this, &FindDialog::updateFindButton);
    // Run once here so that the dialog starts with the button disabled, since the text starts
    // empty.
    updateFindButton();
}

QString FindDialog::findText() const
{
    return m_findTextEdit->text();
}

bool FindDialog::searchDown() const
{
    return m_downRadio->isChecked();
}

bool FindDialog::matchCase() const
{
    return m_matchCaseCheck->isChecked();
}

void FindDialog::showFind()
{
    show();
    raise();
    activateWindow();
    m_findTextEdit->setFocus();
    // The previous search text is selected, so typing replaces it while Enter searches for it
    // again.
    m_findTextEdit->selectAll();
}

void FindDialog::updateFindButton()
{
    // An empty search text never matches; as in the desktop's own find
    // dialog, the button waits for a text.
    m_findNextButton->setEnabled(!m_findTextEdit->text().isEmpty());
}
