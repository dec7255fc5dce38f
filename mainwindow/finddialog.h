// The modeless find dialog of the main window (m_findDialog): search text,
// direction, match case and a find-next button. Closing only hides it, so
// its choices stay for the next time it is shown.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);

    QString findText() const;
    bool searchDown() const;
    bool matchCase() const;

    // Shows the dialog (or raises it when it is already open) with the
    // search text selected for typing over.
    void showFind();

signals:
    // The find-next button was pressed (or Enter in the search text).
    void find();

private:
    void updateFindButton();

    QLineEdit *m_findTextEdit = nullptr;
    QRadioButton *m_upRadio = nullptr;
    QRadioButton *m_downRadio = nullptr;
    QCheckBox *m_matchCaseCheck = nullptr;
    QPushButton *m_findNextButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
