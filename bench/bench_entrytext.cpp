// Showing an entry in the detail pane: the text set, its links coloured, the
// pane laid out and painted, offscreen. A service may send an entry of any
// length, so the cost has to grow with its length, not with the square of
// its links.
//
//   ShowEntry/N        an entry with N links, 25 characters each with the
//                      blank after it; N = 40000 is the 1 MiB entry
//   ShowPlainEntry/N   the same length without a link, for comparison
//   PointerOverLinks/N one pointer move over the first line of that entry
//                      (the hand pointer's hit test and link lookup)
#include "entrytextedit.h"

#include "widgetbenchmain.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

constexpr int oneMiB = 1024 * 1024;

// N links "http://example.jp/p/NNNN" with a blank after each; with 40,000
// links the text is filled up to 1 MiB with plain words at the end.
QString entryWithLinks(int links)
{
    QString text;
    text.reserve(std::max(links * 26, oneMiB));
    for (int i = 0; i < links; ++i) {
        text += QStringLiteral("http://example.jp/p/");
        text += QString::number(i % 10000).rightJustified(4, QLatin1Char('0'));
        text += QLatin1Char(' ');
    }
    if (links >= 40000) {
        while (text.size() < oneMiB)
            text += QStringLiteral("plain ");
        text.truncate(oneMiB);
    }
    return text;
}

QString plainEntry(int length)
{
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += QStringLiteral("plain words, ");
    text.truncate(length);
    return text;
}

struct Pane {
    Pane()
    {
        edit.resize(520, 320);
        edit.show();
        QCoreApplication::processEvents();
    }

    // The text set and the pane drawn as the user would see it.
    void show(const QString &text)
    {
        edit.setDetailText(text);
        edit.viewport()->repaint();
        QCoreApplication::processEvents();
    }

    EntryTextEdit edit;
};

void BM_ShowEntry(benchmark::State &state)
{
    const QString text = entryWithLinks(int(state.range(0)));
    Pane pane;
    for (auto _ : state)
        pane.show(text);
    state.counters["chars"] = double(text.size());
}

void BM_ShowPlainEntry(benchmark::State &state)
{
    const QString text = plainEntry(int(entryWithLinks(int(state.range(0))).size()));
    Pane pane;
    for (auto _ : state)
        pane.show(text);
    state.counters["chars"] = double(text.size());
}

void BM_PointerOverLinks(benchmark::State &state)
{
    const QString text = entryWithLinks(int(state.range(0)));
    Pane pane;
    pane.show(text);
    // The first line holds the first links; the pointer sweeps over it.
    const QRect line = pane.edit.cursorRect(QTextCursor(pane.edit.document()));
    const int y = line.center().y();
    int x = 2;
    for (auto _ : state) {
        // As the pointer does: a move event on the viewport.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), pane.edit.viewport()->mapToGlobal(QPointF(x, y)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pane.edit.viewport(), &move);
        x = x >= 400 ? 2 : x + 7;
    }
    state.counters["chars"] = double(text.size());
}

BENCHMARK(BM_ShowEntry)->Arg(500)->Arg(2000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPlainEntry)->Arg(500)->Arg(2000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointerOverLinks)->Arg(500)->Arg(40000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
