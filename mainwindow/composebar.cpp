/*
 * Builds the compose bar on an AnchorPanel with a 352×95 design: mark buttons, the input line, the
 * counter, send and the tag chooser. Every text change recounts, turning the counter red, beeping
 * and disabling send past the limit. The event filter swallows Enter in the input and emits
 * sendRequested while send is enabled. postStarted and postFinished bracket a post, and mark and
 * tag insertions rewrite the text while keeping the caret's index.
 */
#include "composebar.h"

#include "posting.h"
#include "tagssearch.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr QSize designSize(352, 95);

void setFontFamily(QWidget *widget, const QString &family)
{
    QFont font = widget->font();
    font.setFamilies({family});
    widget->setFont(font);
}

} // namespace

ComposeBar::ComposeBar(QWidget *parent) : AnchorPanel(designSize, parent)
{
    setObjectName(QStringLiteral("composeBar"));
    // Only the width follows the parent; the height stays at the design's 95.
    setFixedHeight(designSize.height());

    // m_markButtons has room for six buttons, so this loop relies on tagMarks() having at most six
    // entries.
    for (int i = 0; i < int(tagMarks().size()); ++i) {
        const TagMark &mark = tagMarks()[size_t(i)];
        auto *button = new QPushButton(mark.caption);
        button->setObjectName(QString::fromLatin1(mark.button));
        button->setToolTip(mark.hint);
        // The caption is one letter: say what the button puts in front.
        button->setAccessibleName(mark.hint);
        button->setAccessibleDescription(QStringLiteral("入力の先頭に「%1」を入れる").arg(mark.text.trimmed()));
        button->setAutoDefault(false);
        // The buttons sit 24 pixels apart: for example, i = 2 gives x = 8 + 48 = 56.
        place(button, QRect(8 + 24 * i, 8, 21, 21), Left | Top);
        // The captured index picks this button's mark when it is clicked.
        connect(button, &QPushButton::clicked, this, [this, i] { insertMark(i); });
        m_markButtons[i] = button;
    }

    m_postEdit = new QLineEdit;
    m_postEdit->setObjectName(QStringLiteral("postEdit"));
    m_postEdit->setAccessibleName(QStringLiteral("入力エリア"));
    place(m_postEdit, QRect(8, 36, 257, 20), Left | Top | Right);

    m_charCount = new QLabel(QStringLiteral("0"));
    m_charCount->setObjectName(QStringLiteral("charCount"));
    m_charCount->setAccessibleName(QStringLiteral("文字数"));
    m_charCount->setAlignment(Qt::AlignRight | Qt::AlignTop);
    place(m_charCount, QRect(266, 39, 25, 13), Top | Right);

    m_sendButton = new QPushButton(QStringLiteral("更新"));
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_sendButton->setAutoDefault(false);
    place(m_sendButton, QRect(297, 34, 45, 53), Top | Right);

    m_tagCombo = new QComboBox;
    m_tagCombo->setObjectName(QStringLiteral("tagCombo"));
    m_tagCombo->setAccessibleName(QStringLiteral("タグ"));
    m_tagCombo->setEditable(false);
    place(m_tagCombo, QRect(8, 68, 177, 20), Left | Top | Right);

    m_addTagButton = new QPushButton(QStringLiteral("タグ追加"));
    m_addTagButton->setObjectName(QStringLiteral("addTagButton"));
    m_addTagButton->setAutoDefault(false);
    place(m_addTagButton, QRect(192, 68, 75, 21), Top | Right);

    m_postEdit->installEventFilter(this);
    connect(m_postEdit, &QLineEdit::textChanged, this, &ComposeBar::updateCounter);
    connect(m_postEdit, &QLineEdit::selectionChanged, this, &ComposeBar::selectionChanged);
    connect(m_sendButton, &QPushButton::clicked, this, &ComposeBar::sendRequested);
    connect(m_addTagButton, &QPushButton::clicked, this, &ComposeBar::addTag);
}

QString ComposeBar::text() const
{
    return m_postEdit->text();
}

// The input is focused and its selection dropped before the caret goes to the end, so typing
// continues after the new text.
void ComposeBar::setInputLine(const QString &text)
{
    m_postEdit->setText(text);
    m_postEdit->setFocus();
    m_postEdit->deselect();
    m_postEdit->setCursorPosition(int(m_postEdit->text().size()));
}

bool ComposeBar::isInputEnabled() const
{
    return m_postEdit->isEnabled();
}

QList<QWidget *> ComposeBar::tabStops() const
{
    // The mark buttons come after the other controls, in the order of tagMarks().
    QList<QWidget *> stops = {m_postEdit, m_sendButton, m_tagCombo, m_addTagButton};
    for (QPushButton *button : m_markButtons)
        stops << button;
    return stops;
}

void ComposeBar::focusInput()
{
    m_postEdit->setFocus();
}

void ComposeBar::setTagList(const QString &tags)
{
    // The list is cleared and refilled; the first tag is chosen only when there is one, so an
    // empty list leaves the combo empty.
    m_tagCombo->clear();
    m_tagCombo->addItems(splitTagList(tags));
    if (m_tagCombo->count() > 0)
        m_tagCombo->setCurrentIndex(0);
}

void ComposeBar::postStarted(bool block)
{
    // Without `block` nothing is disabled. With it, only the input, send and add-tag are disabled;
    // the combo and the mark buttons stay enabled.
    if (!block)
        return;
    m_postEdit->setEnabled(false);
    m_sendButton->setEnabled(false);
    m_addTagButton->setEnabled(false);
}

void ComposeBar::postFinished(bool done, const QString &postedText)
{
    // A text the user changed while the post was under way is theirs.
    if (done && m_postEdit->text() == postedText)
        m_postEdit->clear();
    // Everything is re-enabled whether or not postStarted blocked it.
    m_postEdit->setEnabled(true);
    m_postEdit->setFocus();
    // "更新" follows the counter: a text typed or marked past the limit
    // while the post was under way must not be sendable.
    m_sendButton->setEnabled(!countStatus(m_postEdit->text()).overLimit);
    m_addTagButton->setEnabled(true);
}

void ComposeBar::setTextFamily(const QString &family)
{
    setFontFamily(m_postEdit, family);
    setFontFamily(m_charCount, family);
}

FocusedControl ComposeBar::fieldOf(const QWidget *focus) const
{
    // A null focus gives Other.
    return focus && focus == m_postEdit ? FocusedControl::PostEdit : FocusedControl::Other;
}

bool ComposeBar::hasSelectedText(FocusedControl field) const
{
    return field == FocusedControl::PostEdit && m_postEdit->hasSelectedText();
}

void ComposeBar::copy(FocusedControl field)
{
    if (field == FocusedControl::PostEdit)
        m_postEdit->copy();
}

void ComposeBar::selectAll(FocusedControl field)
{
    if (field == FocusedControl::PostEdit)
        m_postEdit->selectAll();
}

bool ComposeBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_postEdit && event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Return, keypad Enter, or any key whose text begins with a carriage return counts as
        // Enter.
        const bool enter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter ||
                           keyEvent->text().startsWith(QLatin1Char('\r'));
        if (enter) {
            // Enter never reaches the line (no character, no beep).
            if (m_sendButton->isEnabled())
                emit sendRequested();
            // The key is consumed even when send is disabled.
            return true;
        }
    }
    return AnchorPanel::eventFilter(watched, event);
}

void ComposeBar::updateCounter()
{
    const StatusCount count = countStatus(m_postEdit->text());
    m_charCount->setText(count.text);
    QPalette palette = m_charCount->palette();
    // Below the limit, the colour goes back to the application palette's text colour, so the red
    // goes away once the text is short enough again.
    palette.setColor(QPalette::WindowText, count.overLimit
                                               ? QColor(255, 0, 0)
                                               : QApplication::palette(m_charCount).color(QPalette::WindowText));
    m_charCount->setPalette(palette);
    // Each change that leaves the text over the limit beeps again; the injected handler takes the
    // place of the system beep.
    if (count.overLimit) {
        if (m_beep)
            m_beep();
        else
            QApplication::beep();
    }
    m_sendButton->setEnabled(!count.overLimit);
}

void ComposeBar::insertMark(int index)
{
    // The whole text is replaced by what applyTagMark makes of it, and the caret keeps its index.
    replaceKeepingCaret(applyTagMark(m_postEdit->text(), tagMarks()[size_t(index)]));
}

void ComposeBar::addTag()
{
    // Appended at the end; the caret stays where the user left it.
    const QString text = appendTag(m_postEdit->text(), m_tagCombo->currentText());
    // Nothing is rewritten when appendTag leaves the text as it is.
    if (text != m_postEdit->text())
        replaceKeepingCaret(text);
}

void ComposeBar::replaceKeepingCaret(const QString &text)
{
    // The caret's index is read before setText moves the caret, then given back. If characters are
    // added in front of it, the caret keeps its index, not its place in the words.
    const int caret = m_postEdit->cursorPosition();
    m_postEdit->setText(text);
    m_postEdit->setCursorPosition(caret);
}
