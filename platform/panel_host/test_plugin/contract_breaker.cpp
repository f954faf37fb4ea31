// A component that polls what it never registered for once it is given an instance, as a
// component whose lookup failed might: validate must fail it, though nothing crashes.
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
        if (notify->command() == "instance") infoPoll(lookupDevice(notify->value()), 1, 4);
        return kelm_string();
    }
    void timerCallback(int) override {}
};

}  // namespace

KELM_CLIENT_SCRIPT(hostContractBreaker)
