// A burst of 4096 slot revertives applied to a full-size model (12 networks of 8 platforms with
// Main and Reserve chains: switches 1 to 192) while a network with every platform selected is
// shown; after each switch revertive the button plan is recomputed. Target: under 5 ms a burst.
#include "tarnmoor_core.h"

#include <wx/init.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Builds the whole configuration as text in memory, so the benchmark needs no site files. The
// workstation entry is number 7, the same number the session below is created with, and its
// sources 17 and 18 are among the 40 listed first.
wxString fullModel()
{
    wxString xml = "<radiopel><sources>";
    for (int source = 1; source <= 40; ++source) {
        xml += wxString::Format("<source number=\"%d\" name=\"Source %d\"/>", source, source);
    }
    xml += "</sources><workstations><workstation number=\"7\"><sourceplatform type=\"FM\">"
           "<source chain=\"Main\" number=\"17\"/><source chain=\"Reserve\" number=\"18\"/></sourceplatform>"
           "</workstation></workstations><networks>";
    // Runs on across networks and is never reset, so no switch number repeats: network 1 takes 1
    // to 16, network 2 starts at 17, and the last Reserve chain gets 12 * 8 * 2 = 192. Main chains
    // are odd, Reserve chains even.
    int number = 1;
    for (int network = 1; network <= 12; ++network) {
        xml += wxString::Format("<network id=\"%d\" name=\"Network %d\">", network, network);
        for (int position = 1; position <= 8; ++position) {
            xml += wxString::Format("<platform position=\"%d\" name=\"P%d\" type=\"FM\">", position, position);
            xml += wxString::Format("<switch chain=\"Main\" number=\"%d\"/>", number++);
            xml += wxString::Format("<switch chain=\"Reserve\" number=\"%d\"/>", number++);
            xml += "</platform>";
        }
        // The benchmark selects this group by its name, "All", so the two texts must stay the
        // same.
        xml += "<group kind=\"Studio\" name=\"All\" positions=\"1,2,3,4,5,6,7,8\"/></network>";
    }
    xml += "</networks></radiopel>";
    return xml;
}

struct Revertive {
    int slot;
    wxString text;
};

// Field texts cycle through every kind of value a switch slot carries.
std::vector<Revertive> burst()
{
    const char* comparisons[] = {"OKAY", "CHECKING", "ALARM", ""};
    std::vector<Revertive> revertives;
    for (int i = 0; i < 4096; ++i) {
        // A slot is ten times the switch number plus a field digit: slot 10 is switch 1 field 0,
        // and slot 1929 is switch 192 field 9. At i = 1920 the slots start again from 10, so 4096
        // revertives make two full passes and 256 slots of a third. A different switch count in
        // the model needs a different 1920.
        const int slot = 10 + i % 1920;
        wxString text;
        switch (slot % 10) {
        case 0:
        case 1:
            // Gives 15 to 20, all of them sources the model defines: i = 0 gives 15, i = 10 gives
            // 19.
            text = wxString::Format("%d", 15 + i % 6);
            break;
        case 2:
            text = wxString::Format("%d:state", 1 + i % 5);
            break;
        case 3:
        case 4:
            text = i % 2 ? "7" : "9";
            break;
        case 5:
            // One in three of these slots carries 17, the others 0: i = 5 gives 0, i = 15 gives
            // 17.
            text = wxString::Format("%d", i % 3 ? 0 : 17);
            break;
        case 6:
            text = comparisons[i % 4];
            break;
        default:
            text = "0";
        }
        revertives.push_back({slot, text});
    }
    return revertives;
}

void RevertiveBurst(benchmark::State& state)
{
    wxInitializer wx;
    Configuration config;
    TxChainConfiguration txChain;
    config.LoadFromText(fullModel());
    txChain.LoadFromText("<txchain><network id=\"1\"><platform number=\"1\"/></network></txchain>");
    tarnmoor::StudioSession session(config, txChain, 28, 7, [] {});
    // Built before the timed loop, so that formatting the texts is not measured.
    const std::vector<Revertive> revertives = burst();
    session.ShowNetwork(config.GetNetwork(1), "/site");

    for (auto _ : state) {
        // Inside the timed loop, so each pass starts by selecting the group again and its cost
        // counts towards the burst.
        session.SelectGroup("All");
        for (const Revertive& r : revertives) {
            // One scope for each revertive: it ends with the loop body, before the next revertive
            // is handled.
            tarnmoor::ReloadGate::HandlerScope scope(session.Gate());
            const tarnmoor::RevertiveOutcome outcome = session.OnInfoRevertive(28, r.slot, r.text);
            // Uses the result, so that the compiler cannot drop the work that produces it.
            benchmark::DoNotOptimize(outcome.buttons.idle);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(revertives.size()));
}
BENCHMARK(RevertiveBurst)->Unit(benchmark::kMillisecond);

}  // namespace
