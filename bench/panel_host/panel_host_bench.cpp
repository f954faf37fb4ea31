#include "panel_host/host.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using panel_host::Component;
using panel_host::Host;
using panel_host::Site;
using panel_host::SiteBuilder;

SiteBuilder probeSite() {
    SiteBuilder builder;
    builder.router(5, 16, 64).instance("rtr", 5).panelsRoot(KELM_SOURCE_DIR "/sites/sample/panels");
    for (int slot = 1; slot <= 4096; ++slot) builder.info(28, slot, "slot text " + std::to_string(slot));
    return builder;
}

// One component registered for 4096 slots asks for them all; the host answers with 4096
// revertives, each recorded in the transcript as a test would see it.
void BM_PollOf4096SlotsToOneComponent(benchmark::State& state) {
    Host host(probeSite().build());
    Component& probe = host.create(KELM_HOST_PROBE_PATH, "components/hostProbe", "probe");
    host.transcript().setRecordRevertives(state.range(0) != 0);
    for (auto _ : state) {
        probe.parent("slots=28,4096");  // IR 28 1 4096, IP 28 1 4096: delivered before parent() returns
        state.PauseTiming();
        host.transcript().clear();
        state.ResumeTiming();
    }
    if (probe.parent("return=slotRevertives") != "slotRevertives=" + std::to_string(4096 * state.iterations()))
        state.SkipWithError("not every revertive arrived");
}
BENCHMARK(BM_PollOf4096SlotsToOneComponent)->Arg(1)->Arg(0)->ArgName("recorded")->Unit(benchmark::kMillisecond);

// A screen of 60 child components, each given its fixed parameters from the layout (and
// each showing its own layout with a stub child, registering and polling 16 destinations),
// then destroyed.
void BM_ScreenOf60ChildComponents(benchmark::State& state) {
    std::string layout;
    for (int i = 1; i <= 60; ++i)
        layout += "component KEY_" + std::to_string(i) + " kelmHostProbe folder=components/hostProbe\n"
                  "  instance=rtr\n  dest=" + std::to_string(i) + "\n  source=1\n";
    Site site = probeSite().layout("screens/bench.kelm_ui", layout).build();
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<Host>(site);
        state.ResumeTiming();
        Component& screen = host->showRootPanel("screens/bench.kelm_ui", "screen");
        for (int i = 1; i <= 60; ++i) screen.child("KEY_" + std::to_string(i)).parent("dest=" + std::to_string(i + 1));
        host->destroy(screen);
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenOf60ChildComponents)->Unit(benchmark::kMillisecond);

// A scenario's create steps: n root components made one after another under names of their own,
// then each found by its name, as every later step finds it. The time per component must not
// grow with n (stubs, so that the host's own bookkeeping is what is timed).
void BM_CreateAndFindNamedComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("c" + std::to_string(i));
    const Site site = SiteBuilder().build();
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<Host>(site);
        host->useStub("probe");
        state.ResumeTiming();
        for (const std::string& name : names) host->create("probe", "components/probe", name);
        for (const std::string& name : names) benchmark::DoNotOptimize(host->find(name));
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_CreateAndFindNamedComponents)->RangeMultiplier(4)->Range(1024, 65536)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
