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
void onModal(std::function<void(W *)> action)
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
class ModalWatchdog {
public:
    explicit ModalWatchdog(int milliseconds = 20000)
    {
        m_timer.setInterval(milliseconds);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_fired = true;
            for (int i = 0; i < 10; ++i) {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    break;
                dialog->reject();
            }
        });
        m_timer.start();
    }
    bool fired() const { return m_fired; }

private:
    QTimer m_timer;
    bool m_fired = false;
};

#include <QMessageBox>
#include <QPushButton>
#include <vector>

// Closes every message box that becomes the active modal widget with its OK
// button, remembering what it showed, for as long as it exists.
class MessageBoxCloser {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        bool hasParent;
    };

    MessageBoxCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->isHidden())
                return;
            boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->parentWidget() != nullptr});
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        m_timer.start();
    }

    std::vector<Box> boxes;

private:
    QTimer m_timer;
};
