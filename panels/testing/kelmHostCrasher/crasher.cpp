// A component that dies on its first control event: validate must report it, not hide it.
#include "kelm_export.h"
#include "kelm_script_helper.h"

#include <csignal>

namespace {

class hostCrasher : public kelm_script_helper {
public:
    using kelm_script_helper::kelm_script_helper;
    void buttonCallback(buttonNotify*) override { std::raise(SIGSEGV); }
    void revertiveCallback(revertiveNotify*) override {}
    kelm_string parentCallback(parentNotify*) override { return kelm_string(); }
    void timerCallback(int) override {}
};

}  // namespace

KELM_CLIENT_SCRIPT(hostCrasher)
