// The cost of one refresh on a long timeline: a 40-entry batch merged (the
// duplicate test, the marks, the sort) into lists of 1,000 to 100,000 rows
// through the model with a tree view attached, offscreen. Reports the time
// per merge and the memory per row.
//
//   Merge/N          the merge and the view's immediate response to its signals
//   MergeLayout/N    the same plus the view's deferred relayout and repaint
//   MergeOld/N       a batch with one entry older than every row, so the sort
//                    moves the whole list (the worst case)
#include "UnitListDelegate.h"
#include "UnitListModels.h"

#include <QApplication>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

constexpr int BatchSize = 40;

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// One entry as the service sends it: a numeric id, a Japanese name and text,
// an icon address.
TFriendItem MakeEntry(qint64 serial, TDateTime modified)
{
    TFriendItem item;
    item.Id = QString::number(100000000 + serial);
    item.Modified = modified;
    item.AuthorId = QStringLiteral("user%1").arg(serial % 997);
    item.AuthorName = QStringLiteral("名前%1").arg(serial % 997);
    item.Memo = QStringLiteral(">friend 今日はいい天気ですね。散歩に行ってきます。http://example.jp/%1 [日記]").arg(serial);
    item.ToId = QStringLiteral("friend");
    item.ImageUrl = QStringLiteral("http://image.example.jp/icon/user%1.jpg").arg(serial % 997);
    return item;
}

TMergeSettings Settings()
{
    TMergeSettings settings;
    settings.Username = QStringLiteral("me");
    settings.NGWordList = {QStringLiteral("広告"), QStringLiteral("spam")};
    settings.EnableSort = true;
    settings.EnableUnreadManager = false;
    settings.SndStatus = true;
    return settings;
}

// A timeline of `rows` entries, one a minute, with a view on it.
struct Timeline {
    explicit Timeline(int rows)
    {
        const size_t before = HeapInUse();
        Model = std::make_unique<TFriendsModel>();
        {
            TFriends first;
            for (int i = rows - 1; i >= 0; --i)
                first.Add(MakeEntry(i, Minute(i)));
            Newest = Model->Merge(first, Settings(), {0, true, true}).NewestTime;
        }
        Serial = rows;
        ModelBytesPerRow = double(HeapInUse() - before) / rows;

        const size_t beforeView = HeapInUse();
        View = std::make_unique<QTreeView>();
        View->setUniformRowHeights(true);
        View->setRootIsDecorated(false);
        View->setHeaderHidden(true);
        View->setSelectionBehavior(QAbstractItemView::SelectRows);
        View->setItemDelegate(new TListDelegate(View.get()));
        View->setModel(Model.get());
        View->setColumnWidth(0, 100);
        View->resize(600, 400);
        View->show();
        View->selectionModel()->setCurrentIndex(Model->index(5, 0), QItemSelectionModel::ClearAndSelect
                                                                        | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
        ViewBytesPerRow = double(HeapInUse() - beforeView) / rows;
    }

    static TDateTime Minute(qint64 serial) { return 45000.0 + double(serial) / 1440.0; }

    // 40 entries newer than every row, newest first.
    TFriends NewBatch()
    {
        TFriends batch;
        for (int i = BatchSize - 1; i >= 0; --i)
            batch.Add(MakeEntry(Serial + i, Minute(Serial + i)));
        Serial += BatchSize;
        return batch;
    }

    // The same with the last entry older than every row.
    TFriends BatchWithOldEntry()
    {
        TFriends batch = NewBatch();
        TFriends mixed;
        for (int i = 0; i < batch.Count() - 1; ++i)
            mixed.Add(batch.Items(i));
        const qint64 serial = Serial++;
        mixed.Add(MakeEntry(serial, Minute(-1 - serial)));
        return mixed;
    }

    void Merge(const TFriends &batch)
    {
        Newest = Model->Merge(batch, Settings(), {Newest, true, true}, View.get()).NewestTime;
    }

    std::unique_ptr<TFriendsModel> Model;
    std::unique_ptr<QTreeView> View;
    qint64 Serial = 0;
    TDateTime Newest = 0;
    double ModelBytesPerRow = 0;
    double ViewBytesPerRow = 0;
};

enum class Kind { Merge, MergeLayout, MergeOld };

void RunMerges(benchmark::State &state, Kind kind)
{
    const int rows = int(state.range(0));
    auto timeline = std::make_unique<Timeline>(rows);
    const double modelBytes = timeline->ModelBytesPerRow;
    const double viewBytes = timeline->ViewBytesPerRow;
    for (auto _ : state) {
        state.PauseTiming();
        // Keep the list near its size: start again after it grew by a tenth.
        if (timeline->Model->rowCount() > rows + rows / 10 + BatchSize) {
            timeline.reset();
            timeline = std::make_unique<Timeline>(rows);
        }
        const TFriends batch = kind == Kind::MergeOld ? timeline->BatchWithOldEntry() : timeline->NewBatch();
        state.ResumeTiming();

        timeline->Merge(batch);
        if (kind == Kind::MergeLayout)
            QCoreApplication::processEvents();

        state.PauseTiming();
        if (kind != Kind::MergeLayout)
            QCoreApplication::processEvents();   // the deferred work, not timed here
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["model_B_per_row"] = modelBytes;
    state.counters["view_B_per_row"] = viewBytes;
}

void BM_Merge(benchmark::State &state) { RunMerges(state, Kind::Merge); }
void BM_MergeLayout(benchmark::State &state) { RunMerges(state, Kind::MergeLayout); }
void BM_MergeOld(benchmark::State &state) { RunMerges(state, Kind::MergeOld); }

BENCHMARK(BM_Merge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeLayout)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeOld)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
