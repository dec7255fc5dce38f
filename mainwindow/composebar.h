// The bar under the lists where the user writes: the six mark buttons, the
// input line with its character counter, "更新" and the user's tags.
#pragma once

#include "actionstates.h"
#include "anchorpanel.h"

#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ComposeBar : public AnchorPanel {
    Q_OBJECT
public:
    explicit ComposeBar(QWidget *parent = nullptr);

    QString text() const;
    // Replaces the input line, focuses it, caret at the end.
    void setInputLine(const QString &text);
    bool isInputEnabled() const;
    void focusInput();
    // The bar's controls in Tab order: input, send, tags, then the marks.
    QList<QWidget *> tabStops() const;
    // The user's tags, as the service lists them, into the chooser.
    void setTagList(const QString &tags);

    // A post is under way; with `block` the input cannot change meanwhile.
    void postStarted(bool block);
    // The post ended. A done post clears the input unless the user changed
    // it meanwhile (it is no longer `postedText`).
    void postFinished(bool done, const QString &postedText);

    // The default system beep at the input's limit unless replaced (tests).
    void setBeepHandler(std::function<void()> handler) { m_beep = std::move(handler); }
    void setTextFamily(const QString &family);

    // PostEdit when `focus` is the input line, otherwise Other.
    FocusedControl fieldOf(const QWidget *focus) const;
    bool hasSelectedText(FocusedControl field) const;
    void copy(FocusedControl field);
    void selectAll(FocusedControl field);

signals:
    // "更新" or Enter while sending is allowed.
    void sendRequested();
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateCounter();
    void insertMark(int index);
    void addTag();
    // A new text with the caret where it was, as the mark buttons and
    // "タグ追加" leave it.
    void replaceKeepingCaret(const QString &text);

    QPushButton *m_markButtons[6] = {};
    QLineEdit *m_postEdit = nullptr;
    QLabel *m_charCount = nullptr;
    QPushButton *m_sendButton = nullptr;
    QComboBox *m_tagCombo = nullptr;
    QPushButton *m_addTagButton = nullptr;
    std::function<void()> m_beep;
};
