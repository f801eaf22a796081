// The gear inference over the largest log (32766 points at 10 fixes a second), loaded once,
// beside a plain pass that only reads the same three columns.

#include "benchsupport.h"
#include "commands/chargefichier.h"
#include "analysis/gearinference.h"
#include "platform/scripteduserinterface.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvane;

namespace {

// The largest log, loaded without its gearbox step, with a table that fits its speeds.
Store& loadedStore() {
    static std::unique_ptr<Store> store;
    if (store)
        return *store;
    store = std::make_unique<Store>();
    auto scene = std::make_unique<Scene>();
    ViewState view;
    ScriptedUserInterface ui;
    ui.defaultYesNo = Answer::No; // no file: the gearbox window, closed
    Context c{*store, view, *scene, ui};
    if (loadLog(c, bench::largeLogPath()).outcome != LoadOutcome::Loaded)
        std::abort();
    // The log runs at 45 rpm per km/h: 22.2 km/h at 1000 rpm fits; the others share bands.
    store->GearSpeed = {0, 12, 15, 18, 20, 22.2f, 26};
    return *store;
}

} // namespace

static void BM_DetectGears(benchmark::State& state) {
    Store& store = loadedStore();
    for (auto _ : state) {
        detectGears(store, true);
        benchmark::DoNotOptimize(store.PointGear.data());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = store.PointCount;
}

// The same points with the engine speed rewritten so that the top gear follows the speed (gears 3
// to 6) with a 1 s burst in another gear every 10 s: many runs, many look-aheads cut short.
static void BM_DetectGearsWithChanges(benchmark::State& state) {
    static std::unique_ptr<Store> store;
    if (!store) {
        const Store& loaded = loadedStore();
        store = std::make_unique<Store>();
        store->PointCount = loaded.PointCount;
        store->sizeLog1Tables(store->PointCount);
        store->PointTime = loaded.PointTime;
        store->PointSpeed = loaded.PointSpeed;
        store->PointChannel = loaded.PointChannel;
        store->GearSpeed = {0, 8, 12, 16, 20, 24, 28};
        for (int i = 1; i <= store->PointCount; ++i) {
            const double speedKmh = store->PointChannel[i][ObdSpeedKey];
            int gear = speedKmh < 100 ? 3 : speedKmh < 120 ? 4 : speedKmh < 140 ? 5 : 6;
            if (i % 100 < 10)
                gear = gear == 3 ? 4 : gear - 1;
            store->PointChannel[i][EngineSpeedKey] = speedKmh * 1000 / store->GearSpeed[gear];
        }
    }
    int changes = 0;
    for (auto _ : state) {
        detectGears(*store, true);
        benchmark::DoNotOptimize(store->PointGear.data());
        benchmark::ClobberMemory();
    }
    for (int i = 2; i <= store->PointCount; ++i)
        changes += store->PointGear[i] != store->PointGear[i - 1];
    state.counters["points"] = store->PointCount;
    state.counters["gearChanges"] = changes;
}

static void BM_ReadColumnsOnly(benchmark::State& state) {
    Store& store = loadedStore();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 1; i <= store.PointCount; ++i)
            sum += store.PointTime[i] + store.PointChannel[i][EngineSpeedKey] +
                   store.PointChannel[i][ObdSpeedKey];
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_DetectGears)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_DetectGearsWithChanges)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadColumnsOnly)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
