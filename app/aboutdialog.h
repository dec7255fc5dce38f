// The About box: program name, version and copyright, and a logo that opens
// the project's web page.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The project's web page, opened from the logo.
inline constexpr char WrenletProjectPage[] = "https://wrenlet.example/";

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *owner);
    // Shown modally with `owner` as owner; freed when it closes.
    static void execute(QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void onOkClicked();
    void onLogoClicked();

    QLabel *m_logo = nullptr;
    QLabel *m_appNameLabel = nullptr;
    QLabel *m_appVersionLabel = nullptr;
    QLabel *m_copyrightLabel = nullptr;
    QPushButton *m_okButton = nullptr;
};
