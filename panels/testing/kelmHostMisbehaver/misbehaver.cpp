// A component that misbehaves as KELM_MISBEHAVE says, to show that validate and run catch it:
//   exit-at-load      ends the process as the shared object is loaded
//   exit-in-export    ends it in the export, while the object is made
//   exit-in-callback  ends it on its first control event
//   loop              loops for ever on its first control event
//   hog               takes memory without end on its first control event (up to 1 GiB, then waits)
// Anything else: a quiet component that shows the layout "layouts/default.kelm_ui" of its folder.
#include "kelm_export.h"
#include "kelm_script_helper.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

bool misbehaves(const char* how) {
    const char* wanted = std::getenv("KELM_MISBEHAVE");
    return wanted && std::strcmp(wanted, how) == 0;
}

struct EndAtLoad {
    EndAtLoad() {
        if (misbehaves("exit-at-load")) std::exit(0);
    }
} endAtLoad;

void loopForEver() {
    for (volatile unsigned long turns = 0;; turns = turns + 1) {
    }
}

void takeMemory() {
    constexpr size_t chunk = 16 << 20;
    std::vector<std::unique_ptr<char[]>> held;
    for (size_t total = 0; total < (size_t{1} << 30); total += chunk) {
        held.emplace_back(new char[chunk]);
        std::memset(held.back().get(), 1, chunk);  // touched, so it is really held
    }
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

class hostMisbehaver : public kelm_script_helper {
public:
    hostMisbehaver(kelm_client_callback* host, const char* path) : kelm_script_helper(host, path) {
        if (misbehaves("exit-in-export")) std::exit(0);
        panelShow("1", "layouts/default.kelm_ui");
    }

    void buttonCallback(buttonNotify*) override {
        if (misbehaves("exit-in-callback")) std::exit(0);
        if (misbehaves("loop")) loopForEver();
        if (misbehaves("hog")) takeMemory();
    }
    void revertiveCallback(revertiveNotify*) override {}
    kelm_string parentCallback(parentNotify*) override { return kelm_string(); }
    void timerCallback(int) override {}
};

}  // namespace

KELM_CLIENT_SCRIPT(hostMisbehaver)
