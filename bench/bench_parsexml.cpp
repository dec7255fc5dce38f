// TimelineDocument::parseXml of a full timeline (40 entries, the service's escaping)
// beside a bare libxml2 parse of the same bytes: what the record reading and
// the memo rewriting cost on top of the parser.
#include "timelinedocument.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

namespace {

// Builds a response with `entries` entry elements: every third has a toid, every second a tag list
// with an empty item, and the minute of modified cycles 10 to 59. The memo's entities are escaped
// twice, so after XML decoding it still holds entity text for the memo rewriting.
QByteArray Timeline(int entries)
{
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>\n";
    for (int i = 0; i < entries; ++i) {
        const QByteArray n = QByteArray::number(i);
        doc += "  <entry>\n"
               "    <id>" + QByteArray::number(4000000 + i) + "</id>\n"
               "    <memo>今日は&amp;quot;いい天気&amp;quot;ですね &amp;lt;" + n
             + "&amp;gt; {@J|0} http://example.invalid/page?a=1&amp;amp;b=2</memo>\n"
               "    <modified>2007-06-01T09:" + QByteArray::number(10 + i % 50)
             + ":00+09:00</modified>\n"
             + (i % 3 == 0 ? "    <toid>wren</toid>\n" : "")
             + (i % 2 == 0 ? "    <tag>日記,天気,,散歩</tag>\n" : "")
             + "    <author>\n"
               "      <id>user" + n + "</id>\n"
               "      <name>ユーザー" + n + "</name>\n"
               "      <image><normal>http://127.0.0.1/icons/user" + n + ".png</normal></image>\n"
               "    </author>\n"
               "  </entry>\n";
    }
    return doc + "</response>\n";
}

const QByteArray &document()
{
    // Built once on the first call, so its construction stays out of the timed loops.
    static const QByteArray doc = Timeline(40);
    return doc;
}

void BM_FriendsParseXml(benchmark::State &state)
{
    const QByteArray &doc = document();
    for (auto _ : state) {
        // A fresh document each pass, so its destruction is timed too.
        TimelineDocument friends;
        bool ok = friends.parseXml(doc);
        benchmark::DoNotOptimize(ok);
        // A failed or short parse would time a cheaper path, so it marks the run as an error.
        if (!ok || friends.count() != 40)
            state.SkipWithError("timeline did not parse");
    }
    // Gives the throughput in bytes per second for comparison with the bare parse.
    state.SetBytesProcessed(state.iterations() * doc.size());
}
BENCHMARK(BM_FriendsParseXml);

void BM_BareLibxml2Parse(benchmark::State &state)
{
    const QByteArray &doc = document();
    for (auto _ : state) {
        // No network access and no error or warning output; the tree is built and freed on every
        // pass.
        xmlDocPtr parsed = xmlReadMemory(doc.constData(), int(doc.size()), nullptr, nullptr,
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        benchmark::DoNotOptimize(parsed);
        xmlFreeDoc(parsed);
    }
    state.SetBytesProcessed(state.iterations() * doc.size());
}
BENCHMARK(BM_BareLibxml2Parse);

} // namespace

BENCHMARK_MAIN();
