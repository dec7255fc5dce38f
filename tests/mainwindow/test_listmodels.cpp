// The list models under a real view: the signals of a merge keep the
// selection on its row through the sort, state changes reach the view, the
// delegate paints the colour the rule gives for the selected row, and the
// state images are what the lists show.
#include "UnitGuiUtil.h"
#include "UnitListDelegate.h"
#include "UnitListModels.h"
#include "UnitStateImages.h"

#include <QAbstractItemModelTester>
#include <QPainter>
#include <QSignalSpy>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

TDateTime At(double minutes)
{
    return 45000.0 + minutes / 1440.0;
}

TFriendItem Entry(const char *id, double minutes, const char *author = "bob", const char *memo = "hello")
{
    TFriendItem item;
    item.Id = QString::fromUtf8(id);
    item.Modified = At(minutes);
    item.AuthorId = QString::fromUtf8(author);
    item.AuthorName = item.AuthorId.toUpper();
    item.Memo = QString::fromUtf8(memo);
    return item;
}

TFriends Batch(std::initializer_list<TFriendItem> items)
{
    TFriends batch;
    for (const TFriendItem &item : items)
        batch.Add(item);
    return batch;
}

TMergeSettings Settings()
{
    TMergeSettings settings;
    settings.Username = QStringLiteral("me");
    settings.EnableSort = true;
    return settings;
}

QString IdAt(const TFriendsModel &model, int row)
{
    return model.data(model.index(row, 0), TListModel::RecordRole).value<TFriendItem>().Id;
}

// A list as the window sets it up: two columns, whole rows, one selection.
struct ListFixture {
    TFriendsModel Model;
    QAbstractItemModelTester Tester{&Model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QTreeView View;
    TListDelegate *Delegate = new TListDelegate(&View);

    ListFixture()
    {
        View.setModel(&Model);
        View.setItemDelegate(Delegate);
        View.setRootIsDecorated(false);
        View.setUniformRowHeights(true);
        View.setHeaderHidden(true);
        View.setSelectionBehavior(QAbstractItemView::SelectRows);
        View.setSelectionMode(QAbstractItemView::SingleSelection);
        View.resize(400, 300);
    }
    void Select(int row)
    {
        View.selectionModel()->setCurrentIndex(Model.index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    int SelectedRow() const
    {
        const QModelIndexList rows = View.selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
};

} // namespace

TEST(ListModels, SelectionFollowsItsRowThroughMergeAndSort)
{
    ListFixture list;
    list.Model.Merge(Batch({Entry("a3", 3), Entry("a2", 2), Entry("a1", 1)}), Settings(), {0, true, false}, &list.View);
    list.Select(1);
    ASSERT_EQ(IdAt(list.Model, list.SelectedRow()), QStringLiteral("a2"));

    QSignalSpy inserted(&list.Model, &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(&list.Model, &QAbstractItemModel::layoutChanged);
    const TMergeResult result = list.Model.Merge(
        Batch({Entry("n9", 9), Entry("n0", 0.5), Entry("n5", 2.5), Entry("a1", 1)}), Settings(),
        {At(3), true, true}, &list.View);

    EXPECT_EQ(result.Inserted, 3);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
    EXPECT_EQ(layout.size(), 1);
    QStringList order;
    for (int row = 0; row < list.Model.rowCount(); ++row)
        order << IdAt(list.Model, row);
    EXPECT_EQ(order, QStringList({"n9", "a3", "n5", "a2", "a1", "n0"}));
    EXPECT_EQ(IdAt(list.Model, list.SelectedRow()), QStringLiteral("a2"));
    EXPECT_EQ(list.View.currentIndex().row(), list.SelectedRow());
    EXPECT_TRUE(list.View.updatesEnabled());
    EXPECT_FALSE(result.SelectRow0);
}

TEST(ListModels, NothingNewNothingMoved)
{
    ListFixture list;
    const TFriends batch = Batch({Entry("a2", 2), Entry("a1", 1)});
    list.Model.Merge(batch, Settings(), {0, true, false});
    QSignalSpy inserted(&list.Model, &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(&list.Model, &QAbstractItemModel::layoutChanged);
    list.Model.Merge(batch, Settings(), {At(2), true, false});
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(layout.size(), 0);
}

TEST(ListModels, RolesAndStates)
{
    ListFixture list;
    list.Model.Merge(Batch({Entry("a1", 1, "me")}), Settings(), {0, true, false});
    list.Model.Merge(Batch({Entry("b", 3, "bob", "line\none"), Entry("c", 2, "carol", ">me hi")}), Settings(),
                     {At(1), true, false});
    const TFriendsModel &model = list.Model;
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("BOB"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("lineone"));
    EXPECT_EQ(model.data(model.index(0, TListModel::CaptionColumn), TListModel::SearchTextRole).toString(),
              QStringLiteral("BOBlineone"));
    const int expectedStates[] = {StateIndexUnread, StateIndexReplyToMe, StateIndexOwn};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.data(model.index(row, 0), TListModel::StateRole).toInt(), expectedStates[row]);
        const QImage image = model.data(model.index(row, 0), Qt::DecorationRole).value<QImage>();
        EXPECT_EQ(image, StateImage(expectedStates[row])) << row;
        EXPECT_FALSE(model.data(model.index(row, 1), Qt::DecorationRole).isValid());
    }

    QSignalSpy changed(&list.Model, &QAbstractItemModel::dataChanged);
    EXPECT_EQ(list.Model.ClearUnread(), 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).isValid());
    list.Model.SetState(2, StateIndexUnread);
    EXPECT_EQ(model.State(2), StateIndexUnread);
    EXPECT_EQ(changed.size(), 2);
}

TEST(ListModels, FindRowOverCaptionAndText)
{
    ListFixture list;
    list.Model.Merge(Batch({Entry("a", 3, "ann", "first"), Entry("b", 2, "bob", "second"), Entry("c", 1, "cy", "x")}),
                     Settings(), {0, true, false});
    EXPECT_EQ(list.Model.FindRow(0, {QStringLiteral("bsec"), TSearchDirection::Down, false}), 1);
    EXPECT_EQ(list.Model.FindRow(2, {QStringLiteral("annf"), TSearchDirection::Up, false}), 0);
    EXPECT_EQ(list.Model.FindRow(2, {QStringLiteral("ann"), TSearchDirection::Down, false}), -1);
}

TEST(ListDelegate, ColoursFollowTheSelectedRow)
{
    ListFixture list;
    TFriendItem answer = Entry("d", 1, "dave", "hi");
    list.Model.Merge(Batch({Entry("a", 5, "bob", "hello"), Entry("b", 4, "carol", ">bob yes"), Entry("c", 3, "bob"),
                            Entry("e", 2, "erin"), answer}),
                     Settings(), {0, true, false});
    const TListColors colors{0x0000C0, 0x00FFFF, 0x00C000, 0xFF00FF, 0xC00000, 0xFFFF00};
    list.Delegate->SetColors(colors);

    // No selection: every row in the window colours.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(list.Delegate->RowColorFor(list.Model.index(row, 1)).Kind, TRowColorKind::Window);

    list.Select(0);
    const TRowColorKind expected[] = {TRowColorKind::Status, TRowColorKind::Reply, TRowColorKind::Status,
                                      TRowColorKind::Window, TRowColorKind::Window};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(list.Delegate->RowColorFor(list.Model.index(row, 1)).Kind, expected[row]) << row;

    // Painted: row 2 (bob's other entry) in the status colours.
    QStyleOptionViewItem option;
    option.initFrom(&list.View);
    option.rect = QRect(0, 0, 200, 20);
    option.state &= ~QStyle::State_Selected;
    QImage image(200, 20, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        list.Delegate->paint(&painter, option, list.Model.index(2, 1));
    }
    EXPECT_EQ(image.pixelColor(195, 10), QColorFromColor(colors.ListStatusColor));
    bool textPainted = false;
    for (int x = 0; x < 100 && !textPainted; ++x) {
        for (int y = 0; y < 20 && !textPainted; ++y)
            textPainted = image.pixelColor(x, y) == QColorFromColor(colors.ListStatusTextColor);
    }
    EXPECT_TRUE(textPainted);

    // The selected row itself: highlighted, or, where the list hides its
    // selection without the focus, in the colour the rule gives it.
    option.state |= QStyle::State_Selected;
    ASSERT_FALSE(list.View.hasFocus());
    const auto paintedBackground = [&] {
        image.fill(Qt::black);
        QPainter painter(&image);
        list.Delegate->paint(&painter, option, list.Model.index(0, 1));
        painter.end();
        return image.pixelColor(195, 10);
    };
    list.Delegate->SetSelectionVisibleWithoutFocus(true);
    EXPECT_EQ(paintedBackground(), option.palette.color(QPalette::Inactive, QPalette::Highlight));
    list.Delegate->SetSelectionVisibleWithoutFocus(false);
    EXPECT_EQ(paintedBackground(), QColorFromColor(colors.ListStatusColor));
}

TEST(ListDelegate, MessageListColoursTheSelectedAuthorOnly)
{
    TMessagesModel model;
    TMessages batch;
    for (const auto &[id, author, memo] : {std::tuple{"m1", "bob", "hi"}, {"m2", "carol", ">bob x"}, {"m3", "bob", "y"}}) {
        TMessageItem item;
        item.Id = QString::fromUtf8(id);
        item.AuthorId = QString::fromUtf8(author);
        item.Memo = QString::fromUtf8(memo);
        item.Modified = At(10 - batch.Count());
        batch.Add(item);
    }
    model.Merge(batch, Settings(), {0, true, false});
    const TListColors colors{0x0000C0, 0x00FFFF, 0x00C000, 0xFF00FF, 0xC00000, 0xFFFF00};
    EXPECT_EQ(model.RowColor(0, 2, colors), (TRowColor{TRowColorKind::Status, 0x0000C0, 0x00FFFF}));
    EXPECT_EQ(model.RowColor(0, 1, colors).Kind, TRowColorKind::Window);
    EXPECT_EQ(model.RowColor(-1, 0, colors).Kind, TRowColorKind::Window);
}

TEST(StateImages, ThreeMarks)
{
    const struct {
        int State;
        QColor Fill;
    } cases[] = {{StateIndexUnread, QColor(0xE0, 0x00, 0x40)},
                 {StateIndexReplyToMe, QColor(0x00, 0x00, 0xFF)},
                 {StateIndexOwn, QColor(0x00, 0x80, 0x80)}};
    for (const auto &c : cases) {
        const QImage image = StateImage(c.State);
        ASSERT_EQ(image.size(), QSize(13, 13)) << c.State;
        EXPECT_EQ(image.pixelColor(1, 6), c.Fill) << c.State;           // the badge
        EXPECT_LT(image.pixelColor(0, 0).alpha(), 64) << c.State;       // rounded corner
        int white = 0;
        for (int x = 0; x < 13; ++x) {
            for (int y = 0; y < 13; ++y)
                white += image.pixelColor(x, y) == QColor(Qt::white);
        }
        EXPECT_GT(white, 10) << c.State;                                // the glyph
    }
    EXPECT_TRUE(StateImage(StateIndexNone).isNull());
    EXPECT_TRUE(StateImage(3).isNull());
}
