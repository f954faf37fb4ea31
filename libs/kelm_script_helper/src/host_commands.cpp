// The senders of the host command protocol: one line of text per command, passed to the host
// as callback(text, 0). Text arguments go in single quotes as given, less any quote of their own.
#include "kelm_script_helper.h"

#include "command_text.h"
#include "kelm_win32.h"

kelm_string kelm_command_text::quotedArgument(const kelm_string& text) {
    if (text.find('\'') < 0) return "'" + text + "'";
    // The protocol has no escape: a quote inside the argument would end it early and turn the
    // rest of an outside text (an operator's label, a name from a database) into arguments of
    // the command. Such a text goes out without its quotes.
    kelm_string cleaned(text);
    cleaned.replace("'", "");
    kelm_script_helper::debug("kelm_script_helper: quotes dropped from a command argument: \"%1\"\n", text);
    return "'" + cleaned + "'";
}

namespace {

kelm_string quoted(const kelm_string& text) { return kelm_command_text::quotedArgument(text); }

kelm_string numbers(int a, int b, int c) { return kelm_string(a) + " " + kelm_string(b) + " " + kelm_string(c); }

kelm_string flag(bool value) { return kelm_string(value ? "1" : "0"); }

// The host's object comes from a program built elsewhere: it has the interface's table but none
// of our type information, so the sanitizers' type check must not look for it.
__attribute__((no_sanitize("vptr"))) intptr_t callHost(kelm_client_callback* host, const char* data, int type) {
    return host->callback(const_cast<char*>(data), type);
}

}  // namespace

intptr_t kelm_script_helper::sendCommand(const kelm_string& text) {
    if (!host) return 0;
    return callHost(host, text.c_str(), kelmCommand);
}

bool kelm_script_helper::sendForText(const kelm_string& text, kelm_string& reply) {
    if (!host) return false;
    const intptr_t result = callHost(host, text.c_str(), kelmCommand);
    const char* replyText = reinterpret_cast<const char*>(result);
    if (replyText) reply = kelm_string(replyText);
    // The buffer is the host's: give it back at once, also a null one.
    callHost(host, replyText, kelmRelease);
    return replyText != nullptr;
}

// ---- Controls --------------------------------------------------------------------------------

void kelm_script_helper::controlDisable(const kelm_string& panel, const kelm_string& control) {
    sendCommand("CD " + quoted(panel) + " " + quoted(control));
}

void kelm_script_helper::controlEnable(const kelm_string& panel, const kelm_string& control) {
    sendCommand("CE " + quoted(panel) + " " + quoted(control));
}

void kelm_script_helper::controlHide(const kelm_string& panel, const kelm_string& control) {
    sendCommand("CH " + quoted(panel) + " " + quoted(control));
}

void kelm_script_helper::controlShow(const kelm_string& panel, const kelm_string& control) {
    sendCommand("CS " + quoted(panel) + " " + quoted(control));
}

void kelm_script_helper::textPut(const kelm_string& param, const kelm_string& value, const kelm_string& panel,
                                 const kelm_string& control) {
    if (!host) return;
    sendCommand("TP " + quoted(param + "=" + value) + " " + quoted(panel) + " " + quoted(control));
}

void kelm_script_helper::textPut(const kelm_string& text, const kelm_string& panel, const kelm_string& control) {
    if (!host) return;
    sendCommand("TP " + quoted(text) + " " + quoted(panel) + " " + quoted(control));
}

void kelm_script_helper::textGet(const kelm_string& param, const kelm_string& panel, const kelm_string& control,
                                 kelm_string& out) {
    kelm_string reply;
    if (!sendForText("TG " + quoted(panel) + " " + quoted(control) + " " + quoted(param), reply)) {
        out = kelm_string();
        return;
    }
    if (param == "all") {
        out = reply;
        return;
    }
    kelm_string name;
    kelm_string value;
    reply.split('=', name, value);
    if (name == param) {
        out = value;
        return;
    }
    out = kelm_string();
    debug("textGet: value returned \"%1\" was not the value requested \"%2\" (value returned was \"%3\" from "
          "control \"%4\", on panel \"%5\")",
          name, param, reply, control, panel);
}

void kelm_script_helper::hostNotify(const kelm_string& text) {
    if (!host) return;
    sendCommand("HN " + quoted(text));
}

// ---- Panels ----------------------------------------------------------------------------------

namespace {

// panelInit and panelShow: the component's folder goes in front only when it is not empty.
kelm_string panelFileCommand(const char* word, const kelm_string& id, const kelm_string& path,
                             const kelm_string& file, const kelm_string& extra) {
    kelm_string text = kelm_string(word) + " " + quoted(id) + " " + quoted(path.isEmpty() ? file : path + "/" + file);
    if (!extra.isEmpty()) text += " " + quoted(extra);
    return text;
}

}  // namespace

bool kelm_script_helper::panelInit(const kelm_string& id, const kelm_string& file, const kelm_string& extra) {
    if (!host) return true;
    return sendCommand(panelFileCommand("PI", id, path, file, extra)) != 0;
}

bool kelm_script_helper::panelShow(const kelm_string& id, const kelm_string& file, const kelm_string& extra) {
    if (!host) return true;
    return sendCommand(panelFileCommand("PS", id, path, file, extra)) != 0;
}

bool kelm_script_helper::panelRemove(const kelm_string& id) {
    if (!host) return true;
    return sendCommand("PR " + quoted(id)) != 0;
}

bool kelm_script_helper::panelDestroy(const kelm_string& id) {
    if (!host) return true;
    return sendCommand("PD " + quoted(id)) != 0;
}

bool kelm_script_helper::panelPopup(const kelm_string& id, const kelm_string& file, int x, int y) {
    if (!host) return true;
    // Unlike PI and PS, the folder and '/' always go in front here.
    const kelm_string fileArgument = file.isEmpty() ? kelm_string() : path + "/" + file;
    return sendCommand("PP " + quoted(id) + " " + quoted(fileArgument) + " " + kelm_string(x) + " " + kelm_string(y)) != 0;
}

void kelm_script_helper::setSize(int width, int height) {
    sendCommand("ES " + kelm_string(width) + " " + kelm_string(height));
}

void kelm_script_helper::setSize(const kelm_string& text) {
    if (!host) return;
    sendCommand("ES " + text);
}

// ---- Timers ----------------------------------------------------------------------------------

void kelm_script_helper::timerStart(int id, int ms) {
    if (ms == 0) {
        timerStop(id);
        return;
    }
    sendCommand("ET " + kelm_string(id) + " " + kelm_string(ms));
}

void kelm_script_helper::timerStop(int id) { sendCommand("ET " + kelm_string(id)); }

// ---- Devices ---------------------------------------------------------------------------------

void kelm_script_helper::routerRegister(int device, int first, int last, bool add) {
    if (!host) return;
    sendCommand("RR " + numbers(device, first, last) + (add ? " 'ADD'" : ""));
}

void kelm_script_helper::routerPoll(int device, int first, int last) {
    if (!host) return;
    sendCommand("RP " + numbers(device, first, last));
}

void kelm_script_helper::routerUnregister(int device) { sendCommand("RU " + kelm_string(device)); }

void kelm_script_helper::routerCrosspoint(int device, int source, int dest, const kelm_string& mask, bool flagValue) {
    if (!host) return;
    sendCommand("RC " + numbers(device, source, dest) + " " + quoted("," + mask) + " " + flag(flagValue));
}

void kelm_script_helper::routerName(int device, int database, int index, kelm_string& out) {
    sendForText("RN " + numbers(device, database, index), out);
}

int kelm_script_helper::routerIndex(int device, int database, const kelm_string& name) {
    if (!host) return 0;
    // An integer reply, not a buffer: nothing to give back.
    return static_cast<int>(sendCommand("RI " + kelm_string(device) + " " + kelm_string(database) + " " + quoted(name)));
}

void kelm_script_helper::infoRegister(int device, int first, int last, bool add) {
    if (!host) return;
    sendCommand("IR " + numbers(device, first, last) + (add ? " 'ADD'" : ""));
}

void kelm_script_helper::infoPoll(int device, int first, int last) {
    if (!host) return;
    sendCommand("IP " + numbers(device, first, last));
}

void kelm_script_helper::infoUnregister(int device) { sendCommand("IU " + kelm_string(device)); }

void kelm_script_helper::infoWrite(int device, const kelm_string& text, int index, bool flagValue) {
    if (text.length() > kelm_revertive_record::textCapacity) kelm_win32::debugOutput("The IW string is too long (max 256 chars)\n");
    if (!host) return;
    sendCommand("IW " + kelm_string(device) + " " + quoted(text) + " " + kelm_string(index) + " " + flag(flagValue));
}

void kelm_script_helper::gpiRegister(int device, int first, int last, bool add) {
    if (!host) return;
    sendCommand("GR " + numbers(device, first, last) + (add ? " 'ADD'" : ""));
}

void kelm_script_helper::gpiPoll(int device, int first, int last) {
    if (!host) return;
    sendCommand("GP " + numbers(device, first, last));
}

void kelm_script_helper::gpiUnregister(int device) { sendCommand("GU " + kelm_string(device)); }

void kelm_script_helper::gpiSet(int device, bool state, int index, bool flagValue) {
    if (!host) return;
    // The index goes before the state, in another order than the arguments.
    sendCommand("GS " + kelm_string(device) + " " + kelm_string(index) + " " + flag(state) + " " + flag(flagValue));
}

// ---- Navigation and closing ------------------------------------------------------------------

void kelm_script_helper::navigate(const kelm_string& target) {
    if (!host) return;
    sendCommand("NA " + quoted(target));
}

bool kelm_script_helper::navigateAvailable(const kelm_string& target) {
    if (!host) return false;
    return sendCommand("NIA " + quoted(target)) != 0;
}

void kelm_script_helper::notifyClosing() { sendCommand("AS"); }
