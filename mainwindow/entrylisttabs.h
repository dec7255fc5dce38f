// The two pages of lists under the detail pane: the timeline and the direct
// messages. It keeps track of the page shown, the selected records, the
// lists' colours and font, and the search of the shown list.
#pragma once

#include "actionstates.h"
#include "timelinecontroller.h"

#include <QTabWidget>
#include <optional>

class EntryListView;
class FindDialog;
class ListDelegate;
class MessagesModel;
class TimelineModel;
struct DirectMessage;
struct ListColors;
struct SearchOptions;
struct TimelineEntry;

class EntryListTabs : public QTabWidget {
    Q_OBJECT
public:
    EntryListTabs(TimelineModel &timeline, MessagesModel &messages, QWidget *parent = nullptr);

    EntryList activeList() const;
    // Shows the list's page without the page-change handling of a user's switch.
    void showListSilently(EntryList list);
    // Shows the list's page, focuses the list and shows its selected row
    // (row 0 when none is selected).
    void goTo(EntryList list);
    ListViewState viewState(EntryList list) const;
    bool hasSelection(EntryList list) const;
    void selectFirstRow(EntryList list);
    void setCaption(EntryList list, const QString &caption);

    void setListColors(const ListColors &colors);
    void setListFont(const QFont &font, const QColor &textColor);
    void repaintLists();
    // The unread marks of the active list.
    void clearUnread();

    // The record of the selected row of each list, or null.
    const TimelineEntry *selectedTimelineEntry() const;
    const DirectMessage *selectedMessage() const;
    // The author id of the row selected on the active page, or nothing.
    std::optional<QString> selectedAuthorId() const;
    // TimelineView or MessagesView when `focus` is one of the lists, else Other.
    FocusedControl fieldOf(const QWidget *focus) const;
    // Opens the modeless find dialog over the active list (only while it has
    // a selected row); each "次を検索" searches the list shown at that moment.
    void showFind();

    // The list of a page (its tab order and focus are the window's).
    EntryListView *viewOf(EntryList list) const;

signals:
    // A row of `list` gained or lost the selection, or its page was switched to.
    void rowShown(EntryList list, int row);
    // A double click or Enter on a list.
    void listActivated(EntryList list);
    void contextMenuRequested(const QPoint &globalPos);

private:
    // Selects the next match in the active list from its selected row.
    void findNext(const SearchOptions &options);
    QWidget *pageOf(EntryList list) const;
    void onPageChanged();

    TimelineModel &m_timelineModel;
    MessagesModel &m_messagesModel;
    QWidget *m_timelinePage = nullptr;
    QWidget *m_messagesPage = nullptr;
    EntryListView *m_timelineView = nullptr;
    EntryListView *m_messagesView = nullptr;
    ListDelegate *m_timelineDelegate = nullptr;
    ListDelegate *m_messagesDelegate = nullptr;
    FindDialog *m_findDialog = nullptr;   // created on first use
    bool m_pageChangeSilenced = false;
};
