// The program's report on its standard output -- run's transcript, validate's results -- watched
// as it is written, so that what became of it can be said at the end. A reader that stops
// reading (kelm_panel_host ... | head) closes the output: that is no fault of the work, which
// goes on to its own verdict, and stderr says where the report stops. Any other failure to
// write (a full disk) loses the report: stderr says so, and the program does not exit 0.
#pragma once

#include <memory>
#include <ostream>
#include <string>

namespace panel_host {

class WatchedOutput {
public:
    // Watches out from now on, until this object goes. A write to a closed output, or one past
    // the file size limit, then fails instead of ending the process (SIGPIPE, SIGXFSZ), here and
    // in the child processes started from here.
    explicit WatchedOutput(std::ostream& out);
    ~WatchedOutput();
    WatchedOutput(const WatchedOutput&) = delete;
    WatchedOutput& operator=(const WatchedOutput&) = delete;

    // After the work: writes out what is left, says on err what became of the report when not
    // all of it was written ("<subject>: the output closed before the end: the <report> stops
    // there"), and returns the status to exit with: the work's own, never 0 for a lost report.
    int verdict(int status, const std::string& subject, const std::string& report, std::ostream& err);

private:
    class Watch;
    std::ostream& out_;
    std::unique_ptr<Watch> watch_;
    std::streambuf* watched_;
};

}  // namespace panel_host
