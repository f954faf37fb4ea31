// The smallest sensible component: it keeps a destination index that its parent sets and reads
// back, and remembers the last revertive, press, tick and name change. The dispatch benchmark
// loads it as the host would.
#include "kelm_export.h"
#include "kelm_script_helper.h"

class benchComponent : public kelm_script_helper {
public:
    benchComponent(kelm_client_callback* host, const char* path) : kelm_script_helper(host, path) {}

    void buttonCallback(buttonNotify* notify) override {
        if (notify->record->event && notify->record->event->value[0] == 'p') ++presses_;
    }

    void revertiveCallback(revertiveNotify* notify) override {
        if (notify->record->index == index_) source_ = notify->record->value;
    }

    kelm_string parentCallback(parentNotify* notify) override {
        const kelm_string command = notify->command();
        if (command == "index") {
            index_ = notify->value().toInt();
            return kelm_string();
        }
        if (command == "return") {
            const kelm_string value = notify->value();
            if (value == "all" || value == "index") return "index=" + kelm_string(index_);
            return kelm_string();
        }
        if (command == "_commands") return "index=[value]";
        return kelm_string();
    }

    void timerCallback(int id) override { lastTimer_ = id; }

    void databaseCallback(revertiveNotify* notify) override { lastDatabase_ = notify->record->database; }

private:
    int index_ = 0;
    int source_ = -1;
    int presses_ = 0;
    int lastTimer_ = 0;
    int lastDatabase_ = -1;
};

KELM_CLIENT_SCRIPT(benchComponent)
