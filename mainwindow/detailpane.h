// The pane above the lists that shows one row: the author's icon, name and
// id, the time, and the entry text with its links.
#pragma once

#include "actionstates.h"
#include "anchorpanel.h"
#include "datetime.h"

#include <QString>

class EntryTextEdit;
class IconLoader;
class QFrame;
class QLabel;
class QLineEdit;
class QPixmap;
struct ServiceAccount;

class DetailPane : public AnchorPanel {
    Q_OBJECT
public:
    // The author's name is drawn in a larger bold version of parent's font.
    explicit DetailPane(QWidget *parent);

    // The pane's controls in Tab order.
    QList<QWidget *> tabStops() const;
    // The entry text of a row, its links coloured.
    void showText(const QString &text);
    // The author and time of a row; `modified` that cannot be shown hides the time.
    void showAuthor(const QString &authorName, const QString &authorId, DateTime modified);
    // The icon view shows the picture at `url` once it arrives and stays
    // blank meanwhile; a picture for an earlier row never replaces it.
    void showIcon(const QString &url, const ServiceAccount &account);
    // Blank icon view; an icon still on its way does not show up afterwards.
    void clearIcon();
    // The font family of the name, time and text (the list font's family).
    void setTextFamily(const QString &family);

    // The pane's text field that `focus` is (AuthorName, EntryText), or Other.
    FocusedControl fieldOf(const QWidget *focus) const;
    bool hasSelectedText(FocusedControl field) const;
    void copy(FocusedControl field);
    void selectAll(FocusedControl field);

signals:
    // The selection of the name or the text changed.
    void selectionChanged();
    // A link in the text was double-clicked (http:// and https:// only).
    void openLink(const QString &url);
    // A context menu asked for over the name or the text, in global coordinates.
    void contextMenuRequested(const QPoint &globalPos);

private:
    void iconArrived(const QString &url, const QPixmap &icon);
    void keepNameBesideTime();

    QFrame *m_authorIconFrame = nullptr;
    QLabel *m_authorIcon = nullptr;   // the 75 × 75 picture inside
    QLineEdit *m_authorName = nullptr;
    QLabel *m_entryTime = nullptr;
    EntryTextEdit *m_entryText = nullptr;
    IconLoader *m_iconLoader = nullptr;
    // The icon the pane waits for; empty when it shows none.
    QString m_iconUrl;
};
