// kelmHostProbe: the simulator's own test component. It uses a little of every part of the
// host contract -- layouts, a stub child, timers, router registration, polls and crosspoints,
// list and keyboard controls, lookups and notifications -- so the simulator can be tested and
// demonstrated before the product's plug-ins exist.
#include "kelm_export.h"
#include "kelm_script_helper.h"

namespace {

// Parameters from the parent fill the fields, and a press of TAKE sends them as one crosspoint;
// router revertives are then matched against the same device_ and dest_ to fill TALLY. An instance
// and a dest must therefore have come in before TAKE can route.
class hostProbe : public kelm_script_helper {
public:
    hostProbe(kelm_client_callback* host, const char* path) : kelm_script_helper(host, path) {
        panelShow("1", "layouts/default.kelm_ui");
        timerStart(1, 100);
    }

    void buttonCallback(buttonNotify* notify) override {
        const kelm_string control = notify->id();
        if (control == "TAKE" && notify->value() == "pressed") {
            // With no device or destination set, nothing is routed, yet the parent is still told:
            // the notification then reads "take=0" if dest_ is 0. Source 0 is passed on as it is.
            if (device_ > 0 && dest_ > 0) routerCrosspoint(device_, source_, dest_, mask_, false);
            hostNotify(kelm_string("take=") + kelm_string(dest_));
        } else if (control == "LIST" && notify->command() == "selection") {
            textPut("text", notify->value(), "1", "TALLY");
            hostNotify(kelm_string("picked=") + notify->value());
        } else if (control == "KBD" && notify->command() == "button") {
            kelm_string typed;
            textGet("text", "1", "KBD", typed);
            textPut("add", typed, "1", "LIST");
        } else if (notify->command() != "button") {
            // A child's notification climbs one level, named after the child's control.
            kelm_string name = notify->command();
            const kelm_command_record* event = notify->event();
            // For command "a" with the parts "b" and "c" from control CHILD, the parent gets
            // "CHILD.a.b.c=" and the value. With no event record the name is the command alone.
            for (uint32_t i = 0; event && i < event->partCount; ++i) name += "." + notify->sub(static_cast<int>(i));
            hostNotify(control + "." + name + "=" + notify->value());
        }
    }

    void revertiveCallback(revertiveNotify* notify) override {
        // Destinations 1 to 16 are all registered, so revertives for the others arrive too; the
        // test on dest_ keeps them off TALLY. Info revertives are only counted, for
        // "return=slotRevertives" to read.
        if (notify->kind() == kelmKindRouter && notify->device() == device_ && notify->index() == dest_)
            textPut("text", notify->text(), "1", "TALLY");
        else if (notify->kind() == kelmKindInfo)
            ++slotRevertives_;
    }

    kelm_string parentCallback(parentNotify* notify) override {
        const kelm_string command = notify->command();
        const kelm_string value = notify->value();
        if (command == "instance") {
            instance_ = value;
            lookupInstance(value, &device_, nullptr);
            routerRegister(device_, 1, 16);
            routerPoll(device_, 1, 16);
        } else if (command == "dest") {
            dest_ = value.toInt();
        } else if (command == "source") {
            source_ = value.toInt();
        } else if (command == "mask") {
            mask_ = value;
        } else if (command == "slots") {  // slots=<device>,<count>: watch an infodriver
            kelm_string device, count;
            // The value "150,8" watches slots 1 to 8 of device 150.
            value.split(',', device, count);
            infoRegister(device.toInt(), 1, count.toInt());
            infoPoll(device.toInt(), 1, count.toInt());
        } else if (command == "peek") {  // peek=<device>,<slot>: poll a slot without registering for it
            kelm_string device, slot;
            value.split(',', device, slot);
            infoPoll(device.toInt(), slot.toInt(), slot.toInt());
        } else if (command == "layout") {
            // Both layouts use panel id "1", so the old one is taken down before the new one is
            // shown under it.
            panelDestroy("1");
            panelShow("1", kelm_string("layouts/") + value + ".kelm_ui");
        } else if (command == "child") {  // child.<param>=<value> goes to the child control
            // The part after the dot names the property: "child.title=News" puts "News" into title
            // of CHILD.
            textPut(notify->sub(0), value, "1", "CHILD");
        } else if (command == "ask") {   // ask=<param>: read a property of TALLY into the debug output
            kelm_string out;
            textGet(value, "1", "TALLY", out);
            debug("hostProbe: %1=%2\n", value, out);
        } else if (command == "popup") {
            panelPopup("2", "layouts/popup.kelm_ui", 10, 20);
        } else if (command == "return") {
            // The slot count is not part of "all" and has to be asked for by name. Another name
            // falls through to the empty string at the end.
            if (value == "all") return "instance=" + instance_ + "\ndest=" + kelm_string(dest_) +
                                       "\nsource=" + kelm_string(source_);
            if (value == "dest") return "dest=" + kelm_string(dest_);
            if (value == "slotRevertives") return "slotRevertives=" + kelm_string(slotRevertives_);
        } else if (command == "_events") {
            return "take=*\npicked=*";
        } else if (command == "_commands") {
            return "instance=[value]\ndest=[value]\nsource=[value]\nmask=[value]\nlayout=[value]";
        }
        return kelm_string();
    }

    void timerCallback(int id) override {
        // Stopping the timer in its own callback keeps the one started in the constructor to a
        // single run.
        timerStop(id);
        debug("hostProbe: timer %1\n", kelm_string(id));
    }

    void databaseCallback(revertiveNotify* notify) override {
        debug("hostProbe: name %1 %2 %3\n", kelm_string(notify->database()), kelm_string(notify->index()),
              notify->text());
    }

private:
    kelm_string instance_;
    kelm_string mask_;
    int device_ = 0;
    int dest_ = 0;
    int source_ = 0;
    int slotRevertives_ = 0;
};

}  // namespace

KELM_CLIENT_SCRIPT(hostProbe)
