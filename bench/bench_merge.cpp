// The cost of one refresh on a long timeline: a 40-entry batch merged (the
// duplicate test, the marks, the sort) into lists of 1,000 to 1,000,000 rows
// through the model with the program's list view and delegate attached,
// offscreen. Each run is 100 merges; besides the mean it reports the median
// and the worst merge, and the memory per row (the rows with their texts,
// and what the view keeps per row).
//
//   Merge/N          the merge and the view's immediate response to its signals
//   MergeLayout/N    the same plus the view's deferred relayout and repaint
//   MergeOld/N       a batch with one entry older than every row, so the sort
//                    moves the whole list (the worst case), with the relayout
//                    and repaint
#include "entrylistview.h"
#include "listdelegate.h"
#include "listmodels.h"

#include "widgetbenchmain.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int batchSize = 40;
constexpr int mergesPerRun = 100;

// Large blocks (the row arrays) are mapped apart from the heap, so both count.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The processor time of this thread, which other programs on a shared machine
// do not inflate as they do the wall-clock time.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double median(const std::vector<double> &sorted)
{
    return sorted.empty() ? 0 : sorted[sorted.size() / 2];
}

// Counts the paint events of the list, to show that the timed repaint happened.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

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
        // Set up as the window sets up its timeline.
        view = std::make_unique<EntryListView>();
        view->setModel(model.get());
        view->setItemDelegate(new ListDelegate(view.get()));
        view->resize(600, 400);
        view->show();
        view->selectRow(5);
        QCoreApplication::processEvents();
        view->viewport()->installEventFilter(&paintCounter);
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
    std::unique_ptr<EntryListView> view;
    PaintCounter paintCounter;
    qint64 nextSerial = 0;
    DateTime newest = 0;
    double modelBytesPerRow = 0;
    double viewBytesPerRow = 0;
};

enum class Kind { merge, MergeLayout, MergeOld };

void runMerges(benchmark::State &state, Kind kind)
{
    using Clock = std::chrono::steady_clock;
    const int rows = int(state.range(0));
    auto timeline = std::make_unique<Timeline>(rows);
    const double modelBytes = timeline->modelBytesPerRow;
    const double viewBytes = timeline->viewBytesPerRow;
    std::vector<double> seconds, cpuSeconds;
    int paints = 0;
    for (auto _ : state) {
        // Keep the list near its size: start again after it grew by a tenth.
        if (timeline->model->rowCount() > rows + rows / 10 + batchSize) {
            paints += timeline->paintCounter.paints;
            timeline.reset();
            timeline = std::make_unique<Timeline>(rows);
        }
        const TimelineDocument batch = kind == Kind::MergeOld ? timeline->batchWithOldEntry() : timeline->newBatch();

        const double cpuStart = threadSeconds();
        const Clock::time_point start = Clock::now();
        timeline->merge(batch);
        if (kind != Kind::merge)
            QCoreApplication::processEvents();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        cpuSeconds.push_back(threadSeconds() - cpuStart);
        state.SetIterationTime(elapsed.count());
        seconds.push_back(elapsed.count());

        if (kind == Kind::merge)
            QCoreApplication::processEvents();   // the deferred work, not timed here
    }
    paints += timeline->paintCounter.paints;
    std::sort(seconds.begin(), seconds.end());
    std::sort(cpuSeconds.begin(), cpuSeconds.end());
    state.counters["rows"] = rows;
    state.counters["median_ms"] = median(seconds) * 1e3;
    state.counters["worst_ms"] = seconds.empty() ? 0 : seconds.back() * 1e3;
    state.counters["cpu_median_ms"] = median(cpuSeconds) * 1e3;
    state.counters["cpu_worst_ms"] = cpuSeconds.empty() ? 0 : cpuSeconds.back() * 1e3;
    state.counters["paints_per_merge"] = seconds.empty() ? 0 : double(paints) / double(seconds.size());
    state.counters["model_B_per_row"] = modelBytes;
    state.counters["view_B_per_row"] = viewBytes;
}

void BM_Merge(benchmark::State &state) { runMerges(state, Kind::merge); }
void BM_MergeLayout(benchmark::State &state) { runMerges(state, Kind::MergeLayout); }
void BM_MergeOld(benchmark::State &state) { runMerges(state, Kind::MergeOld); }

void rowCounts(benchmark::internal::Benchmark *bench)
{
    for (int rows : {1000, 10000, 100000, 1000000})
        bench->Arg(rows);
    bench->Iterations(mergesPerRun)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Merge)->Apply(rowCounts);
BENCHMARK(BM_MergeLayout)->Apply(rowCounts);
BENCHMARK(BM_MergeOld)->Apply(rowCounts);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
