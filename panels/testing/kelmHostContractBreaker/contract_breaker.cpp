// A component that keeps the host's reply to an instance lookup instead of handing it back, once
// it is given an instance the host knows: validate must fail it, though nothing crashes.
#include "kelm_export.h"
#include "kelm_script_helper.h"

namespace {

class hostContractBreaker : public kelm_script_helper {
public:
    using kelm_script_helper::kelm_script_helper;
    void buttonCallback(buttonNotify*) override {}
    void revertiveCallback(revertiveNotify*) override {}
    kelm_string parentCallback(parentNotify* notify) override {
        if (notify->command() == "_commands") return "instance=[value]";
        if (notify->command() == "instance") sendCommand("SD '" + notify->value() + "'");
        return kelm_string();
    }
    void timerCallback(int) override {}
};

}  // namespace

KELM_CLIENT_SCRIPT(hostContractBreaker)
