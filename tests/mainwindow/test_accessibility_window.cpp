// What a screen reader hears: every control has a name, the one-letter mark
// buttons say what they insert, and the row marks drawn as images are read
// out as words.
#include "listmodels.h"
#include "stateimages.h"
#include "test_simwindow_fixture.h"
#include "widgetlookup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>

namespace {

class AccessibilityWindowTest : public SimWindowTest {};

// Returns an empty string when Qt offers no accessible interface for the object, so a missing
// interface counts as a missing name.
QString accessibleText(QObject *object, QAccessible::Text kind)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(kind) : QString();
}

// Checks the controls that can take focus and the labels. Each must have a non-empty accessible
// name.
TEST_F(AccessibilityWindowTest, EveryControlHasAName)
{
    MainWindow &form = startSimForm();
    int checked = 0;
    for (QWidget *control : form.findChildren<QWidget *>()) {
        const bool isControl = control->focusPolicy() != Qt::NoFocus || qobject_cast<QLabel *>(control);
        // Skips controls hidden within the window, unnamed ones, and Qt's own internal children,
        // whose names begin with qt_.
        if (!isControl || !control->isVisibleTo(&form) || control->objectName().isEmpty()
            || control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        ++checked;
        EXPECT_FALSE(accessibleText(control, QAccessible::Name).isEmpty())
            << control->objectName().toStdString() << " " << control->metaObject()->className();
    }
    // The lower bound makes sure the filter did not skip almost everything and pass while checking
    // nothing.
    EXPECT_GT(checked, 15);

    for (const char *name : {"markButtonD", "markButtonB", "markButtonT", "markButtonG", "markButtonN", "markButtonP"}) {
        auto *button = widget<QAbstractButton>(form, name);
        ASSERT_NE(button, nullptr) << name;
        // A name longer than one character means the button announces more than its letter.
        EXPECT_GT(accessibleText(button, QAccessible::Name).size(), 1) << name;
        // The description must say that the mark goes at the start of the input.
        EXPECT_TRUE(accessibleText(button, QAccessible::Description).contains(QStringLiteral("入力の先頭に"))) << name;
    }
}

// Each timeline row's spoken text is its mark as words followed by its display text. The list
// view's cells pass that text on.
TEST_F(AccessibilityWindowTest, RowMarksAreReadAsWords)
{
    MainWindow &form = startSimForm();
    auto *model = widget<QAbstractItemModel>(form, "timelineModel");
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->rowCount(), 0);
    QSet<QString> marks;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex caption = model->index(row, 0);
        // stateText turns the row's state value into the words for its mark. An empty result means
        // the row has no mark and only the ending is checked.
        const QString mark = stateText(caption.data(ListModel::StateRole).toInt());
        const QString spoken = caption.data(Qt::AccessibleTextRole).toString();
        EXPECT_TRUE(spoken.endsWith(caption.data(Qt::DisplayRole).toString())) << row;
        if (!mark.isEmpty()) {
            EXPECT_TRUE(spoken.startsWith(mark)) << row;
            marks << mark;
        }
    }
    // The demo timeline has marked rows.
    EXPECT_FALSE(marks.isEmpty());

    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(widget<QWidget>(form, "timelineView"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("タイムライン"));
    ASSERT_NE(list->tableInterface(), nullptr);
    QAccessibleInterface *cell = list->tableInterface()->cellAt(0, 0);
    ASSERT_NE(cell, nullptr);
    // Cell (0, 0) of the view's accessible table must read exactly what the model returns for its
    // first row.
    EXPECT_EQ(cell->text(QAccessible::Name), model->index(0, 0).data(Qt::AccessibleTextRole).toString());
}

} // namespace
