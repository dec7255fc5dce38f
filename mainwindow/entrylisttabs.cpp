/*
 * Shows the timeline and message lists as two tab pages over models it holds by reference, each
 * view with its own delegate. Selection changes and page switches become rowShown signals that
 * name the list; activation and context menus are forwarded the same way. showListSilently
 * switches the page without onPageChanged, while goTo switches, focuses the list and then runs
 * onPageChanged. Selection queries first check that a view still shows its own model. The find
 * dialog is created on first use and searches whichever page is current when it fires.
 */
#include "entrylisttabs.h"

#include "entrylistview.h"
#include "finddialog.h"
#include "listdelegate.h"
#include "listmodels.h"
#include "tagssearch.h"

#include <QVBoxLayout>

EntryListTabs::EntryListTabs(TimelineModel &timeline, MessagesModel &messages, QWidget *parent)
    : QTabWidget(parent), m_timelineModel(timeline), m_messagesModel(messages)
{
    setObjectName(QStringLiteral("listTabs"));
    setAccessibleName(QStringLiteral("一覧"));

    // Each page has no margins, so its list fills it; the caption serves as both the tab text and
    // the list's accessible name, and `list` receives the new view.
    auto makePage = [this](const char *pageName, const QString &caption, const char *listName,
                           EntryListView *&list) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageName));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        list = new EntryListView(page);
        list->setObjectName(QString::fromLatin1(listName));
        list->setAccessibleName(caption);
        layout->addWidget(list);
        addTab(page, caption);
        return page;
    };
    m_timelinePage = makePage("timelinePage", QStringLiteral("タイムライン"), "timelineView", m_timelineView);
    m_messagesPage = makePage("messagesPage", QStringLiteral("メッセージ"), "messagesView", m_messagesView);
    setTabOrder(m_timelineView, m_messagesView);

    m_timelineView->setModel(&m_timelineModel);
    m_messagesView->setModel(&m_messagesModel);
    // Each delegate is parented to its view.
    m_timelineDelegate = new ListDelegate(m_timelineView);
    m_timelineDelegate->setObjectName(QStringLiteral("timelineDelegate"));
    m_messagesDelegate = new ListDelegate(m_messagesView);
    m_messagesDelegate->setObjectName(QStringLiteral("messagesDelegate"));
    m_timelineView->setItemDelegate(m_timelineDelegate);
    m_messagesView->setItemDelegate(m_messagesDelegate);

    // The captured `list` tells the receivers which list sent the signal.
    for (EntryList list : {EntryList::Timeline, EntryList::Messages}) {
        EntryListView *view = viewOf(list);
        // The pane follows the row losing the selection as well as the row
        // gaining it: moving from A to B shows A, then B; clearing the
        // selection leaves A in the pane.
        connect(view, &EntryListView::rowSelectionChanged, this,
                [this, list](int row, bool) { emit rowShown(list, row); });
        connect(view, &EntryListView::entryActivated, this, [this, list] { emit listActivated(list); });
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            emit contextMenuRequested(view->viewport()->mapToGlobal(pos));
        });
    }
    // A switch made through showListSilently sets the flag, so it skips onPageChanged.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!m_pageChangeSilenced)
            onPageChanged();
    });
}

EntryListView *EntryListTabs::viewOf(EntryList list) const
{
    return list == EntryList::Timeline ? m_timelineView : m_messagesView;
}

QWidget *EntryListTabs::pageOf(EntryList list) const
{
    return list == EntryList::Timeline ? m_timelinePage : m_messagesPage;
}

EntryList EntryListTabs::activeList() const
{
    return currentWidget() == m_messagesPage ? EntryList::Messages : EntryList::Timeline;
}

void EntryListTabs::showListSilently(EntryList list)
{
    // The flag is up only around setCurrentWidget, while currentChanged is delivered to this
    // object's own lambda.
    m_pageChangeSilenced = true;
    setCurrentWidget(pageOf(list));
    m_pageChangeSilenced = false;
}

void EntryListTabs::goTo(EntryList list)
{
    // The page switches first, then the list takes the focus, and only then is rowShown sent; this
    // happens even when the page was already the current one.
    showListSilently(list);
    viewOf(list)->setFocus();
    onPageChanged();
}

void EntryListTabs::onPageChanged()
{
    EntryListView *view = viewOf(activeList());
    // An empty list sends nothing. Without a selection, row 0 is selected first, so the pane
    // always gets a real row.
    if (!view->hasRows())
        return;
    if (view->selectedRow() < 0)
        view->selectRow(0);
    emit rowShown(activeList(), view->selectedRow());
}

ListViewState EntryListTabs::viewState(EntryList list) const
{
    ListViewState state;
    // pageActive is true only while this list's page is the current tab.
    state.pageActive = currentWidget() == pageOf(list);
    state.hasSelection = hasSelection(list);
    state.view = viewOf(list);
    return state;
}

bool EntryListTabs::hasSelection(EntryList list) const
{
    return viewOf(list)->selectedRow() >= 0;
}

void EntryListTabs::selectFirstRow(EntryList list)
{
    viewOf(list)->selectRow(0);
}

void EntryListTabs::setCaption(EntryList list, const QString &caption)
{
    setTabText(indexOf(pageOf(list)), caption);
}

void EntryListTabs::setListColors(const ListColors &colors)
{
    m_timelineDelegate->setColors(colors);
    m_messagesDelegate->setColors(colors);
}

void EntryListTabs::setListFont(const QFont &font, const QColor &textColor)
{
    for (EntryListView *view : {m_timelineView, m_messagesView}) {
        view->setFont(font);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Text, textColor);
        view->setPalette(palette);
    }
}

void EntryListTabs::repaintLists()
{
    m_timelineView->viewport()->update();
    m_messagesView->viewport()->update();
}

void EntryListTabs::clearUnread()
{
    // Only the list on the current page loses its unread marks.
    if (currentWidget() == m_messagesPage)
        m_messagesModel.clearUnread();
    else if (currentWidget() == m_timelinePage)
        m_timelineModel.clearUnread();
}

const TimelineEntry *EntryListTabs::selectedTimelineEntry() const
{
    // This returns null when the view shows a different model. The row is also checked against the
    // model's count, so a selection past the end gives null.
    if (m_timelineView->model() != &m_timelineModel)
        return nullptr;
    const int row = m_timelineView->selectedRow();
    return row >= 0 && row < m_timelineModel.count() ? &m_timelineModel.item(row) : nullptr;
}

const DirectMessage *EntryListTabs::selectedMessage() const
{
    if (m_messagesView->model() != &m_messagesModel)
        return nullptr;
    const int row = m_messagesView->selectedRow();
    return row >= 0 && row < m_messagesModel.count() ? &m_messagesModel.item(row) : nullptr;
}

// The author comes from the current page's list; without a selected row, the result is nullopt.
std::optional<QString> EntryListTabs::selectedAuthorId() const
{
    if (currentWidget() == m_timelinePage) {
        if (const TimelineEntry *item = selectedTimelineEntry())
            return item->authorId;
    } else if (currentWidget() == m_messagesPage) {
        if (const DirectMessage *message = selectedMessage())
            return message->authorId;
    }
    return std::nullopt;
}

FocusedControl EntryListTabs::fieldOf(const QWidget *focus) const
{
    if (focus && focus == m_timelineView)
        return FocusedControl::TimelineView;
    if (focus && focus == m_messagesView)
        return FocusedControl::MessagesView;
    return FocusedControl::Other;
}

void EntryListTabs::showFind()
{
    // Find opens only while the active list has a selected row.
    if (!hasSelection(activeList()))
        return;
    // The dialog is made once, as a child of the window. Its find signal reads the text, direction
    // and case from the dialog at each press.
    if (!m_findDialog) {
        m_findDialog = new FindDialog(window());
        connect(m_findDialog, &FindDialog::find, this, [this] {
            SearchOptions options;
            options.text = m_findDialog->findText();
            options.direction = m_findDialog->searchDown() ? SearchDirection::down : SearchDirection::Up;
            options.matchCase = m_findDialog->matchCase();
            findNext(options);
        });
    }
    m_findDialog->showFind();
}

void EntryListTabs::findNext(const SearchOptions &options)
{
    // The list of the page shown now, so a page switch while the find
    // dialog is open searches the other list.
    EntryListView *view = viewOf(activeList());
    const int selected = view->selectedRow();
    const auto *model = qobject_cast<const ListModel *>(view->model());
    // The search needs a selected row as its starting point and a ListModel behind the view;
    // otherwise nothing happens.
    if (selected < 0 || !model)
        return;
    const int row = model->findRow(selected, options);
    // When findRow returns a negative row (no match), the selection stays where it is.
    if (row < 0)
        return;
    view->selectRow(row);
    const QModelIndex index = model->index(row, 0);
    // The list scrolls only when the found row lies outside the viewport, so a match already in
    // view does not move the list.
    if (!view->visualRect(index).intersects(view->viewport()->rect()))
        view->scrollTo(index);
}
