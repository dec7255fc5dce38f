// Start-up, offscreen, beside a bare Qt window so the figure reads as a ratio.
// The account points at a closed port, so the first fetches end at once and
// measure only the cost of starting them.
//
//   ProgramStart     program start to the main window drawn once: a bare Qt
//                    window program and Wrenlet's start, each a process of
//                    its own, one after the other; counters bare_ms,
//                    wrenlet_ms and their ratio
//   BareMainWindow,  the same windows (the bare one with the main window's
//   FormMainStart    frame) built and shown inside one running process
//                    (libraries loaded, fonts cached)
#include "mainwindow.h"
#include "startup/bareframe.h"
#include "servicerequest.h"
#include "trayhostinterface.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

class SilentTrayHost : public TrayHostInterface {
public:
    void showIcon() override {}
    void setTip(const QString &) override {}
    void showBalloon(BalloonIcon, const QString &, const QString &) override {}
    bool isTrayAvailable() const override { return false; }
    void closeProgram() override {}
};

const char SettingsText[] = "[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\nSiteBaseUrl=http://127.0.0.1:1/\r\n"
                           "[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n";

bool writeSettings(const QString &ini)
{
    QFile file(ini);
    return file.open(QIODevice::WriteOnly) && file.write(SettingsText) > 0;
}

// Milliseconds from the start of the program to its end; -1 when it failed.
double runProgram(const QString &program, const QStringList &arguments)
{
    const auto start = std::chrono::steady_clock::now();
    QProcess process;
    // Its warnings (the same size-hint note) are not wanted; its exit code says enough.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProgramStart(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("wrenlet.ini"));
    if (!writeSettings(ini)) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    const QStringList wrenletArgs{ini, dir.filePath(QStringLiteral("wrenlet.ban"))};
    double bare = 0, wrenlet = 0;
    for (auto _ : state) {
        const double b = runProgram(QStringLiteral(BENCH_BARE_WINDOW), {});
        const double w = runProgram(QStringLiteral(BENCH_WRENLET_WINDOW), wrenletArgs);
        if (b < 0 || w < 0) {
            state.SkipWithError("a start-up program failed");
            return;
        }
        bare += b;
        wrenlet += w;
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = bare / n;
    state.counters["wrenlet_ms"] = wrenlet / n;
    state.counters["ratio"] = wrenlet / bare;
}
BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow window;
        bareFrame::build(window);
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
    }
}
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond);

void BM_FormMainStart(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("wrenlet.ini"));
    if (!writeSettings(ini)) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    SilentTrayHost tray;
    for (auto _ : state) {
        MainWindow window(&tray, ini, dir.filePath(QStringLiteral("wrenlet.ban")));
        window.start();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        state.PauseTiming();
        ServiceRequest::stopAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FormMainStart)->Unit(benchmark::kMillisecond);

// The offscreen platform says this at every window with a size limit.
QtMessageHandler standardHandler = nullptr;

void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("does not support propagateSizeHints")))
        standardHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    standardHandler = qInstallMessageHandler(dropSizeHintWarnings);
    CurlGlobal curl;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
