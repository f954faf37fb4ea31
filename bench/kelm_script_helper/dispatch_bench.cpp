// The cost of one host callback into a component, through a plug-in loaded with dlopen.
#include "kelm_client_callback.h"
#include "kelm_records.h"
#include "kelm_script_helper.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A host that accepts every command and answers nothing.
class SilentHost final : public kelm_callback_object<SilentHost> {
public:
    intptr_t callback(void*, int) override { return 0; }
};

// Owns the loaded library, one component made from it and the host that component calls. Each
// benchmark builds its own before the timed loop, so loading is not measured.
class LoadedComponent {
public:
    LoadedComponent() {
        // RTLD_NOW resolves the plug-in's functions here, so no timed call pays for lazy binding.
        library_ = dlopen(KELM_BENCH_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!library_) {
            std::fprintf(stderr, "cannot load %s: %s\n", KELM_BENCH_PLUGIN_PATH, dlerror());
            std::abort();
        }
        auto load = reinterpret_cast<kelm_load_client_script_fn>(dlsym(library_, "load_kelm_client_script"));
        // A missing entry point and a refused component both leave null and end the run at the
        // check below.
        component_ = load ? load(&host_, "") : nullptr;
        if (!component_) std::abort();
        // The destination the revertives and the parent command below talk about.
        component_->callback(const_cast<char*>("index=12"), kelmParent);
    }
    ~LoadedComponent() {
        // The component's code lives in the library, so it must go before dlclose. The host is a
        // member and outlives this body, so it can still be called during destroy.
        component_->destroy(kelmDestroyAndFree);
        dlclose(library_);
    }
    kelm_client_callback& operator*() { return *component_; }

private:
    SilentHost host_;
    void* library_ = nullptr;
    kelm_client_callback* component_ = nullptr;
};

void BM_Revertive(benchmark::State& state) {
    LoadedComponent component;
    kelm_revertive_record record{};
    record.device = 5;
    // Equal to the index set in the constructor, so the handler goes on to store the value 34.
    // Another index would time only the failed comparison.
    record.index = 12;
    record.value = 34;
    record.kind = kelmKindRouter;
    for (auto _ : state) benchmark::DoNotOptimize((*component).callback(&record, kelmRevertive));
}
BENCHMARK(BM_Revertive);

void BM_ControlEvent(benchmark::State& state) {
    LoadedComponent component;
    // Parsed once, outside the loop, and it must outlive the record that points to it. The value
    // starts with 'p', so the handler counts a press on every pass.
    commandRecord event("button=pressed");
    kelm_control_record record{0, 0, "1", "take", &event};
    for (auto _ : state) benchmark::DoNotOptimize((*component).callback(&record, kelmControl));
}
BENCHMARK(BM_ControlEvent);

// Parse, handler, answer buffer, and the host handing the buffer back.
void BM_ParentCommandWithAnswer(benchmark::State& state) {
    LoadedComponent component;
    // A writable array, since the callback takes a non-const pointer. With the index set to 12,
    // the component's answer is "index=12".
    char command[] = "return=index";
    for (auto _ : state) {
        const intptr_t answer = (*component).callback(command, kelmParent);
        benchmark::DoNotOptimize(answer);
        (*component).callback(reinterpret_cast<void*>(answer), kelmRelease);
    }
}
BENCHMARK(BM_ParentCommandWithAnswer);

void BM_Timer(benchmark::State& state) {
    LoadedComponent component;
    // The timer's id travels in the pointer argument itself, which is no address to read from.
    for (auto _ : state) benchmark::DoNotOptimize((*component).callback(reinterpret_cast<void*>(intptr_t{1}), kelmTimer));
}
BENCHMARK(BM_Timer);

void BM_DatabaseChange(benchmark::State& state) {
    LoadedComponent component;
    kelm_revertive_record record{};
    record.device = 5;
    record.database = 1;
    record.index = 12;
    record.kind = kelmKindDatabase;
    std::strcpy(record.text, "CAM 12");
    for (auto _ : state) benchmark::DoNotOptimize((*component).callback(&record, kelmDatabase));
}
BENCHMARK(BM_DatabaseChange);

void BM_ParseParentCommand(benchmark::State& state) {
    const char* text = "subcomponent.1.tally.text=CAM 12";
    for (auto _ : state) {
        // Built and destroyed on every pass, so the time covers both, with no plug-in involved.
        const commandRecord record(text);
        benchmark::DoNotOptimize(record.partCount);
    }
}
BENCHMARK(BM_ParseParentCommand);

}  // namespace
