// Start-up: the main window built, its settings read and the window shown
// (offscreen), beside a bare Qt main window, so the figure reads as a ratio.
// The account points at a closed port, so the first fetches end at once and
// measure only the cost of starting them.
#include "UnitMain.h"
#include "UnitRaderadWorker.h"
#include "UnitTrayHost.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

class TSilentTrayHost : public ITrayHost {
public:
    void ShowIcon() override {}
    void SetTip(const QString &) override {}
    void ShowBalloon(TBalloonIconKind, const QString &, const QString &) override {}
    bool IsTrayAvailable() const override { return false; }
    void CloseProgram() override {}
};

void BM_BareMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.resize(360, 480);
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
    }
}
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond);

void BM_FormMainStart(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("wrenlet.ini"));
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly))
        state.SkipWithError("cannot write the settings file");
    file.write("[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\nSiteBaseUrl=http://127.0.0.1:1/\r\n"
               "[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n");
    file.close();
    TSilentTrayHost tray;
    for (auto _ : state) {
        TFormMain window(&tray, ini, dir.filePath(QStringLiteral("wrenlet.ban")));
        window.FormCreate();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        state.PauseTiming();
        TRaderadWorker::StopAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FormMainStart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TCurlGlobal curl;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
