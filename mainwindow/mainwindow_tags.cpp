// The user's tags (the chooser under the input line and "タグ追加") and the
// search of the active page's list through the modeless find dialog.
#include "mainwindow.h"

#include "userrequest.h"
#include "tagssearch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The list the search works on: the one of the page shown now.
EntryListView *activePageList(const MainWindow &form)
{
    return form.m_listTabs->currentWidget() == form.m_timelinePage ? form.m_timelineView
                                                                          : form.m_messagesView;
}

} // namespace

void MainWindow::fetchTags()
{
    fetchUser();
}

void MainWindow::onUserFetched(ServiceRequest *sender, quint8 status)
{
    if (m_closing)
        return;
    switch (status) {
    case StatusDone:
        try {
            const auto *worker = qobject_cast<UserRequest *>(sender);
            const UserDocument *users = worker ? worker->users() : nullptr;
            if (users && users->count() > 0) {
                setTagList(users->items(0).tags);
                if (m_tagCombo->count() > 0)
                    m_tagCombo->setCurrentIndex(0);
            }
            setStatusText(QStringLiteral("ユーザ情報取得終了"));
        } catch (...) {
            setStatusText(QStringLiteral("ユーザ情報取得エラー"));
        }
        break;
    case StatusParseFailed:
        setStatusText(QStringLiteral("ユーザ情報XMLパースエラー"));
        break;
    default:
        setStatusText(QStringLiteral("ユーザ情報取得エラー"));
        break;
    }
}

void MainWindow::setTagList(const QString &tags)
{
    m_tagCombo->clear();
    m_tagCombo->addItems(splitTagList(tags));
}

void MainWindow::addTag()
{
    const QString text = appendTag(m_postEdit->text(), m_tagCombo->currentText());
    if (text == m_postEdit->text())
        return;
    // Appended at the end; the caret stays where the user left it.
    const int caret = m_postEdit->cursorPosition();
    m_postEdit->setText(text);
    m_postEdit->setCursorPosition(caret);
}

void MainWindow::find()
{
    if (activePageList(*this)->selectedRow() < 0)
        return;
    if (!m_findDialog) {
        m_findDialog = new FindDialog(this);
        connect(m_findDialog, &FindDialog::find, this, &MainWindow::findNext);
    }
    m_findDialog->showFind();
}

void MainWindow::findNext()
{
    if (!m_findDialog)
        return;
    // Chosen at each press, so a page switch while the dialog is open
    // searches the other list.
    EntryListView *list = activePageList(*this);
    const int selected = list->selectedRow();
    const auto *model = qobject_cast<const ListModel *>(list->model());
    if (selected < 0 || !model)
        return;
    SearchOptions options;
    options.text = m_findDialog->findText();
    options.direction = m_findDialog->searchDown() ? SearchDirection::down : SearchDirection::Up;
    options.matchCase = m_findDialog->matchCase();
    const int row = model->findRow(selected, options);
    if (row < 0)
        return;
    list->selectRow(row);
    const QModelIndex index = model->index(row, 0);
    if (!list->visualRect(index).intersects(list->viewport()->rect()))
        list->scrollTo(index);
}
