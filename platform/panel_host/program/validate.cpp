#include "validate.h"
#include "validate_drivers.h"

#include "panel_host/host.h"

#include "kelm_client_callback.h"
#include "kelm_records.h"

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace panel_host {

namespace {

// The status a check's child ends with when the check itself failed; any other non-zero status
// comes from a crash handler or a sanitizer.
constexpr int checkFailed = 3;

struct CheckResult {
    bool passed = false;
    std::string detail;
};

// Runs body in a forked child; its exit status (and a line of detail through a pipe) is the result.
CheckResult inChild(const std::function<CheckResult()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {false, "no pipe"};
    std::cout.flush();
    std::cerr.flush();
    pid_t pid = fork();
    if (pid < 0) return {false, "cannot fork"};
    if (pid == 0) {
        close(pipeEnds[0]);
        CheckResult result = body();
        std::string detail = result.detail.substr(0, 4000);
        ssize_t ignored = write(pipeEnds[1], detail.data(), detail.size());
        (void)ignored;
        close(pipeEnds[1]);
        // exit, not _exit: a sanitizer's leak check runs at exit and turns leaks into a failure status.
        std::exit(result.passed ? 0 : checkFailed);
    }
    close(pipeEnds[1]);
    std::string detail;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) detail.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return {false, "the component crashed (signal " + std::to_string(WTERMSIG(status)) + ", " +
                           strsignal(WTERMSIG(status)) + ")" + (detail.empty() ? "" : "; " + detail)};
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        if (WEXITSTATUS(status) == checkFailed) return {false, detail};
        // A sanitizer ends the child with its own status after printing its report.
        return {false, "the component crashed or a sanitizer reported an error (exit status " +
                           std::to_string(WEXITSTATUS(status)) + ", report above)" +
                           (detail.empty() ? "" : "; " + detail)};
    }
    return {true, detail};
}

std::string pluginName(const std::string& sharedObject) {
    std::string name = fs::path(sharedObject).stem().string();
    if (name.rfind("lib", 0) == 0) name.erase(0, 3);
    return name;
}

Site validationSite() {
    Site site = SiteBuilder().router(1, 8, 8).instance("rtr", 1).build();
    return site;
}

// Random and malformed texts: empty, oversized, odd separators, the library's own queries.
std::string randomText(std::mt19937& rng) {
    static const char* const words[] = {"instance", "dest", "source", "layout", "return", "_events", "_commands",
                                        "all", "index", "button", "selected", "text", "subcomponent", "Lock",
                                        "SafeMode", "mode", "panel", "rtr", "unknown", "-1", "0", "99999999999"};
    switch (rng() % 8) {
    case 0: return "";
    case 1: return std::string(5000 + rng() % 5000, static_cast<char>('a' + rng() % 26));
    case 2: return std::string(rng() % 40, '.') + "=" + std::string(rng() % 3, '=');
    case 3: {
        std::string text;
        int length = static_cast<int>(rng() % 64);
        for (int i = 0; i < length; ++i) text += static_cast<char>(1 + rng() % 255);
        return text;
    }
    default: {
        std::string text = words[rng() % (sizeof words / sizeof *words)];
        for (unsigned parts = rng() % 3; parts > 0; --parts) text += std::string(".") + words[rng() % 22];
        if (rng() % 4) text += std::string("=") + words[rng() % 22];
        return text;
    }
    }
}

void storm(Host& host, Component& component, unsigned seed, int iterations) {
    std::mt19937 rng(seed);
    host.transcript().setRecordRevertives(false);
    static const char* const panels[] = {"1", "2", "3", "4", "0", "9", "", "-1"};
    for (int i = 0; i < iterations && component.alive(); ++i) {
        const int choice = static_cast<int>(rng() % 12);
        switch (choice) {
        case 0:
        case 1:
            component.parent(randomText(rng));
            break;
        case 2: {  // type 3 with no text at all
            component.raw(nullptr, kelmParent);
            break;
        }
        case 3:
        case 4: {  // a control event on a real or an unknown control of any panel
            std::string panel = panels[rng() % 8];
            std::vector<std::string> ids = component.controlIds(panel);
            std::string control = !ids.empty() && rng() % 2 ? ids[rng() % ids.size()] : randomText(rng).substr(0, 40);
            static const char* const events[] = {"button=pressed", "button=released", "selection=x", "index=3", ""};
            std::string text = rng() % 3 ? events[rng() % 5] : randomText(rng);
            component.forceEvent(panel, control, text);
            break;
        }
        case 5:
        case 6: {  // a revertive or a database change, mostly for devices it never registered
            kelm_revertive_record record{};
            record.device = static_cast<int32_t>(rng() % 3 ? rng() % 400 : rng());
            record.database = static_cast<int32_t>(rng() % 10);
            record.index = static_cast<int32_t>(rng() % 5000) - 10;
            record.value = static_cast<int32_t>(rng());
            record.kind = static_cast<int32_t>(1 + rng() % 4);
            std::string text = randomText(rng);
            if (rng() % 4 == 0) text.assign(kelm_revertive_record::textCapacity, 'x');  // a full record
            std::strncpy(record.text, text.c_str(), kelm_revertive_record::textCapacity);
            component.raw(&record, choice == 5 ? kelmRevertive : kelmDatabase);
            break;
        }
        case 7:  // a tick of a timer that was never started
            component.timer(static_cast<int>(rng() % 2 ? rng() % 100 : rng()));
            break;
        case 8: {  // types no component handles
            static const int types[] = {0, 7, 8, -1, 100, 5};
            int type = types[rng() % 6];
            component.raw(nullptr, type);
            break;
        }
        case 9:
            host.advance(static_cast<int64_t>(rng() % 3000));
            break;
        case 10:
            host.setCrosspoint(1, static_cast<int>(rng() % 10), static_cast<int>(rng() % 10));
            break;
        default:
            host.setName(1, static_cast<int>(rng() % 3), static_cast<int>(rng() % 10), randomText(rng).substr(0, 300));
            break;
        }
    }
}

std::string firstLines(const std::string& text) {
    std::string out = text.substr(0, text.find('\n'));
    if (out.size() > 60) out = out.substr(0, 60) + "...";
    return "\"" + out + "\"" + (text.find('\n') != std::string::npos ? " ..." : "");
}

std::string joinViolations(const Host& host) {
    std::string out;
    for (const auto& v : host.violations()) out += (out.empty() ? "" : "; ") + v;
    return out;
}

}  // namespace

int validatePlugin(const std::string& sharedObject, const ValidateOptions& options, std::ostream& out) {
    const std::string so = fs::absolute(sharedObject).string();
    const std::string name = pluginName(so);
    // A build tree mirrors the panels folder: ".../panels/components/x/y/liby.so" is the
    // component folder "components/x/y".
    std::string folder = options.folder;
    if (folder.empty()) {
        size_t at = so.rfind("/panels/");
        folder = at != std::string::npos ? fs::path(so.substr(at + 8)).parent_path().string() : "components/" + name;
    }
    ScopedWorkingDirectory workingDirectory(defaultPanelsRoot());
    out << "validate " << so << " (folder " << folder << ")\nseed " << options.seed << ", storm of " << options.iterations << " callbacks\n";

    struct Check {
        const char* title;
        std::function<CheckResult()> body;
    };
    auto session = [&](const std::function<CheckResult(Host&, Component&)>& body) {
        return [&, body] {
            Host host(validationSite());
            host.transcript().setRecordRevertives(false);
            Component& component = host.create(so, folder, name);
            if (!component.alive()) return CheckResult{false, "the export returned no object"};
            return body(host, component);
        };
    };
    std::vector<Check> checks = {
        {"load: the shared object loads and exports load_kelm_client_script",
         [&] {
             void* handle = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
             if (!handle) return CheckResult{false, dlerror()};
             bool found = dlsym(handle, "load_kelm_client_script") != nullptr;
             dlclose(handle);
             return CheckResult{found, found ? "" : "no load_kelm_client_script"};
         }},
        {"null host: created, driven and destroyed with a null host",
         [&] {
             Host host(validationSite());
             Component& component = host.createWithoutHost(so, folder, name);
             if (!component.alive()) return CheckResult{false, "the export returned no object"};
             component.parent("_events");
             component.parent("return=all");
             component.timer(1);
             host.destroy(component);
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
             for (const char* query : {"_events", "_commands", "return=all"})
                 detail += std::string(detail.empty() ? "" : ", ") + query + " " + firstLines(component.parent(query));
             return CheckResult{host.violations().empty(),
                                detail + (host.violations().empty() ? "" : "; " + joinViolations(host))};
         })},
        {"storm: random and malformed callbacks do not crash it",
         session([&](Host& host, Component& component) {
             storm(host, component, options.seed, options.iterations);
             return CheckResult{true, ""};
         })},
        {"closing: destroyed after the storm, \"AS\" is its last command",
         session([&](Host& host, Component& component) {
             storm(host, component, options.seed, options.iterations);
             host.destroy(component);
             auto sent = component.sent();
             bool last = !sent.empty() && sent.back() == "AS";
             for (const auto& v : host.violations())
                 if (v.find("AS") != std::string::npos) last = false;
             return CheckResult{last, last ? "" : "last command: " + (sent.empty() ? "none" : sent.back())};
         })},
        {"ledger: every reply buffer handed back once, every answer freed",
         session([&](Host& host, Component& component) {
             storm(host, component, options.seed, options.iterations);
             host.destroy(component);
             bool balanced = host.violations().empty() && host.outstandingReplies() == 0;
             return CheckResult{balanced, balanced ? "" : joinViolations(host)};
         })},
        {"drivers: with driver processes behind its devices, a storm of driver messages does not crash it",
         [&] {
             Host host(driverValidationSite());
             host.transcript().setRecordRevertives(false);
             Component& component = host.create(so, folder, name);
             if (!component.alive()) return CheckResult{false, "the export returned no object"};
             driverStorm(host, component, options.seed, options.iterations);
             host.destroy(component);
             return CheckResult{host.violations().empty(), joinViolations(host)};
         }},
    };

    int passed = 0;
    bool loaded = true;
    for (size_t i = 0; i < checks.size(); ++i) {
        CheckResult result;
        if (!loaded) {
            result = {false, "not run: the plug-in did not load"};
        } else {
            result = inChild(checks[i].body);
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
