// The three reports on the largest log (32766 points, two cars, 20 split lines): composing the
// document and drawing its first page as the preview does (a picture at 96 dots an inch), and
// writing its PDF.

#include "analysis/splittiming.h"
#include "benchsupport.h"
#include "commands/chargefichier.h"
#include "platform/scripteduserinterface.h"
#include "print/prnrender.h"
#include "print/reports.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace tarvane;

namespace {

// Computes the split times once, so the split report has timings to print.
std::unique_ptr<Store> loadedStore() {
    auto store = bench::twoCarsWithTwentySplitLines();
    Store& s = *store;
    calcul_partiels(s, false);
    return store;
}

Store& sharedStore() {
    // Built on first use and shared by all six benchmarks. That first use is before any timed
    // loop.
    static std::unique_ptr<Store> store = loadedStore();
    return *store;
}

ReportAnswers answers(const Store& s) {
    ReportAnswers a;
    a.circuitName = QStringLiteral("Ovale");
    a.reportDate = QStringLiteral("12 mai");
    // The lap text shown is the number of lap entry 3.
    a.lapText = QString::number(s.LapNumber[3]);
    return a;
}

void composeAndPreview(benchmark::State& state, ReportKind kind) {
    Store& s = sharedStore();
    const ReportAnswers a = answers(s);
    QImage page(794, 1123, QImage::Format_ARGB32_Premultiplied); // A4 at 96 dots an inch
    // 3780 dots a metre is 96 dots an inch (96 / 0.0254 ≈ 3779.5), which matches the 794 × 1123 A4
    // page.
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    int elements = 0;
    for (auto _ : state) {
        // A new document each iteration, so composing is timed along with drawing. The painter
        // ends with the iteration, before the next fill.
        PrnMachine doc;
        composeReport(kind, doc, s, a);
        page.fill(Qt::white);
        QPainter painter(&page);
        renderPage(doc, 1, painter);
        // Read from the last iteration; every iteration composes the same report.
        elements = doc.ElementCount();
    }
    state.counters["elements"] = elements;
}

void writePdf(benchmark::State& state, ReportKind kind) {
    Store& s = sharedStore();
    PrnMachine doc;
    // Composed once, outside the loop, so only documentPdf is timed.
    composeReport(kind, doc, s, answers(s));
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = documentPdf(doc).size();
    state.counters["pages"] = doc.GetNumPages();
    state.counters["bytes"] = double(bytes);
}

} // namespace

static void BM_LapTimesComposeAndPreview(benchmark::State& state) {
    composeAndPreview(state, ReportKind::LapTimes);
}
static void BM_SplitTimesComposeAndPreview(benchmark::State& state) {
    composeAndPreview(state, ReportKind::SplitTimes);
}
static void BM_LapSpeedComposeAndPreview(benchmark::State& state) {
    composeAndPreview(state, ReportKind::LapSpeed);
}
static void BM_LapTimesPdf(benchmark::State& state) {
    writePdf(state, ReportKind::LapTimes);
}
static void BM_SplitTimesPdf(benchmark::State& state) {
    writePdf(state, ReportKind::SplitTimes);
}
static void BM_LapSpeedPdf(benchmark::State& state) {
    writePdf(state, ReportKind::LapSpeed);
}
BENCHMARK(BM_LapTimesComposeAndPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitTimesComposeAndPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LapSpeedComposeAndPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LapTimesPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitTimesPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LapSpeedPdf)->Unit(benchmark::kMillisecond);
