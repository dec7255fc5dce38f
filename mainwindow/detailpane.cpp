#include "detailpane.h"

#include "entrytextedit.h"
#include "entrytime.h"
#include "iconloader.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>

namespace {

constexpr QSize designSize(336, 81);

void setButtonFaceBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    const QColor face = palette.color(QPalette::Button);
    palette.setColor(QPalette::Base, face);
    palette.setColor(QPalette::Window, face);
    widget->setPalette(palette);
}

void setFontFamily(QWidget *widget, const QString &family)
{
    QFont font = widget->font();
    font.setFamilies({family});
    widget->setFont(font);
}

} // namespace

DetailPane::DetailPane(QWidget *parent) : AnchorPanel(designSize, parent)
{
    setObjectName(QStringLiteral("detailPane"));

    m_authorIconFrame = new QFrame;
    m_authorIconFrame->setObjectName(QStringLiteral("authorIconFrame"));
    m_authorIconFrame->setFocusPolicy(Qt::NoFocus);
    m_authorIconFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_authorIconFrame->setLineWidth(2);
    m_authorIcon = new QLabel(m_authorIconFrame);
    m_authorIcon->setObjectName(QStringLiteral("authorIcon"));
    m_authorIcon->setAccessibleName(QStringLiteral("投稿者のアイコン"));
    m_authorIcon->setGeometry(2, 2, 75, 75);
    m_authorIcon->setAlignment(Qt::AlignCenter);
    m_authorIcon->setFocusPolicy(Qt::NoFocus);
    // The blank page of the icon view is white.
    QPalette blank = m_authorIcon->palette();
    blank.setColor(QPalette::Window, Qt::white);
    m_authorIcon->setPalette(blank);
    m_authorIcon->setAutoFillBackground(true);
    place(m_authorIconFrame, QRect(0, 4, 79, 79), Left | Top);

    m_authorName = new QLineEdit;
    m_authorName->setObjectName(QStringLiteral("authorName"));
    m_authorName->setAccessibleName(QStringLiteral("投稿者"));
    m_authorName->setReadOnly(true);
    m_authorName->setFrame(false);
    setButtonFaceBackground(m_authorName);
    QFont nameFont = parent ? parent->font() : font();
    nameFont.setBold(true);
    nameFont.setPixelSize(15);
    m_authorName->setFont(nameFont);
    m_authorName->setContextMenuPolicy(Qt::CustomContextMenu);
    place(m_authorName, QRect(84, 4, 121, 20), Left | Top | Right);

    m_entryTime = new QLabel;
    m_entryTime->setObjectName(QStringLiteral("entryTime"));
    m_entryTime->setAccessibleName(QStringLiteral("投稿時刻"));
    m_entryTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the locale's longest date and time, growing to the left over
    // the name's free end as a right-justified label does; the name under
    // it stays clickable.
    m_entryTime->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(m_entryTime, QRect(148, 12, 185, 12), Top | Right);

    m_entryText = new EntryTextEdit;
    m_entryText->setObjectName(QStringLiteral("entryText"));
    // Tab moves on; the text is shown, not typed into.
    m_entryText->setTabChangesFocus(true);
    m_entryText->setAccessibleName(QStringLiteral("本文"));
    m_entryText->setAcceptRichText(false);
    m_entryText->setFrameShape(QFrame::NoFrame);
    setButtonFaceBackground(m_entryText);
    m_entryText->viewport()->setMouseTracking(true);
    m_entryText->setContextMenuPolicy(Qt::CustomContextMenu);
    // The text keeps a selection on its last link; it shows only while the
    // text has the focus, and the links keep their colour meanwhile.
    QPalette palette = m_entryText->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(Qt::NoBrush));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::NoBrush));
    m_entryText->setPalette(palette);
    place(m_entryText, QRect(84, 24, 249, 53), Left | Top | Right | Bottom);

    m_iconLoader = new IconLoader(this);
    m_iconLoader->setObjectName(QStringLiteral("iconLoader"));

    connect(m_authorName, &QLineEdit::selectionChanged, this, &DetailPane::selectionChanged);
    connect(m_entryText, &QTextEdit::selectionChanged, this, &DetailPane::selectionChanged);
    connect(m_entryText, &EntryTextEdit::openLink, this, &DetailPane::openLink);
    connect(m_iconLoader, &IconLoader::iconReady, this, &DetailPane::iconArrived);
    connect(m_authorName, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit contextMenuRequested(m_authorName->mapToGlobal(pos)); });
    connect(m_entryText, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        emit contextMenuRequested(m_entryText->viewport()->mapToGlobal(pos));
    });
}

QList<QWidget *> DetailPane::tabStops() const
{
    return {m_entryText, m_authorName};
}

void DetailPane::showText(const QString &text)
{
    // setDetailText colours the links as well.
    m_entryText->setDetailText(text);
}

void DetailPane::showAuthor(const QString &authorName, const QString &authorId, DateTime modified)
{
    m_authorName->setText(authorName + QLatin1Char('(') + authorId + QLatin1Char(')'));
    m_authorName->setCursorPosition(0);
    QString when;
    if (formatEntryDateTime(modified, QLocale(), when)) {
        m_entryTime->setText(when);
        m_entryTime->setVisible(true);
    } else {
        m_entryTime->setVisible(false);
    }
    keepNameBesideTime();
}

// The time sits at the right end of the name's line. Both keep their
// distance to the right edge, so the name's text stops where the time's text
// begins at every window width; a long name is cut rather than written over.
void DetailPane::keepNameBesideTime()
{
    constexpr int gap = 4;
    int margin = 0;
    if (m_entryTime->isVisibleTo(this)) {
        const int timeLeft = m_entryTime->geometry().right() -
                             m_entryTime->fontMetrics().horizontalAdvance(m_entryTime->text());
        margin = std::max(0, m_authorName->geometry().right() - timeLeft + gap);
    }
    m_authorName->setTextMargins(0, 0, margin, 0);
}

// The icon view shows the picture of the last row shown. It starts blank
// and stays so until the picture arrives, as a freshly loaded page would;
// an address that cannot be fetched leaves it blank.
void DetailPane::showIcon(const QString &url, const ServiceAccount &account)
{
    m_iconUrl = url;
    m_authorIcon->clear();
    // A cached picture arrives before request returns.
    if (!m_iconLoader->request(url, account))
        m_iconUrl.clear();
}

void DetailPane::iconArrived(const QString &url, const QPixmap &icon)
{
    // A slow answer for a row shown earlier never replaces the current icon.
    if (m_iconUrl.isEmpty() || url != m_iconUrl || url != m_iconLoader->latestUrl())
        return;
    m_authorIcon->setPixmap(icon);
}

void DetailPane::clearIcon()
{
    m_iconUrl.clear();
    m_authorIcon->clear();
}

void DetailPane::setTextFamily(const QString &family)
{
    QTextCursor cursor(m_entryText->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    cursor.mergeCharFormat(format);
    setFontFamily(m_entryText, family);
    setFontFamily(m_authorName, family);
    setFontFamily(m_entryTime, family);
}

FocusedControl DetailPane::fieldOf(const QWidget *focus) const
{
    if (!focus)
        return FocusedControl::Other;
    if (focus == m_authorName)
        return FocusedControl::AuthorName;
    if (focus == m_entryText || focus == m_entryText->viewport())
        return FocusedControl::EntryText;
    return FocusedControl::Other;
}

bool DetailPane::hasSelectedText(FocusedControl field) const
{
    if (field == FocusedControl::AuthorName)
        return m_authorName->hasSelectedText();
    if (field == FocusedControl::EntryText)
        return m_entryText->textCursor().hasSelection();
    return false;
}

void DetailPane::copy(FocusedControl field)
{
    if (field == FocusedControl::AuthorName)
        m_authorName->copy();
    else if (field == FocusedControl::EntryText)
        m_entryText->copy();
}

void DetailPane::selectAll(FocusedControl field)
{
    if (field == FocusedControl::AuthorName)
        m_authorName->selectAll();
    else if (field == FocusedControl::EntryText)
        m_entryText->selectAll();
}
