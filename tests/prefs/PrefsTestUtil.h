// Shared by the preferences tests: driving modal dialogs from timer callbacks.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Runs `action` once, as soon as a modal widget of type W is the active modal
// widget. Meant to be called before the code that opens it (exec blocks).
template <typename W>
void OnModal(std::function<void(W *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *widget = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!widget)
            return;
        // Stop first: the action may open a nested modal loop of its own.
        timer->stop();
        timer->deleteLater();
        action(widget);
    });
    timer->start();
}

// A test that forgets to close a modal dialog would hang in exec; this
// closes whatever is left after a generous time and remembers that it had to.
class TModalWatchdog {
public:
    explicit TModalWatchdog(int milliseconds = 20000)
    {
        FTimer.setInterval(milliseconds);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            FFired = true;
            for (int i = 0; i < 10; ++i) {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    break;
                dialog->reject();
            }
        });
        FTimer.start();
    }
    bool Fired() const { return FFired; }

private:
    QTimer FTimer;
    bool FFired = false;
};

#include <QMessageBox>
#include <QPushButton>
#include <vector>

// Closes every message box that becomes the active modal widget with its OK
// button, remembering what it showed, for as long as it exists.
class TMessageBoxCloser {
public:
    struct TBox {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon;
        bool HasParent;
    };

    TMessageBoxCloser()
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->isHidden())
                return;
            Boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->parentWidget() != nullptr});
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        FTimer.start();
    }

    std::vector<TBox> Boxes;

private:
    QTimer FTimer;
};
