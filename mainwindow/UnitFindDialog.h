// The modeless find dialog of the main window (FindDialogMain): search text,
// direction, match case and a find-next button. Closing only hides it, so
// its choices stay for the next time it is shown.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget *parent = nullptr);

    QString FindText() const;
    bool SearchDown() const;
    bool MatchCase() const;

    // Shows the dialog (or raises it when it is already open) with the
    // search text selected for typing over.
    void ShowFind();

signals:
    // The find-next button was pressed (or Enter in the search text).
    void Find();

private:
    void UpdateFindButton();

    QLineEdit *FEditFindText = nullptr;
    QRadioButton *FRadioButtonUp = nullptr;
    QRadioButton *FRadioButtonDown = nullptr;
    QCheckBox *FCheckBoxMatchCase = nullptr;
    QPushButton *FButtonFindNext = nullptr;
    QPushButton *FButtonCancel = nullptr;
};
