// The whole program against a burst: the real window on the simulated control system (the sample
// site, studio 7, network "North" shown with every platform selected) takes in a burst of slot
// revertives posted at once, as a poll of every slot or a reload brings them. Timed from the
// first revertive to the event loop going quiet with the screen drawn; posting the burst is the
// control system's work and is not timed. Needs a display: run it under xvfb-run.
// Targets: 4096 revertives under 17 ms (one frame at 60 Hz); under 5 us a revertive at 40960.
#include "TarnmoorFrame.h"

#include "EventPump.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr unsigned kDevice = 28;
// Every switch of the sample site; North (shown) has 11 to 32, South 41 to 52.
constexpr int kSwitches[] = {11, 12, 21, 22, 31, 32, 41, 42, 51, 52};
constexpr int kSwitchCount = sizeof kSwitches / sizeof kSwitches[0];
constexpr int kFields = 7;

TarnmoorFrame* frame = nullptr;

// Field values cycle through what a switch carries (never status 0, which would end the
// selection); `round` shifts them so that every burst leaves a different screen.
wxString fieldText(int field, int k)
{
    static const int sources[] = {17, 27, 18, 28, 40};
    static const int nexts[] = {-2, 17, 27, 19};
    static const int statuses[] = {1, 3, 4, 5, 2};
    static const int offering[] = {0, 7, 9};
    static const int requesting[] = {0, 9, 7};
    static const char* comparisons[] = {"OKAY", "CHECKING", "ALARM", ""};
    switch (field) {
    case 0:
        return wxString::Format("%d", sources[k % 5]);
    case 1:
        return wxString::Format("%d", nexts[k % 4]);
    case 2:
        return wxString::Format("%d", statuses[k % 5]);
    case 3:
        return wxString::Format("%d", offering[k % 3]);
    case 4:
        return wxString::Format("%d", requesting[k % 3]);
    case 5:
        return k % 2 ? "17" : "0";
    default:
        return comparisons[k % 4];
    }
}

void postBurst(SimulatedControlSystem& control, int count, int round)
{
    for (int i = 0; i < count; ++i) {
        const int sw = kSwitches[i % kSwitchCount];
        const int field = (i / kSwitchCount) % kFields;
        control.InjectRevertive(kDevice, static_cast<unsigned>(10 * sw + field),
                                fieldText(field, i / (kSwitchCount * kFields) + round));
    }
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Until nothing is pending and every invalidated part of the window is drawn.
void settleDrawn()
{
    do {
        while (qvtest::PumpOnce()) {
        }
        frame->Update();
    } while (qvtest::PumpOnce());
}

void FrameRevertiveBurst(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    SimulatedControlSystem& control = GetClient()->Simulation();
    double seconds = 0;
    double cpuSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        postBurst(control, count, round++);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        settleDrawn();
        cpuSeconds += threadCpuSeconds() - cpuStart;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    const double revertives = static_cast<double>(state.iterations()) * count;
    state.SetItemsProcessed(state.iterations() * count);
    // Wall time includes the display server's drawing; the program's own CPU time is steadier on
    // a loaded machine.
    state.counters["us_per_revertive"] = seconds * 1e6 / revertives;
    state.counters["cpu_us_per_revertive"] = cpuSeconds * 1e6 / revertives;
}
BENCHMARK(FrameRevertiveBurst)->Arg(4096)->Arg(40960)->UseManualTime()->Unit(benchmark::kMillisecond);

bool startWindow()
{
    const wxString site = TARNMOOR_SAMPLE_SITE;
    wxSetEnv("VANTRY_WORKSTATION", "7");
    wxSetEnv("VANTRY_CONFIG_PATH", site + "/config");
    wxSetEnv("VANTRY_ROOT_PATH", site);
    wxSetEnv("VANTRY_KELM_VERSION", "4");
    wxSetEnv("VANTRY_SEED_FILE", site + "/vantry/seed.txt");
    wxSetEnv("VANTRY_MANUAL_CLOCK", "1");
    wxSetEnv("QVRADIOPEL_PUBLISHED", site + "/config");
    wxUnsetEnv("QVRADIOPEL_LOCAL");
    VantryClient* client = GetClient();
    if (!client || !(client->Connect(true, nullptr, 0, false) & VantryClient::CONNECTED_AS_CLIENT))
        return false;
    frame = new TarnmoorFrame(nullptr, kDevice, false, -1);
    frame->Show();
    frame->Raise();
    settleDrawn();
    // Every platform of the shown network selected: the buttons follow the burst.
    for (unsigned item = 0; item < frame->groupList->GetCount(); ++item)
        if (frame->groupList->GetItemLabel(item) == "ALL")
            frame->groupList->SelectItem(item);
    settleDrawn();
    return frame->Session().Shown() != nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    setenv("NO_AT_BRIDGE", "1", 0);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "tarnmoor_frame_bench: no display (run it under xvfb-run)\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        if (startWindow()) {
            benchmark::RunSpecifiedBenchmarks();
        } else {
            std::fprintf(stderr, "tarnmoor_frame_bench: the window did not start on the sample site\n");
            result = 1;
        }
        if (frame)
            frame->CloseOnRequest();
        while (qvtest::PumpOnce()) {
        }
    }
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
