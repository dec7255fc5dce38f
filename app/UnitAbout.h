// The About box: program name, version and copyright, and a logo that opens
// the project's web page.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The project's web page, opened from the logo.
inline constexpr char WrenletProjectPage[] = "https://wrenlet.example/";

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget *owner);
    // Shown modally with `owner` as owner; freed when it closes.
    static void Execute(QWidget *owner);

    QLabel *ImageLogo = nullptr;
    QLabel *LabelAppName = nullptr;
    QLabel *LabelAppVersion = nullptr;
    QLabel *LabelCopyright = nullptr;
    QPushButton *ButtonOK = nullptr;

    void FormCreate();
    void ButtonOKClick();
    void ImageLogoClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
