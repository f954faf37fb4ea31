/*
 * Checks one plug-in by creating its component in a simulated host, driving it with queries,
 * timers and seeded random callbacks, and printing PASS or FAIL for each check. The checks form a
 * table of titles and bodies; a body that needs a host makes its own site and host, so no state
 * passes from one check to the next. Each body runs in a child process under limits, and a crash
 * or a hang there fails that check while the parent goes on. The first check is a gate: when the
 * plug-in does not load, the others are reported as not run.
 */
#include "validate.h"
#include "validate_drivers.h"

#include "panel_host/host.h"
#include "panel_host/site_builder.h"

#include "kelm_client_callback.h"
#include "kelm_records.h"
#include "os.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <iostream>
#include <random>
#include <utility>

namespace fs = std::filesystem;

namespace panel_host {

namespace {

// Takes the file name without folder, extension or a leading "lib": "x/libfoo.so" and "x/foo.so"
// both give "foo".
std::string pluginName(const std::string& sharedObject) {
    std::string name = fs::path(sharedObject).stem().string();
    if (name.rfind("lib", 0) == 0) name.erase(0, 3);
    return name;
}

// Gives a component a working host with almost nothing behind it: most instance lookups find no
// device, so the paths for missing devices run.
Site bareSite() { return SiteBuilder().router(1, 8, 8).instance("rtr", 1).build(); }

// The configured site of the check: every instance a component names resolves to one of eight devices
// that carry router names, crosspoints, plausible slot texts (a package level list, a queue, a
// title record, a flag) and GPIs, and the workstation has an ops area, a destination group and
// a monitoring position, so components get configured and their deeper code runs.
constexpr int firstPoolDevice = 11;
// With the first device at 11 the pool is devices 11 to 18. The storm draws its devices from the
// same two constants, so its changes land on devices this site has.
constexpr int poolDevices = 8;
constexpr int poolSize = 16;  // entries of every database, slots and GPIs of every pool device
const char* const instanceNames[] = {"rtr", "info", "gpi", "pkg", "cfq", "lock", "hwy", "title"};
// The storm picks from this list with a literal % 8, so that number must change with the count of
// entries here.
const char* const slotTexts[] = {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19",
                                 "3,5",
                                 "Title|Circuit|SRC 1|DST 1|1234|10:00|11:00|01/01/2024",
                                 "1",
                                 "0",
                                 "Main",
                                 "1|2",
                                 ""};

Site configuredSite() {
    SiteBuilder site;
    std::vector<int> pool;
    for (int device = firstPoolDevice; device < firstPoolDevice + poolDevices; ++device) {
        pool.push_back(device);
        site.router(device, poolSize, poolSize);
        // Databases 2 to 9 are sized and filled here; 0 and 1 stay as router() leaves them.
        for (int database = 2; database < 10; ++database) {
            site.databaseSize(device, database, poolSize);
            for (int i = 1; i <= poolSize; ++i) site.name(device, database, i, "NAME " + std::to_string(i));
        }
        // A key grid's page map (database 6) and group names (database 8, home group 10000 + ws).
        site.name(device, 6, 1001, "1,2,3,4,5,6,7,8").name(device, 6, 1101, "1,2,3,4,5,6,7,8");
        // The 10003 is 10000 plus the workstation number 3 set further down, so the two must
        // change together.
        site.name(device, 6, 1002, "!!!").name(device, 8, 10003, "GROUP 1");
        for (int i = 1; i <= poolSize; ++i) {
            site.crosspoint(device, i, i);
            // Slot i takes text i modulo 8: slot 1 gets "3,5", slot 7 the empty text and slot 8
            // the long list. With 16 slots each text appears twice on every device.
            site.info(device, i, slotTexts[i % (sizeof slotTexts / sizeof *slotTexts)]);
            // Odd GPIs start at 1 and even ones at 0, so both states are met.
            site.gpi(device, i, i % 2);
        }
    }
    // Devices that components address by number.
    for (int device : {186, 190, 200}) {
        site.router(device, poolSize, poolSize);
        site.info(device, 1, "info");
    }
    site.anyInstance(pool);
    const int workstation = 3;
    site.workstation(workstation)
        .workstationSetting(workstation, "ops_area", "VAL_AREA")
        .workstationSetting(workstation, "monitoring_position", "VAL_DESK")
        .workstationSetting(workstation, "destgroup", "1001");
    // The keys of the studio's ops area that the screens read: instances, GPI and destination
    // lists, numbers and flags.
    const std::pair<const char*, const char*> opsArea[] = {
        {"router", "rtr"}, {"OSRouter", "rtr"}, {"HDRouter", "rtr"}, {"HDRouter_DestLock", "lock"},
        {"GPIRouter", "gpi"}, {"Studer", "info"}, {"MRMSOURCES", "1"}, {"Delec_Mapping", "1"},
        {"Delec_Room", "1"}, {"Delec_SFC", "info"}, {"Delec_Translator", "enabled"}, {"ISDN_Codecs", "info,pkg"},
        {"Default_ISDN_PIN", "1234"}, {"ISDN_Prefix", "9"}, {"umdinstance", "info"}, {"labelsinstance", "title"},
        {"OPChangeover", "gpi"}, {"Vis_2x1_OP", "1,2"}, {"Vis_2x1_Tally", "3,4"}, {"Vis_2x1_Dests", "1,2"},
        {"Vis_2x1_EMRG", "5"}, {"Vis_2x1_BARS", "6"}, {"Vis_2x1_BYPASS", "7"}, {"ONAIR", "8"},
        {"Aud_Bypass_OP", "9"}, {"Aud_Bypass_Tally", "10"}, {"TX_KEYER_DRN1instance", "info"},
        {"TX_KEYER_DRN2instance", "pkg"}, {"TX_KEYER_DRN1gpi", "11"}, {"TX_KEYER_DRN2gpi", "12"},
        {"AUTOCUE_A_SCE", "3"}, {"AUTOCUE_B_SCE", "4"}, {"AUTOCUE_DEST", "5"}};
    // VAL_AREA in the path must match the workstation's ops_area setting above, or a component
    // that follows the setting finds none of these keys. The same holds for VAL_DESK and
    // monitoring_position below.
    for (const auto& [key, value] : opsArea) site.config(std::string("ops_areas.VAL_AREA.") + key, {{"value", value}});
    for (const char* key : {"monitor_dest", "desk_router", "ip_monitor", "wfm"})
        site.configChild("monitoring_positions.VAL_DESK", {{"id", key}, {"value", "1"}});
    for (const char* name : instanceNames)
        site.config(std::string("instances.") + name, {{"type", "video"}, {"composite", "false"}});
    site.configChild("object_settings.pathstrip", {{"id", "Index_001"}, {"value", "1,2,3"}});
    return site.build();
}

// Random and malformed texts: empty, oversized, odd separators, the library's own queries.
std::string randomText(std::mt19937& rng) {
    // There are 22 words, and the draws below use a literal % 22, so adding a word means changing
    // them too. The last word is a number too large for a 32-bit integer.
    static const char* const words[] = {"instance", "dest", "source", "layout", "return", "_events", "_commands",
                                        "all", "index", "button", "selected", "text", "subcomponent", "Lock",
                                        "SafeMode", "mode", "panel", "rtr", "unknown", "-1", "0", "99999999999"};
    // Cases 0 to 3 come up once in eight draws each. The default takes the other half, so most
    // non-empty texts look enough like a command to get past a first parse.
    switch (rng() % 8) {
    case 0: return "";
    // A single letter repeated 5000 to 9999 times, far longer than the 256 characters of a
    // revertive record's text.
    case 1: return std::string(5000 + rng() % 5000, static_cast<char>('a' + rng() % 26));
    // Up to 39 dots, then one to three equals signs: a text with separators and nothing between
    // them.
    case 2: return std::string(rng() % 40, '.') + "=" + std::string(rng() % 3, '=');
    case 3: {
        std::string text;
        int length = static_cast<int>(rng() % 64);
        // Bytes 1 to 255, so a text may hold control characters and bytes that are not valid
        // UTF-8. NUL is left out because it would end the text early wherever it is read as a C
        // string.
        for (int i = 0; i < length; ++i) text += static_cast<char>(1 + rng() % 255);
        return text;
    }
    default: {
        // One word, up to two more joined by dots, and in three of four draws a value, such as
        // "dest.index=-1" or "return=all".
        std::string text = words[rng() % (sizeof words / sizeof *words)];
        for (unsigned parts = rng() % 3; parts > 0; --parts) text += std::string(".") + words[rng() % 22];
        if (rng() % 4) text += std::string("=") + words[rng() % 22];
        return text;
    }
    }
}

// The parameters our components take from their parents, by the kind of value they want.
enum class ValueKind { Instance, Number, Flag, Text };
// The name is matched exactly, case included, which is why "dest" and "Dest" have an entry each.
struct Parameter {
    const char* name;
    ValueKind kind;
};
const Parameter parameters[] = {
    {"instance", ValueKind::Instance}, {"instance2", ValueKind::Instance}, {"rtrinstance", ValueKind::Instance},
    {"stdrtrinstance", ValueKind::Instance}, {"CFQinstance", ValueKind::Instance}, {"CFQinstance1", ValueKind::Instance},
    {"CFQinstance2", ValueKind::Instance}, {"CFQCtlIDinstance", ValueKind::Instance},
    {"Changedinstance", ValueKind::Instance}, {"changedInstance", ValueKind::Instance},
    {"DestPkgInstance", ValueKind::Instance}, {"HwyMgrinstance", ValueKind::Instance},
    {"hwymgrinstance", ValueKind::Instance}, {"hwmInstance", ValueKind::Instance}, {"IPMoninstance", ValueKind::Instance},
    {"Lawoinstance1", ValueKind::Instance}, {"Lawoinstance2", ValueKind::Instance}, {"QTRinstance", ValueKind::Instance},
    {"RemCFQinstance", ValueKind::Instance}, {"RemCFQinstance2", ValueKind::Instance},
    {"RemCombinerInstance", ValueKind::Instance}, {"RemHwyMgrInstance", ValueKind::Instance},
    {"RemScePkgInstance", ValueKind::Instance}, {"RemoteCFQinstance", ValueKind::Instance},
    {"SPkginstance", ValueKind::Instance}, {"ScePkgIDinstance", ValueKind::Instance},
    {"ScePkgInstance", ValueKind::Instance}, {"ScePkgTitleInstance", ValueKind::Instance},
    {"btnmapinstance", ValueKind::Instance}, {"combinerInstance", ValueKind::Instance},
    {"combinerinstance", ValueKind::Instance}, {"confInstance", ValueKind::Instance},
    {"deviceinstance", ValueKind::Instance}, {"faderopeninstance", ValueKind::Instance},
    {"gpiinstance", ValueKind::Instance}, {"labelsinstance", ValueKind::Instance}, {"lockinstance1", ValueKind::Instance},
    {"lockinstance2", ValueKind::Instance}, {"pkginstance", ValueKind::Instance}, {"scepkginstance", ValueKind::Instance},
    {"titleinstance", ValueKind::Instance}, {"umdinstance", ValueKind::Instance}, {"selected_instance", ValueKind::Instance},
    {"dest", ValueKind::Number}, {"source", ValueKind::Number}, {"index", ValueKind::Number}, {"slot", ValueKind::Number},
    {"buttonIndex", ValueKind::Number}, {"CFQslot", ValueKind::Number}, {"CFQslot2", ValueKind::Number},
    {"CFQlevel", ValueKind::Number}, {"CFlevel", ValueKind::Number}, {"RemCFQlevel", ValueKind::Number},
    {"RemoteCFQslot", ValueKind::Number}, {"RemoteDest", ValueKind::Number}, {"Dest", ValueKind::Number},
    {"SDHD1level", ValueKind::Number}, {"SDHD2level", ValueKind::Number}, {"SDHDlevel", ValueKind::Number},
    {"level", ValueKind::Number}, {"port", ValueKind::Number}, {"deviceindex", ValueKind::Number},
    {"pageindex", ValueKind::Number}, {"selectedIndex", ValueKind::Number}, {"Dnumber", ValueKind::Number},
    {"Mnumber", ValueKind::Number}, {"gpi", ValueKind::Number}, {"gpo", ValueKind::Number}, {"engine", ValueKind::Number},
    {"db", ValueKind::Number}, {"database", ValueKind::Number}, {"faderopendb", ValueKind::Number},
    {"destination", ValueKind::Number}, {"offset", ValueKind::Number}, {"MapDB", ValueKind::Number},
    {"MapOffset", ValueKind::Number}, {"layoutDB", ValueKind::Number}, {"ParkSource", ValueKind::Number},
    {"ParkSource2", ValueKind::Number}, {"buttonGridCount", ValueKind::Number}, {"mondest1", ValueKind::Number},
    {"mondest2", ValueKind::Number}, {"monitordist", ValueKind::Number}, {"newport", ValueKind::Number},
    {"levelselected", ValueKind::Number}, {"gain", ValueKind::Number}, {"doublePushDelay", ValueKind::Number},
    {"holdDelay", ValueKind::Number}, {"destgroup", ValueKind::Number}, {"mapgroup", ValueKind::Number},
    {"btngroup", ValueKind::Number}, {"pagedevice", ValueKind::Number}, {"measurementDevice", ValueKind::Number},
    {"room", ValueKind::Number}, {"studio", ValueKind::Number}, {"distribution", ValueKind::Number},
    {"SafeMode", ValueKind::Flag}, {"Lock", ValueKind::Flag}, {"hardlock", ValueKind::Flag},
    {"readonly", ValueKind::Flag}, {"dynamic", ValueKind::Flag}, {"enable", ValueKind::Flag}, {"bypass", ValueKind::Flag},
    {"StuderMode", ValueKind::Flag}, {"onair", ValueKind::Flag}, {"park", ValueKind::Flag}, {"emcut", ValueKind::Flag},
    {"ember", ValueKind::Flag}, {"cuecftb", ValueKind::Flag}, {"passfullmap", ValueKind::Flag},
    {"stereo", ValueKind::Flag}, {"mono", ValueKind::Flag}, {"dual", ValueKind::Flag}, {"GlobalRestore", ValueKind::Flag},
    {"bars", ValueKind::Flag}, {"temp", ValueKind::Flag}, {"reset", ValueKind::Flag}, {"rePollQ", ValueKind::Flag},
    {"monTake", ValueKind::Flag}, {"cancontrol", ValueKind::Flag},
    {"LockType", ValueKind::Text}, {"VESKState", ValueKind::Text}, {"deviceMode", ValueKind::Text},
    {"direction", ValueKind::Text}, {"label", ValueKind::Text}, {"LabelText", ValueKind::Text},
    {"leveltext", ValueKind::Text}, {"highwayprefix", ValueKind::Text}, {"highwaylabel1", ValueKind::Text},
    {"alias", ValueKind::Text}, {"name", ValueKind::Text}, {"Dname", ValueKind::Text}, {"takemask", ValueKind::Text},
    {"undomask", ValueKind::Text}, {"defaulttakemask", ValueKind::Text}, {"defaultundomask", ValueKind::Text},
    {"mask", ValueKind::Text}, {"tallyStyle", ValueKind::Text}, {"destTally", ValueKind::Text}, {"mode", ValueKind::Text},
    {"setmode", ValueKind::Text}, {"currentmode", ValueKind::Text}, {"type", ValueKind::Text}, {"PIN", ValueKind::Text},
    {"location", ValueKind::Text}, {"textInput", ValueKind::Text}, {"Queue", ValueKind::Text},
    {"RemoteQueue", ValueKind::Text}, {"command", ValueKind::Text}, {"route", ValueKind::Text},
    {"sourceMap", ValueKind::Text}, {"source_stereo", ValueKind::Text}, {"dest1param", ValueKind::Text},
    {"dest2param", ValueKind::Text}, {"destQTRparam", ValueKind::Text}, {"destVparam", ValueKind::Text},
    {"SceQTR1param", ValueKind::Text}, {"bookedtime", ValueKind::Text}, {"state", ValueKind::Text},
};

// The table decides first. Names that come from a component's own answer may not be in it, and for
// those "instance" anywhere in the name, in any case, means Instance. Everything else is Text: an
// unlisted "SpareInstance2" is an Instance, an unlisted "colour" is Text.
ValueKind kindOf(const std::string& name) {
    for (const Parameter& parameter : parameters)
        if (name == parameter.name) return parameter.kind;
    std::string lower(name);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // and a plug-in's names may hold bytes above 127.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("instance") != std::string::npos ? ValueKind::Instance : ValueKind::Text;
}

// A value a component may plausibly get for a parameter, by its kind, or one of the
// component's own layouts; now and then one that is not.
std::string plausibleValue(const std::string& name, const std::vector<std::string>& layouts, std::mt19937& rng) {
    static const char* const texts[] = {"router", "infodriver", "video", "audio", "M", "C", "F", "Booked",
                                        "Idle", ",1,2", "1,2", "A", "label one", "input", "output", "1"};
    const auto instance = [&] { return std::string(instanceNames[rng() % (sizeof instanceNames / sizeof *instanceNames)]); };
    // Goes by the name before the kind: "layout" or "layout2" gets one of the component's own
    // layouts. "layoutDB" starts the same way but takes a number, so it is excepted. Without
    // layouts the name falls through and is treated by its kind.
    if (name.rfind("layout", 0) == 0 && name != "layoutDB" && !layouts.empty()) return layouts[rng() % layouts.size()];
    // One value in ten ignores the kind: half of these are random text cut to 40 characters, the
    // other half -1, 0 or 1, the numbers around the lower edge of a valid index.
    if (rng() % 10 == 0) return rng() % 2 ? randomText(rng).substr(0, 40) : std::to_string(static_cast<int>(rng() % 3) - 1);
    switch (kindOf(name)) {
    case ValueKind::Instance: return instance();
    // 1 to 16, so on a pool device the number is an index that exists.
    case ValueKind::Number: return std::to_string(1 + rng() % poolSize);
    case ValueKind::Flag: {
        static const char* const flags[] = {"true", "false", "1", "0"};
        return flags[rng() % 4];
    }
    case ValueKind::Text: break;
    }
    // Three texts in four come from the list; the rest are numbers from 1 to 16, since a text
    // parameter may be used as a number as well.
    return rng() % 4 ? texts[rng() % (sizeof texts / sizeof *texts)] : std::to_string(1 + rng() % poolSize);
}

// The parameters the storm configures: ours, and whatever else the component's "_commands"
// answer names; its layouts.
struct Vocabulary {
    std::vector<std::string> commands;
    std::vector<std::string> layouts;
};

// Starts from the table above, then asks the component and adds the names it does not know yet.
// The order is fixed for a given plug-in, which matters because the storm picks names by position.
Vocabulary vocabularyOf(Component& component) {
    Vocabulary vocabulary;
    for (const Parameter& parameter : parameters) vocabulary.commands.push_back(parameter.name);
    vocabulary.commands.push_back("layout");
    std::string answer = component.parent("_commands");
    size_t pos = 0;
    while (pos < answer.size()) {
        size_t end = answer.find('\n', pos);
        if (end == std::string::npos) end = answer.size();
        // The name ends at '=' or at the line's end, whichever comes first. From
        // "dest=number\nindex" the first round takes "dest"; the second finds no '=' and takes
        // "index". An '=' on a later line lies beyond the end and is ignored.
        std::string name = answer.substr(pos, std::min(answer.find('=', pos), end) - pos);
        // Empty lines and repeated names are dropped, so the first configuration sets each
        // parameter once and no name is drawn more often than another.
        if (!name.empty() && std::find(vocabulary.commands.begin(), vocabulary.commands.end(), name) == vocabulary.commands.end())
            vocabulary.commands.push_back(name);
        pos = end + 1;
    }
    // Stepped with the error-code form: the range-for's increment throws where a read fails.
    std::error_code ec;
    // A missing or unreadable folder sets ec, the loop ends, and the component simply counts as
    // having no layouts.
    for (fs::directory_iterator entry(fs::path(component.folder()) / "layouts", ec), end; !ec && entry != end;
         entry.increment(ec))
        if (entry->path().extension() == ".kelm_ui") vocabulary.layouts.push_back(entry->path().stem().string());
    // Directory order is unspecified. Without the sort the same seed could pick different layouts
    // on another machine or after a new copy of the files.
    std::sort(vocabulary.layouts.begin(), vocabulary.layouts.end());
    return vocabulary;
}

std::string plausibleCommand(const Vocabulary& vocabulary, std::mt19937& rng) {
    const std::string& name = vocabulary.commands[rng() % vocabulary.commands.size()];
    return name + "=" + plausibleValue(name, vocabulary.layouts, rng);
}

// First configures the component, then makes up to `iterations` random calls, stopping early if
// the component is no longer alive. It judges nothing itself: callers look at the host's
// violations afterwards, and a crash ends the child process the check runs in. The component must
// be alive on entry.
void storm(Host& host, Component& component, unsigned seed, int iterations) {
    // Every random choice in the storm comes from this one generator. Adding, removing or
    // reordering a draw changes all that follow, so a failure noted with a seed may no longer
    // appear under that seed.
    std::mt19937 rng(seed);
    host.transcript().setRecordRevertives(false);
    // Configure it first as a parent would: instances first, then every other parameter, with
    // plausible values, and let its timers run.
    const Vocabulary vocabulary = vocabularyOf(component);
    // Two passes over the same names: instances on the first, the rest on the second, so an index
    // such as "dest" arrives when the devices are already chosen. alive() is tested before each
    // call because the call before may have ended the component.
    for (bool instances : {true, false})
        for (const std::string& name : vocabulary.commands)
            if (component.alive() && (kindOf(name) == ValueKind::Instance) == instances)
                component.parent(name + "=" + plausibleValue(name, vocabulary.layouts, rng));
    // Virtual milliseconds, so one second of timers runs without any waiting.
    host.advance(1000);
    // Eight entries, matched by the literal % 8 below. They include an empty name and "-1", which
    // need not be panels the component has.
    static const char* const panels[] = {"1", "2", "3", "4", "0", "9", "", "-1"};
    for (int i = 0; i < iterations && component.alive(); ++i) {
        // Fourteen equally likely choices. Some actions own two numbers and so come twice as
        // often: 1 and 12 send a plausible command, and 11 and 13 have no case of their own and
        // reach the default, a name change.
        const int choice = static_cast<int>(rng() % 14);
        switch (choice) {
        case 0:
            component.parent(randomText(rng));
            break;
        case 1:
        case 12:
            component.parent(plausibleCommand(vocabulary, rng));
            break;
        case 2: {  // type 3 with no text at all
            component.raw(nullptr, kelmParent);
            break;
        }
        case 3:
        case 4: {  // a control event on a real or an unknown control of any panel
            std::string panel = panels[rng() % 8];
            std::vector<std::string> ids = component.controlIds(panel);
            // A real control is taken three times in four if the panel has any; otherwise the name
            // is random, up to 40 characters. With no controls the second draw is skipped, so the
            // sequence depends on the component's panels.
            std::string control = !ids.empty() && rng() % 4 ? ids[rng() % ids.size()] : randomText(rng).substr(0, 40);
            static const char* const events[] = {"button=pressed", "button=released", "selection=x", "index=3", ""};
            // Two times in three one of the five fixed events, the empty one included; otherwise
            // any random text.
            std::string text = rng() % 3 ? events[rng() % 5] : randomText(rng);
            component.forceEvent(panel, control, text);
            break;
        }
        case 5:
        case 6: {  // a revertive or a database change, mostly for devices it never registered
            // The braces clear the record, so a text shorter than the field is followed by NULs
            // and no stale memory reaches the plug-in.
            kelm_revertive_record record{};
            // Two times in three a device from 0 to 399, which takes in the site's own devices;
            // otherwise any 32-bit value, negative ones included.
            record.device = static_cast<int32_t>(rng() % 3 ? rng() % 400 : rng());
            record.database = static_cast<int32_t>(rng() % 10);
            // Runs from -10 to 4989, so it covers negative indexes, zero and many past the 16
            // entries of a pool device.
            record.index = static_cast<int32_t>(rng() % 5000) - 10;
            record.value = static_cast<int32_t>(rng());
            record.kind = static_cast<int32_t>(1 + rng() % 4);
            std::string text = randomText(rng);
            // A full record: 256 characters and no NUL, as a careless host may leave it.
            if (rng() % 4 == 0) text.assign(kelm_revertive_record::textCapacity, 'x');
            // The smaller of the two sizes keeps the copy inside the field. A random text that is
            // longer than the field fills it to the last byte, so it too arrives without a NUL.
            std::memcpy(record.text, text.data(), std::min(text.size(), sizeof record.text));
            component.raw(&record, choice == 5 ? kelmRevertive : kelmDatabase);
            break;
        }
        case 7:  // a tick of a timer that was never started
            // Half the ticks carry an id from 0 to 99, which may happen to be one the component
            // uses; the others carry any 32-bit value.
            component.timer(static_cast<int>(rng() % 2 ? rng() % 100 : rng()));
            break;
        case 8: {  // types no component handles
            static const int types[] = {0, 7, 8, -1, 100, 5};
            int type = types[rng() % 6];
            // The payload is null as well, so a component that reads the data before looking at
            // the type fails here.
            component.raw(nullptr, type);
            break;
        }
        case 9:
            // Up to 2999 ms at a time, so timers that the component started in earlier calls fire
            // in between the other callbacks.
            host.advance(static_cast<int64_t>(rng() % 3000));
            break;
        case 10: {  // a driver's change on a device that instances resolve to
            const int device = firstPoolDevice + static_cast<int>(rng() % poolDevices);
            const int index = 1 + static_cast<int>(rng() % poolSize);
            // Unlike the raw records above, these change the host's own state, so what the
            // component is told and what it reads back afterwards agree.
            switch (rng() % 3) {
            case 0: host.setCrosspoint(device, index, 1 + static_cast<int>(rng() % poolSize)); break;
            case 1: host.setSlot(device, index, rng() % 2 ? slotTexts[rng() % 8] : randomText(rng).substr(0, 300)); break;
            default: host.setGpi(device, index, static_cast<int>(rng() % 2)); break;
            }
            break;
        }
        default:
            // Databases 0 to 2. Names are cut to 300 characters, as slot texts are above, which is
            // still more than the 256 a record holds, so cutting to the record's size is exercised
            // too.
            host.setName(firstPoolDevice + static_cast<int>(rng() % poolDevices), static_cast<int>(rng() % 3),
                         1 + static_cast<int>(rng() % poolSize), randomText(rng).substr(0, 300));
            break;
        }
    }
}

// Shortens an answer for the one-line report. Dots inside the quotes mean that the line was cut at
// 60 characters; dots after them mean that more lines follow. "a\nb" is shown as "a" with dots
// after the quotes.
std::string firstLines(const std::string& text) {
    std::string out = text.substr(0, text.find('\n'));
    if (out.size() > 60) out = out.substr(0, 60) + "...";
    return "\"" + out + "\"" + (text.find('\n') != std::string::npos ? " ..." : "");
}

// Zero and negative limits both read as no limit; limitText(30, " s") gives "30 s".
std::string limitText(int limit, const char* unit) { return limit > 0 ? std::to_string(limit) + unit : "no limit"; }

// The detail is printed for a PASS too, so it may carry plain information and not only the cause
// of a failure.
struct CheckResult {
    bool passed = false;
    std::string detail;
};

// The check's site, or none when its files could not be written (a full disk, a file size
// limit): the check then fails naming the file, as nothing of the plug-in was checked.
std::optional<Site> checkSite(const std::function<Site()>& make, CheckResult* failure) {
    try {
        return make();
    } catch (const std::exception& error) {
        *failure = CheckResult{false, std::string("its site could not be made: ") + error.what()};
        return std::nullopt;
    }
}

// A check's body in a child: it passes only when the body reports its own end, and passed.
CheckResult checkInChild(const std::function<CheckResult()>& body, const std::vector<std::string>& childArguments,
                         const ChildLimits& limits) {
    const ChildOutcome outcome = runInChild(
        [&body](ChildReport& report) {
            const CheckResult result = body();
            // This must stay the last act of the child: a body that crashes, hangs or exits early
            // never gets here, and the parent takes the missing report as a failure. The detail is
            // cut to 4000 characters before it goes to the parent.
            report.end(result.passed ? 0 : 1, result.detail.substr(0, 4000));
        },
        childArguments, limits);
    if (outcome.ending != ChildOutcome::Ending::Reported) return {false, outcome.reason};
    std::string detail = outcome.detail;
    // The child can report its end and the outcome still carry a reason. The check then fails even
    // with status 0, and both texts are shown: "3 commands sent" becomes "3 commands sent; " and
    // the reason.
    if (!outcome.reason.empty()) detail += (detail.empty() ? "" : "; ") + outcome.reason;
    return {outcome.status == 0 && outcome.reason.empty(), detail};
}

// Shows three violations at most, so a storm that breaks one rule hundreds of times still gives a
// readable line. Five violations give the first three and "; and 2 more"; none gives an empty
// text.
std::string joinViolations(const Host& host) {
    const auto& all = host.violations();
    std::string out;
    for (size_t i = 0; i < all.size() && i < 3; ++i) out += (out.empty() ? "" : "; ") + all[i];
    if (all.size() > 3) out += "; and " + std::to_string(all.size() - 3) + " more";
    return out;
}

}  // namespace

// Returns 0 when every check passed, 1 when one failed, and 2 when --check or --report cannot be
// used. When it runs a single check as a child it returns 0 even if that check failed, because the
// verdict travels in the report.
int validatePlugin(const std::string& sharedObject, const ValidateOptions& options, std::ostream& out,
                   std::ostream& err) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(sharedObject, ec);  // fails only where the working folder is gone
    // The path is made absolute before the working folder changes below; a relative one would then
    // point somewhere else.
    const std::string so = ec ? sharedObject : absolute.string();
    const std::string name = pluginName(so);
    // A build tree mirrors the panels folder: ".../panels/components/x/y/liby.so" is the
    // component folder "components/x/y".
    std::string folder = options.folder;
    if (folder.empty()) {
        const std::string generic = (ec ? fs::path(sharedObject) : absolute).generic_string();
        // The last "/panels/" is taken, so a parent folder of the same name higher up does not
        // mislead it. The 8 is the length of that text, and parent_path drops the file name.
        size_t at = generic.rfind("/panels/");
        folder = at != std::string::npos ? fs::path(generic.substr(at + 8)).parent_path().generic_string()
                                         : "components/" + name;
    }
    ScopedWorkingDirectory workingDirectory(defaultPanelsRoot());
    // Only the parent prints the heading; a child started for one check would repeat it.
    if (options.onlyCheck < 0)
        out << "validate " << so << " (folder " << folder << ")\nseed " << options.seed << ", storm of "
            << options.iterations << " callbacks, each check within " << limitText(options.limits.seconds, " s")
            << " and " << limitText(options.limits.memoryMiB, " MiB") << "\n";

    struct Check {
        const char* title;
        std::function<CheckResult()> body;
    };
    // A bare site, where only "rtr" resolves, and the configured site.
    enum class World { Bare, Configured };
    // Wraps a body with the steps the simulator checks share: make the site, make the host, create
    // the component, stop if there is none. It returns a function and does none of this yet, so
    // all of it happens in the child. Its own parameters are captured by value because they are
    // gone when the function runs; the paths and options are captured by reference and live until
    // validatePlugin returns.
    auto session = [&](const std::function<CheckResult(Host&, Component&)>& body, World world = World::Bare,
                       Delivery delivery = Delivery::Queued) {
        return [&, body, world, delivery] {
            HostOptions hostOptions;
            hostOptions.delivery = delivery;
            CheckResult failure;
            std::optional<Site> site = checkSite(world == World::Bare ? bareSite : configuredSite, &failure);
            if (!site) return failure;
            Host host(std::move(*site), hostOptions);
            host.transcript().setRecordRevertives(false);
            Component& component = host.create(so, folder, name);
            // create gives back a component even when the export returned no object, so this test
            // must come before any call on it.
            if (!component.alive()) return CheckResult{false, "the export returned no object"};
            return body(host, component);
        };
    };
    // Random input has no right answer to compare with, so the verdict is the host's list of
    // violations. The number of commands sent is only information.
    const auto stormCheck = [&](Host& host, Component& component) {
        storm(host, component, options.seed, options.iterations);
        std::string detail = std::to_string(component.sent().size()) + " commands sent";
        if (!host.violations().empty()) detail += "; " + joinViolations(host);
        return CheckResult{host.violations().empty(), detail};
    };
    std::vector<Check> checks = {
        {"load: the shared object loads and exports load_kelm_client_script",
         [&] {
             std::string error;
             void* handle = os::openLibrary(so, &error);
             if (!handle) return CheckResult{false, error};
             bool found = os::librarySymbol(handle, kelm_load_client_script_name) != nullptr;
             // The symbol is looked up but not called, and the library is closed again, so this
             // check fails only for loading and naming, not for what the plug-in does.
             os::closeLibrary(handle);
             return CheckResult{found, found ? "" : std::string("no ") + kelm_load_client_script_name};
         }},
        {"null host: created, driven and destroyed with a null host",
         [&] {
             CheckResult failure;
             std::optional<Site> site = checkSite(bareSite, &failure);
             if (!site) return failure;
             Host host(std::move(*site));
             Component& component = host.createWithoutHost(so, folder, name);
             if (!component.alive()) return CheckResult{false, "the export returned no object"};
             // The answers to these calls are ignored: getting through them without a crash is the
             // test, along with sending nothing.
             component.parent("_events");
             component.parent("return=all");
             component.timer(1);
             host.destroy(component);
             // Read after destroy, so a command sent while closing counts as well.
             if (!component.sent().empty()) return CheckResult{false, "it sent commands through a null host"};
             return CheckResult{true, ""};
         }},
        {"create: created in the simulator, its timers run for 60 s of virtual time",
         session([](Host& host, Component& component) {
             host.advance(60000);
             return CheckResult{host.violations().empty(), std::to_string(component.sent().size()) +
                                                               " commands sent" + (host.violations().empty() ? "" : "; " + joinViolations(host))};
         })},
        {"introspection: answers _events, _commands and return=all",
         session([](Host& host, Component& component) {
             std::string detail;
             // The answers are put in the detail for the reader; the verdict rests on the
             // violations alone.
             for (const char* query : {"_events", "_commands", "return=all"})
                 detail += std::string(detail.empty() ? "" : ", ") + query + " " + firstLines(component.parent(query));
             return CheckResult{host.violations().empty(),
                                detail + (host.violations().empty() ? "" : "; " + joinViolations(host))};
         })},
        {"storm: random and malformed callbacks neither crash it nor make it break the host contract",
         session(stormCheck)},
        {"configured storm: the same where its instances resolve and its devices hold names and state",
         session(stormCheck, World::Configured)},
        {"nested storm: the same with notifications and control events delivered at once",
         session(stormCheck, World::Configured, Delivery::Nested)},
        {"closing: destroyed after the storm, \"AS\" is its last command",
         session([&](Host& host, Component& component) {
             storm(host, component, options.seed, options.iterations);
             host.destroy(component);
             auto sent = component.sent();
             // The commands are read after destroy, since the closing one is sent during it. An
             // empty list fails, as nothing was sent at all.
             bool last = !sent.empty() && sent.back() == "AS";
             // A violation that mentions AS fails the check even when AS did come last. Other
             // violations are not this check's concern; the ledger check after it accepts none.
             for (const auto& v : host.violations())
                 if (v.find("AS") != std::string::npos) last = false;
             return CheckResult{last, last ? "" : "last command: " + (sent.empty() ? "none" : sent.back())};
         })},
        {"ledger: every reply buffer handed back once, every answer freed",
         session([&](Host& host, Component& component) {
             storm(host, component, options.seed, options.iterations);
             host.destroy(component);
             // Counted after destroy, because a component may hand back buffers and free answers
             // while it closes.
             bool balanced = host.violations().empty() && host.outstandingReplies() == 0;
             return CheckResult{balanced, balanced ? "" : joinViolations(host)};
         })},
        {"drivers: with driver processes behind its devices, a storm of driver messages does not crash it",
         [&] {
             CheckResult failure;
             std::optional<Site> site = checkSite(driverValidationSite, &failure);
             if (!site) return failure;
             Host host(std::move(*site));
             host.transcript().setRecordRevertives(false);
             Component& component = host.create(so, folder, name);
             if (!component.alive()) return CheckResult{false, "the export returned no object"};
             driverStorm(host, component, options.seed, options.iterations);
             // Destroyed before the violations are read, so those from closing with drivers still
             // attached are included.
             host.destroy(component);
             return CheckResult{host.violations().empty(), joinViolations(host)};
         }},
    };

    // A child started for one check (where there is no fork) runs it here and reports through
    // its channel.
    if (options.onlyCheck >= 0) {
        // The number counts from 0, while the printed list counts from 1: "--check 0" is the check
        // printed as 1.
        const std::string check = "--check " + std::to_string(options.onlyCheck);
        if (static_cast<size_t>(options.onlyCheck) >= checks.size()) {
            err << check << ": no such check (0 to " << checks.size() - 1 << ")\n";
            return 2;
        }
        // Opened before anything of the plug-in runs, since without the channel the result could
        // not reach the parent.
        std::optional<ChildReport> report = ChildReport::fromArgument(options.report);
        if (!report) {
            err << check << ": no --report channel" << (options.report.empty() ? "" : " '" + options.report + "'")
                << " (--check and --report are how validate starts a check's own process)\n";
            return 2;
        }
        prepareChildProcess();
        const CheckResult result = checks[static_cast<size_t>(options.onlyCheck)].body();
        // The same report as in checkInChild, status and length limit included; the parent reads
        // both alike, so they must stay the same.
        report->end(result.passed ? 0 : 1, result.detail.substr(0, 4000));
        return 0;
    }

    int passed = 0;
    bool loaded = true;
    for (size_t i = 0; i < checks.size(); ++i) {
        CheckResult result;
        if (!loaded) {
            // The checks not run count as failed, so the total stays the same and the exit status
            // is 1.
            result = {false, "not run: the plug-in did not load"};
        } else {
            // Everything a separately started process needs to build the same table and repeat the
            // same storm. The folder passed is the one worked out above, so the child does not
            // derive it again, and the last number is the position in the table, which must
            // therefore be the same in both processes.
            const std::vector<std::string> childArguments = {
                "validate", so, "--seed", std::to_string(options.seed), "--iterations",
                std::to_string(options.iterations), "--folder", folder, "--check", std::to_string(i)};
            result = checkInChild(checks[i].body, childArguments, options.limits);
            // Relies on the load check being first in the table. If another check took that place,
            // its failure would stop all the rest.
            if (i == 0 && !result.passed) loaded = false;
        }
        if (result.passed) ++passed;
        out << (i + 1) << " " << (result.passed ? "PASS" : "FAIL") << "  " << checks[i].title;
        if (!result.detail.empty()) out << "  (" << result.detail << ")";
        out << "\n";
    }
    out << passed << " of " << checks.size() << " checks passed (seed " << options.seed << ")\n";
    return passed == static_cast<int>(checks.size()) ? 0 : 1;
}

}  // namespace panel_host
