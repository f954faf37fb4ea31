// kelm_panel_host: the panel-host simulator as a program.
//   kelm_panel_host run <scenario> [--site DIR] [--plugins DIR]... [--nested] [--quiet] [limits]
//   kelm_panel_host validate <plugin.so> [--seed N] [--iterations N] [--folder F] [limits]
// limits: [--time-limit SECONDS] [--memory-limit MIB] (0: none). Both modes do their work in a
// child process that this one watches (child_process.h).
#include "child_process.h"
#include "scenario.h"
#include "validate.h"
#include "watched_output.h"

#include <climits>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage:\n"
                 "  kelm_panel_host run <scenario> [--site DIR] [--plugins DIR]... [--nested] [--quiet] [limits]\n"
                 "  kelm_panel_host validate <plugin.so> [--seed N] [--iterations N] [--folder F] [limits]\n"
                 "limits: [--time-limit SECONDS] [--memory-limit MIB], 0 for none (default 120 s a step or check,\n"
                 "        2048 MiB)\n";
    return 2;
}

// The arguments after the target, one at a time, with the value an option takes.
class Arguments {
public:
    Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
    bool next() { return ++at_ < argc_; }
    std::string current() const { return argv_[at_]; }
    bool value(std::string* out) {
        if (at_ + 1 >= argc_) return false;
        *out = argv_[++at_];
        return true;
    }
    // A whole decimal number from min to max, nothing else in the argument.
    bool number(long long min, long long max, long long* out) {
        std::string text;
        if (!value(&text)) return false;
        const size_t digits = text.find_first_not_of('-') == 1 ? 1 : 0;
        if (text.size() <= digits || text.size() > digits + 18 ||
            text.find_first_not_of("0123456789", digits) != std::string::npos)
            return false;
        *out = std::stoll(text);
        return *out >= min && *out <= max;
    }
    bool number(int min, int max, int* out) {
        long long wide = 0;
        if (!number(min, max, &wide)) return false;
        *out = static_cast<int>(wide);
        return true;
    }

private:
    int argc_;
    char** argv_;
    int at_ = 2;
};

// The options both modes take; false when arg is none of them.
bool limitOption(const std::string& arg, Arguments& args, panel_host::ChildLimits* limits, bool* ok) {
    if (arg == "--time-limit") *ok = args.number(0, 86400, &limits->seconds);
    else if (arg == "--memory-limit") *ok = args.number(0, 1 << 20, &limits->memoryMiB);
    else return false;
    return true;
}

// Plays the scenario and reports each step as it begins, then the run's status. A transcript that
// could not be written is said, never taken for the component's fault.
void playReporting(const std::string& scenario, panel_host::RunOptions options, panel_host::WatchedOutput& output,
                   panel_host::ChildReport& report) {
    options.stepStarted = [&report](const std::string& where) {
        std::cout.flush();
        report.progress(where);
    };
    const int status = panel_host::runScenario(scenario, options, std::cout, std::cerr);
    report.end(output.verdict(status, scenario, "transcript", std::cerr), "");
}

// The scenario in a child process: a component that ends the process, crashes, loops or eats
// memory fails the run at the step it did so.
int superviseRun(const std::string& scenario, const panel_host::RunOptions& options, panel_host::WatchedOutput& output,
                 const std::vector<std::string>& childArguments, const panel_host::ChildLimits& limits) {
    using panel_host::ChildOutcome;
    const ChildOutcome outcome = panel_host::runInChild(
        [&](panel_host::ChildReport& report) { playReporting(scenario, options, output, report); }, childArguments,
        limits);
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(scenario, ec);
    const std::string where = !outcome.where.empty() ? outcome.where : ec ? scenario : absolute.string();
    if (outcome.ending == ChildOutcome::Ending::Reported && outcome.reason.empty()) return outcome.status;
    std::cerr << where << ": " << outcome.reason << "\n";
    if (outcome.ending == ChildOutcome::Ending::NotStarted) return 2;
    return outcome.ending == ChildOutcome::Ending::Reported && outcome.status != 0 ? outcome.status : 1;
}

int run(const std::string& scenario, Arguments args, panel_host::WatchedOutput& output) {
    panel_host::RunOptions options;
    panel_host::ChildLimits limits;
    std::string report;
    std::vector<std::string> childArguments{"run", scenario};  // the limits stay with the parent
    while (args.next()) {
        const std::string arg = args.current();
        std::string value;
        bool ok = true;
        if (limitOption(arg, args, &limits, &ok)) {
            if (!ok) return usage();
            continue;
        }
        if (arg == "--report") {
            if (!args.value(&report)) return usage();
            continue;
        }
        const bool takesValue = arg == "--site" || arg == "--plugins";
        if (takesValue && !args.value(&value)) return usage();
        if (arg == "--site") options.site = value;
        else if (arg == "--plugins") options.pluginDirs.emplace_back(value);
        else if (arg == "--nested") options.nested = true;
        else if (arg == "--quiet") options.quiet = true;
        else return usage();
        childArguments.push_back(arg);
        if (takesValue) childArguments.push_back(value);
    }
    if (report.empty()) return superviseRun(scenario, options, output, childArguments, limits);
    // A child started to play the scenario (where there is no fork).
    std::optional<panel_host::ChildReport> channel = panel_host::ChildReport::fromArgument(report);
    if (!channel) return usage();
    panel_host::prepareChildProcess();
    playReporting(scenario, options, output, *channel);
    return 0;
}

int validate(const std::string& plugin, Arguments args, panel_host::WatchedOutput& output) {
    panel_host::ValidateOptions options;
    while (args.next()) {
        const std::string arg = args.current();
        long long seed = 0;
        bool ok = true;
        if (limitOption(arg, args, &options.limits, &ok)) {
            if (!ok) return usage();
            continue;
        }
        if (arg == "--seed") {  // any seed it prints replays
            ok = args.number(0, UINT_MAX, &seed);
            options.seed = static_cast<unsigned>(seed);
        } else if (arg == "--iterations") {
            ok = args.number(0, INT_MAX, &options.iterations);
        } else if (arg == "--folder") {
            ok = args.value(&options.folder);
        } else if (arg == "--check") {  // how validate starts a check's child process where there is no fork
            ok = args.number(0, INT_MAX, &options.onlyCheck);
        } else if (arg == "--report") {
            ok = args.value(&options.report);
        } else {
            ok = false;
        }
        if (!ok) return usage();
    }
    const int status = panel_host::validatePlugin(plugin, options, std::cout, std::cerr);
    return output.verdict(status, plugin, "report", std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[1];
    panel_host::WatchedOutput output(std::cout);
    if (mode == "run") return run(argv[2], Arguments(argc, argv), output);
    if (mode == "validate") return validate(argv[2], Arguments(argc, argv), output);
    return usage();
}
