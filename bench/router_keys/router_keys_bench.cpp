// The cost of a full page of master-control destination keys: the grid and its 32 keys (each
// with its status lamp and two stand-in children) created, given their router and two pages,
// and every destination of the page shown retallied by a router revertive.
#include "panel_host/host.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace panel_host;

const int router = 5;
const int keys = 32;

std::string pageMap(int first) {
    std::string map;
    for (int i = 0; i < keys; ++i) {
        map += (i ? "," : "") + std::to_string(first + i);
    }
    return map;
}

Site keySite() {
    return SiteBuilder()
        .router(router, 2 * keys, 2 * keys)
        .instance("rtr", router)
        .name(router, 6, 1000, pageMap(1))
        .name(router, 6, 1001, pageMap(keys + 1))
        .build();
}

void BM_KeyGrid32CreatedPagedAndRetallied(benchmark::State& state) {
    const Site site = keySite();
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<Host>(site);
        host->transcript().setRecordRevertives(false);
        state.ResumeTiming();

        Component& grid = host->create(KELM_GRID_PLUGIN, "components/mcrRouter/hubXptKeyMatrix");
        grid.parent("layout=hubXptKeyMatrix32");
        grid.parent("instance=rtr");
        grid.parent("pageindex=0");
        host->advance(200);
        grid.parent("pageindex=1");
        host->advance(10);
        for (int dest = keys + 1; dest <= 2 * keys; ++dest) {
            host->setCrosspoint(router, dest, dest - keys);
        }
        host->runUntilIdle();

        state.PauseTiming();
        if (grid.child("32").property("1", "tally", "text") != " SRC 32 ") {
            state.SkipWithError("the last key did not show its new tally");
        }
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeyGrid32CreatedPagedAndRetallied)->Unit(benchmark::kMillisecond);

// Only the revertives: the page is shown once, then every destination of it is retallied.
void BM_KeyGrid32RetallyPage(benchmark::State& state) {
    Host host(keySite());
    host.transcript().setRecordRevertives(false);
    Component& grid = host.create(KELM_GRID_PLUGIN, "components/mcrRouter/hubXptKeyMatrix");
    grid.parent("layout=hubXptKeyMatrix32");
    grid.parent("instance=rtr");
    grid.parent("pageindex=0");
    host.advance(200);
    int source = 1;
    for (auto _ : state) {
        source = source % (2 * keys) + 1;
        for (int dest = 1; dest <= keys; ++dest) {
            host.setCrosspoint(router, dest, source);
        }
        host.runUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_KeyGrid32RetallyPage)->Unit(benchmark::kMicrosecond);

}  // namespace
