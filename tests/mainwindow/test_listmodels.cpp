// The list models under a real view: the signals of a merge keep the
// selection on its row through the sort, state changes reach the view, the
// delegate paints the colour the rule gives for the selected row, and the
// state images are what the lists show.
#include "guiutil.h"
#include "listdelegate.h"
#include "listmodels.h"
#include "stateimages.h"

#include <QAbstractItemModelTester>
#include <QPainter>
#include <QSignalSpy>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Turns minutes into days by dividing by 1440, added to a fixed base. A larger argument means a
// later time; at(3) is 45000 + 3/1440.
DateTime at(double minutes)
{
    return 45000.0 + minutes / 1440.0;
}

// The author name is the uppercased id. That is why the caption checks later expect "BOB" for the
// author "bob".
TimelineEntry entry(const char *id, double minutes, const char *author = "bob", const char *memo = "hello")
{
    TimelineEntry item;
    item.id = QString::fromUtf8(id);
    item.modified = at(minutes);
    item.authorId = QString::fromUtf8(author);
    item.authorName = item.authorId.toUpper();
    item.memo = QString::fromUtf8(memo);
    return item;
}

TimelineDocument batchOf(std::initializer_list<TimelineEntry> items)
{
    TimelineDocument batch;
    for (const TimelineEntry &item : items)
        batch.add(item);
    return batch;
}

// Sort is enabled and the own user is "me". The own-entry state in RolesAndStates depends on this
// name.
MergeSettings settings()
{
    MergeSettings settings;
    settings.username = QStringLiteral("me");
    settings.enableSort = true;
    return settings;
}

// Reads the id of the whole record stored under RecordRole, rather than any displayed text.
QString idAt(const TimelineModel &model, int row)
{
    return model.data(model.index(row, 0), ListModel::RecordRole).value<TimelineEntry>().id;
}

// A list as the window sets it up: two columns, whole rows, one selection.
struct ListFixture {
    TimelineModel model;
    // Fatal mode makes QAbstractItemModelTester check every model signal for consistency and abort
    // on the first violation. Members are destroyed in reverse order, so the view goes before the
    // tester and the model.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QTreeView view;
    // Created with the view as its Qt parent, so the view deletes it.
    ListDelegate *delegate = new ListDelegate(&view);

    ListFixture()
    {
        view.setModel(&model);
        view.setItemDelegate(delegate);
        view.setRootIsDecorated(false);
        view.setUniformRowHeights(true);
        view.setHeaderHidden(true);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.resize(400, 300);
    }
    // Selects the whole row and makes it current, replacing any earlier selection.
    void select(int row)
    {
        view.selectionModel()->setCurrentIndex(model.index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Returns -1 unless exactly one row is selected, so a lost or doubled selection shows up as a
    // failed comparison.
    int selectedRow() const
    {
        const QModelIndexList rows = view.selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
};

} // namespace

TEST(ListModels, SelectionFollowsItsRowThroughMergeAndSort)
{
    ListFixture list;
    // Sorted newest first, the first batch gives rows a3, a2, a1. Row 1 is therefore a2.
    list.model.merge(batchOf({entry("a3", 3), entry("a2", 2), entry("a1", 1)}), settings(), {0, true, false}, &list.view);
    list.select(1);
    ASSERT_EQ(idAt(list.model, list.selectedRow()), QStringLiteral("a2"));

    QSignalSpy inserted(&list.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(&list.model, &QAbstractItemModel::layoutChanged);
    // Of the four entries, a1 is already present, so three are new: n9 at 9 minutes, n0 at 0.5 and
    // n5 at 2.5.
    const MergeResult result = list.model.merge(
        batchOf({entry("n9", 9), entry("n0", 0.5), entry("n5", 2.5), entry("a1", 1)}), settings(),
        {at(3), true, true}, &list.view);

    EXPECT_EQ(result.inserted, 3);
    // The three new rows are announced as a single insertion of rows 0 to 2. One layoutChanged
    // follows, which sorts them into place.
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
    EXPECT_EQ(layout.size(), 1);
    QStringList order;
    for (int row = 0; row < list.model.rowCount(); ++row)
        order << idAt(list.model, row);
    // By time: n9 (9), a3 (3), n5 (2.5), a2 (2), a1 (1), n0 (0.5). The selection must still be on
    // a2, now at row 3.
    EXPECT_EQ(order, QStringList({"n9", "a3", "n5", "a2", "a1", "n0"}));
    EXPECT_EQ(idAt(list.model, list.selectedRow()), QStringLiteral("a2"));
    EXPECT_EQ(list.view.currentIndex().row(), list.selectedRow());
    EXPECT_TRUE(list.view.updatesEnabled());
    EXPECT_FALSE(result.selectRow0);
}

TEST(ListModels, NothingNewNothingMoved)
{
    ListFixture list;
    const TimelineDocument batch = batchOf({entry("a2", 2), entry("a1", 1)});
    list.model.merge(batch, settings(), {0, true, false});
    QSignalSpy inserted(&list.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(&list.model, &QAbstractItemModel::layoutChanged);
    // Merging the same two entries again must emit neither an insertion nor a layout change.
    list.model.merge(batch, settings(), {at(2), true, false});
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(layout.size(), 0);
}

// Rows sort as b (3), c (2), a1 (1). Column 0 shows the author name and column 1 the memo with its
// line break removed. The search text joins the two.
TEST(ListModels, RolesAndStates)
{
    ListFixture list;
    list.model.merge(batchOf({entry("a1", 1, "me")}), settings(), {0, true, false});
    list.model.merge(batchOf({entry("b", 3, "bob", "line\none"), entry("c", 2, "carol", ">me hi")}), settings(),
                     {at(1), true, false});
    const TimelineModel &model = list.model;
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("BOB"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("lineone"));
    EXPECT_EQ(model.data(model.index(0, ListModel::CaptionColumn), ListModel::SearchTextRole).toString(),
              QStringLiteral("BOBlineone"));
    // Per row: b is unread, c starts with ">me" and so replies to the user, and a1 was written by
    // "me". Only column 0 carries the state image.
    const int expectedStates[] = {StateIndexUnread, StateIndexReplyToMe, StateIndexOwn};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.data(model.index(row, 0), ListModel::StateRole).toInt(), expectedStates[row]);
        const QImage image = model.data(model.index(row, 0), Qt::DecorationRole).value<QImage>();
        EXPECT_EQ(image, stateImage(expectedStates[row])) << row;
        EXPECT_FALSE(model.data(model.index(row, 1), Qt::DecorationRole).isValid());
    }

    QSignalSpy changed(&list.model, &QAbstractItemModel::dataChanged);
    // Clears the single unread row and reports it with one dataChanged on row 0. Row 0 then has no
    // state image.
    EXPECT_EQ(list.model.clearUnread(), 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).isValid());
    // setState emits its own dataChanged, making two in all.
    list.model.setState(2, StateIndexUnread);
    EXPECT_EQ(model.state(2), StateIndexUnread);
    EXPECT_EQ(changed.size(), 2);
}

TEST(ListModels, FindRowOverCaptionAndText)
{
    ListFixture list;
    list.model.merge(batchOf({entry("a", 3, "ann", "first"), entry("b", 2, "bob", "second"), entry("c", 1, "cy", "x")}),
                     settings(), {0, true, false});
    // The search matches across caption and text. "bsec" is found in "BOBsecond" at row 1, which
    // shows that case is ignored when the third field is false.
    EXPECT_EQ(list.model.findRow(0, {QStringLiteral("bsec"), SearchDirection::down, false}), 1);
    EXPECT_EQ(list.model.findRow(2, {QStringLiteral("annf"), SearchDirection::Up, false}), 0);
    // Row 0 holds "ANNfirst", but a downward search from row 2 returns -1, so the search does not
    // wrap around.
    EXPECT_EQ(list.model.findRow(2, {QStringLiteral("ann"), SearchDirection::down, false}), -1);
}

// Rows sort as a (bob), b (carol, ">bob yes"), c (bob), e (erin), d (dave).
TEST(ListDelegate, ColoursFollowTheSelectedRow)
{
    ListFixture list;
    TimelineEntry answer = entry("d", 1, "dave", "hi");
    list.model.merge(batchOf({entry("a", 5, "bob", "hello"), entry("b", 4, "carol", ">bob yes"), entry("c", 3, "bob"),
                            entry("e", 2, "erin"), answer}),
                     settings(), {0, true, false});
    const ListColors colors{0x0000C0, 0x00FFFF, 0x00C000, 0xFF00FF, 0xC00000, 0xFFFF00};
    list.delegate->setColors(colors);

    // No selection: every row in the window colours.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(list.delegate->rowColorFor(list.model.index(row, 1)).kind, RowColorKind::Window);

    // With bob's row selected, bob's other entry gets the status kind and carol's answer to bob
    // gets the reply kind. Rows 3 and 4 keep the window colour.
    list.select(0);
    const RowColorKind expected[] = {RowColorKind::status, RowColorKind::reply, RowColorKind::status,
                                      RowColorKind::Window, RowColorKind::Window};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(list.delegate->rowColorFor(list.model.index(row, 1)).kind, expected[row]) << row;

    // Painted: row 2 (bob's other entry) in the status colours.
    QStyleOptionViewItem option;
    // The option is built without the selected state, so the row is painted in its rule colour
    // rather than highlighted.
    option.initFrom(&list.view);
    option.rect = QRect(0, 0, 200, 20);
    option.state &= ~QStyle::State_Selected;
    QImage image(200, 20, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        list.delegate->paint(&painter, option, list.model.index(2, 1));
    }
    // A pixel near the right end of the row, where no text reaches, shows the background. The text
    // colour is searched for in the left half.
    EXPECT_EQ(image.pixelColor(195, 10), QColorFromColor(colors.listStatusColor));
    bool textPainted = false;
    for (int x = 0; x < 100 && !textPainted; ++x) {
        for (int y = 0; y < 20 && !textPainted; ++y)
            textPainted = image.pixelColor(x, y) == QColorFromColor(colors.listStatusTextColor);
    }
    EXPECT_TRUE(textPainted);

    // The selected row itself: highlighted, or, where the list hides its
    // selection without the focus, in the colour the rule gives it.
    option.state |= QStyle::State_Selected;
    ASSERT_FALSE(list.view.hasFocus());
    // Repaints row 0 over black each time and reads the same background pixel. painter.end()
    // finishes the painting before the image is read.
    const auto paintedBackground = [&] {
        image.fill(Qt::black);
        QPainter painter(&image);
        list.delegate->paint(&painter, option, list.model.index(0, 1));
        painter.end();
        return image.pixelColor(195, 10);
    };
    // When the selection is shown without focus, the inactive highlight wins. When it is hidden,
    // the selected row falls back to the status colour the rule gives bob's own row.
    list.delegate->setSelectionVisibleWithoutFocus(true);
    EXPECT_EQ(paintedBackground(), option.palette.color(QPalette::Inactive, QPalette::Highlight));
    list.delegate->setSelectionVisibleWithoutFocus(false);
    EXPECT_EQ(paintedBackground(), QColorFromColor(colors.listStatusColor));
}

TEST(ListDelegate, MessageListColoursTheSelectedAuthorOnly)
{
    MessagesModel model;
    DirectMessageDocument batch;
    // Modified times are 10, 9 and 8 minutes, taken from the count before each add. The rows stay
    // in the order m1, m2, m3.
    for (const auto &[id, author, memo] : {std::tuple{"m1", "bob", "hi"}, {"m2", "carol", ">bob x"}, {"m3", "bob", "y"}}) {
        DirectMessage item;
        item.id = QString::fromUtf8(id);
        item.authorId = QString::fromUtf8(author);
        item.memo = QString::fromUtf8(memo);
        item.modified = at(10 - batch.count());
        batch.add(item);
    }
    model.merge(batch, settings(), {0, true, false});
    const ListColors colors{0x0000C0, 0x00FFFF, 0x00C000, 0xFF00FF, 0xC00000, 0xFFFF00};
    // Row 2 shares bob with row 0 and gets the status kind with the first two colours. Carol's
    // answer to bob gets only the window colour in this list. -1 in the first place also gives
    // Window.
    EXPECT_EQ(model.rowColor(0, 2, colors), (RowColor{RowColorKind::status, 0x0000C0, 0x00FFFF}));
    EXPECT_EQ(model.rowColor(0, 1, colors).kind, RowColorKind::Window);
    EXPECT_EQ(model.rowColor(-1, 0, colors).kind, RowColorKind::Window);
}

TEST(StateImages, ThreeMarks)
{
    const struct {
        int state;
        QColor fill;
    } cases[] = {{StateIndexUnread, QColor(0xE0, 0x00, 0x40)},
                 {StateIndexReplyToMe, QColor(0x00, 0x00, 0xFF)},
                 {StateIndexOwn, QColor(0x00, 0x80, 0x80)}};
    for (const auto &c : cases) {
        const QImage image = stateImage(c.state);
        ASSERT_EQ(image.size(), QSize(13, 13)) << c.state;
        // Pixel (1,6) lies inside the badge on its left edge. The corner pixel must be mostly
        // transparent, and more than ten white pixels count as the glyph.
        EXPECT_EQ(image.pixelColor(1, 6), c.fill) << c.state;           // the badge
        EXPECT_LT(image.pixelColor(0, 0).alpha(), 64) << c.state;       // rounded corner
        int white = 0;
        for (int x = 0; x < 13; ++x) {
            for (int y = 0; y < 13; ++y)
                white += image.pixelColor(x, y) == QColor(Qt::white);
        }
        EXPECT_GT(white, 10) << c.state;                                // the glyph
    }
    // No state and an index past the three marks both give a null image. The list then shows no
    // decoration for them.
    EXPECT_TRUE(stateImage(StateIndexNone).isNull());
    EXPECT_TRUE(stateImage(3).isNull());
}
