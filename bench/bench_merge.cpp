// The cost of one refresh on a long timeline: a 40-entry batch merged (the
// duplicate test, the marks, the sort) into lists of 1,000 to 100,000 rows
// through the model with a tree view attached, offscreen. Reports the time
// per merge and the memory per row.
//
//   Merge/N          the merge and the view's immediate response to its signals
//   MergeLayout/N    the same plus the view's deferred relayout and repaint
//   MergeOld/N       a batch with one entry older than every row, so the sort
//                    moves the whole list (the worst case)
#include "listdelegate.h"
#include "listmodels.h"

#include <QApplication>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

constexpr int batchSize = 40;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// One entry as the service sends it: a numeric id, a Japanese name and text,
// an icon address.
TimelineEntry makeEntry(qint64 serial, DateTime modified)
{
    TimelineEntry item;
    item.id = QString::number(100000000 + serial);
    item.modified = modified;
    item.authorId = QStringLiteral("user%1").arg(serial % 997);
    item.authorName = QStringLiteral("名前%1").arg(serial % 997);
    item.memo = QStringLiteral(">friend 今日はいい天気ですね。散歩に行ってきます。http://example.jp/%1 [日記]").arg(serial);
    item.toId = QStringLiteral("friend");
    item.imageUrl = QStringLiteral("http://image.example.jp/icon/user%1.jpg").arg(serial % 997);
    return item;
}

MergeSettings settings()
{
    MergeSettings settings;
    settings.username = QStringLiteral("me");
    settings.ngWords = {QStringLiteral("広告"), QStringLiteral("spam")};
    settings.enableSort = true;
    settings.enableUnreadManager = false;
    settings.sndStatus = true;
    return settings;
}

// A timeline of `rows` entries, one a minute, with a view on it.
struct Timeline {
    explicit Timeline(int rows)
    {
        const size_t before = heapInUse();
        model = std::make_unique<TimelineModel>();
        {
            TimelineDocument first;
            for (int i = rows - 1; i >= 0; --i)
                first.add(makeEntry(i, minute(i)));
            newest = model->merge(first, settings(), {0, true, true}).newestTime;
        }
        nextSerial = rows;
        modelBytesPerRow = double(heapInUse() - before) / rows;

        const size_t beforeView = heapInUse();
        view = std::make_unique<QTreeView>();
        view->setUniformRowHeights(true);
        view->setRootIsDecorated(false);
        view->setHeaderHidden(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setItemDelegate(new ListDelegate(view.get()));
        view->setModel(model.get());
        view->setColumnWidth(0, 100);
        view->resize(600, 400);
        view->show();
        view->selectionModel()->setCurrentIndex(model->index(5, 0), QItemSelectionModel::ClearAndSelect
                                                                        | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
        viewBytesPerRow = double(heapInUse() - beforeView) / rows;
    }

    static DateTime minute(qint64 serial) { return 45000.0 + double(serial) / 1440.0; }

    // 40 entries newer than every row, newest first.
    TimelineDocument newBatch()
    {
        TimelineDocument batch;
        for (int i = batchSize - 1; i >= 0; --i)
            batch.add(makeEntry(nextSerial + i, minute(nextSerial + i)));
        nextSerial += batchSize;
        return batch;
    }

    // The same with the last entry older than every row.
    TimelineDocument batchWithOldEntry()
    {
        TimelineDocument batch = newBatch();
        TimelineDocument mixed;
        for (int i = 0; i < batch.count() - 1; ++i)
            mixed.add(batch.items(i));
        const qint64 serial = nextSerial++;
        mixed.add(makeEntry(serial, minute(-1 - serial)));
        return mixed;
    }

    void merge(const TimelineDocument &batch)
    {
        newest = model->merge(batch, settings(), {newest, true, true}, view.get()).newestTime;
    }

    std::unique_ptr<TimelineModel> model;
    std::unique_ptr<QTreeView> view;
    qint64 nextSerial = 0;
    DateTime newest = 0;
    double modelBytesPerRow = 0;
    double viewBytesPerRow = 0;
};

enum class Kind { merge, MergeLayout, MergeOld };

void runMerges(benchmark::State &state, Kind kind)
{
    const int rows = int(state.range(0));
    auto timeline = std::make_unique<Timeline>(rows);
    const double modelBytes = timeline->modelBytesPerRow;
    const double viewBytes = timeline->viewBytesPerRow;
    for (auto _ : state) {
        state.PauseTiming();
        // Keep the list near its size: start again after it grew by a tenth.
        if (timeline->model->rowCount() > rows + rows / 10 + batchSize) {
            timeline.reset();
            timeline = std::make_unique<Timeline>(rows);
        }
        const TimelineDocument batch = kind == Kind::MergeOld ? timeline->batchWithOldEntry() : timeline->newBatch();
        state.ResumeTiming();

        timeline->merge(batch);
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

void BM_Merge(benchmark::State &state) { runMerges(state, Kind::merge); }
void BM_MergeLayout(benchmark::State &state) { runMerges(state, Kind::MergeLayout); }
void BM_MergeOld(benchmark::State &state) { runMerges(state, Kind::MergeOld); }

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
