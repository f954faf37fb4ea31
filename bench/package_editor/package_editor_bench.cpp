// The cost of selecting a level on the package editor page when the level's router has 4096
// ports: the page asks the host for every port's name and adds it to the port list, one request
// each, inside the row's event. Target: under 20 ms a selection.
#include "panel_host/group_selector.h"
#include "panel_host/host.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace panel_host;

const int packages = 60;
const int levelRouter = 21;
const int ports = 4096;

Site pageSite() {
    return SiteBuilder()
        .instance("pkgs", packages)
        .instance("Q7_Rtr_Combiner", 20)
        .instance("Q7_Rtr_SDHD1", levelRouter)
        .router(20, 12, 12)
        .router(levelRouter, ports, ports, "CAM ")
        .build();
}

void BM_SelectLevelOn4096Ports(benchmark::State& state) {
    const Site site = pageSite();
    Host host(site);
    host.transcript().setRecordRevertives(false);
    host.registerStub("Device_Groups", groupSelectorStandIn());
    Component& page = host.create(KELM_PAGE_PLUGIN, "components/mcrPackage/hubBundleMatrix");
    page.parent("Pac=0");
    page.parent("instance=pkgs");
    page.parent("slot=3");
    host.advance(600);
    Component& row = page.child("SDHD1");

    for (auto _ : state) {
        row.click("1", "Edit");
        host.runUntilIdle();
        // The record of one selection stays; the records of earlier ones would only make the
        // simulator's own transcript grow.
        state.PauseTiming();
        host.transcript().clear();
        state.ResumeTiming();
    }

    const Control* list = page.control("1", "RTR_LIST");
    if (!list || list->items.size() != static_cast<size_t>(ports) || list->items.back() != "CAM 4096") {
        state.SkipWithError("the port list does not hold the router's 4096 names");
    }
}
BENCHMARK(BM_SelectLevelOn4096Ports)->Unit(benchmark::kMillisecond);

}  // namespace
