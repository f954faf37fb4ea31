#include "kelm_flipping_link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace kelm_temporary_site {

FlippingLink::FlippingLink(const fs::path& path, const std::string& text)
    : path_(path),
      regular_(path.string() + ".regular"),
      pipe_(path.string() + ".pipe"),
      other_(path.string() + ".other") {
    std::ofstream(regular_, std::ios::binary) << text;
    mkfifo(pipe_.c_str(), 0600);
    pointAt(path_, regular_);
}

FlippingLink::~FlippingLink() {
    std::error_code ignored;
    for (const fs::path& file : {path_, other_, regular_, pipe_}) fs::remove(file, ignored);
}

void FlippingLink::pointAt(const fs::path& link, const fs::path& target) const {
    // The link is made aside and renamed over its place, so a reader never finds it missing.
    const std::string made = link.string() + ".new";
    unlink(made.c_str());
    if (symlink(target.filename().c_str(), made.c_str()) == 0) rename(made.c_str(), link.c_str());
}

void FlippingLink::flip(const std::atomic<bool>& done, std::atomic<int>& flips) const {
    // One link to the pipe stands aside, and the two change places in one call: a turn then takes
    // a few microseconds, as long as what a reader does between looking at a path and opening it,
    // so that readers meet the turn there often. Where the file system cannot exchange, a new
    // link is renamed over the path, turns that come more seldom.
    pointAt(other_, pipe_);
    bool exchanges = true;
    for (bool toPipe = true; !done; toPipe = !toPipe) {
        exchanges =
            exchanges && renameat2(AT_FDCWD, other_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) == 0;
        if (!exchanges) pointAt(path_, toPipe ? pipe_ : regular_);
        ++flips;
    }
}

bool FlippingLink::releaseWaitingReader() const {
    // Opening a pipe to write without waiting succeeds only while a reader has it open; that
    // reader's open returns, and its read finds the pipe empty and closed.
    const int writer = open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) return false;
    close(writer);
    return true;
}

FlipRace FlippingLink::race(int reads, const std::function<void()>& read, std::chrono::milliseconds stall) {
    std::atomic<bool> done{false};
    std::atomic<int> flips{0};
    std::atomic<int> readsDone{0};
    std::atomic<bool> blocked{false};
    std::thread flipper([&] { flip(done, flips); });
    std::thread watchdog([&] {
        using Clock = std::chrono::steady_clock;
        int seen = 0;
        Clock::time_point progress = Clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (readsDone != seen) {
                seen = readsDone;
                progress = Clock::now();
            } else if (Clock::now() - progress >= stall && releaseWaitingReader()) {
                blocked = true;
            }
        }
    });
    for (int i = 0; i < reads && !blocked; ++i) {
        read();
        ++readsDone;
    }
    done = true;
    flipper.join();
    watchdog.join();
    pointAt(path_, regular_);
    return FlipRace{readsDone, flips, blocked};
}

}  // namespace kelm_temporary_site
