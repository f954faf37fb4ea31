// The local time the components of a host read: the host's local time at start, moved on by its
// virtual time, so booking ends and other clock checks are played in virtual time.
#include "host_internal.h"

#include "kelm_win32_time.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace panel_host {

namespace {

// A FILETIME counts steps of 100 nanoseconds.
constexpr uint64_t ticksPerMillisecond = 10000;

// The attached hosts in order of attaching; the last one gives the time. The pointers are not
// owned, so a host has to be detached before it is destroyed.
std::vector<Host::Impl*>& clockedHosts() {
    static std::vector<Host::Impl*> hosts;
    return hosts;
}

// Milliseconds may be left out, which gives 6 fields and ms 0. The closing %c catches a character
// after the milliseconds: the count becomes 8 and the text is refused.
bool parseLocalTime(const std::string& text, FILETIME* start) {
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    char end = 0;
    const int fields = std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u.%3u%c", &year, &month, &day, &hour,
                                   &minute, &second, &ms, &end);
    if (fields != 6 && fields != 7) return false;
    const SYSTEMTIME time{static_cast<WORD>(year),   static_cast<WORD>(month),  0,
                          static_cast<WORD>(day),    static_cast<WORD>(hour),   static_cast<WORD>(minute),
                          static_cast<WORD>(second), static_cast<WORD>(ms)};
    return SystemTimeToFileTime(&time, start) != 0;
}

// A start time that does not parse is replaced by the default of HostOptions. The clock is added
// in ticks, so 1500 ms adds 15,000,000, and a negative clock counts as 0.
void readHostClock(const Host::Impl& impl, SYSTEMTIME* time) {
    FILETIME start{};
    if (!parseLocalTime(impl.options.localTimeAtStart, &start)) {
        parseLocalTime(HostOptions().localTimeAtStart, &start);
    }
    const uint64_t count = ((static_cast<uint64_t>(start.dwHighDateTime) << 32) | start.dwLowDateTime) +
                           static_cast<uint64_t>(std::max<int64_t>(impl.clock, 0)) * ticksPerMillisecond;
    const FILETIME now{static_cast<DWORD>(count), static_cast<DWORD>(count >> 32)};
    FileTimeToSystemTime(&now, time);
}

}  // namespace

// The callback is set for the first host only. It looks up the last host at each call, so later
// hosts take over without setting it again.
void attachLocalClock(Host::Impl* impl) {
    if (clockedHosts().empty()) {
        kelm_win32::setLocalClock([](SYSTEMTIME* time) {
            if (!clockedHosts().empty()) readHostClock(*clockedHosts().back(), time);
        });
    }
    clockedHosts().push_back(impl);
}

// Hosts may leave in any order: when the last attached one goes, the one before it gives the time
// again. The callback is cleared once none is left.
void detachLocalClock(Host::Impl* impl) {
    auto& hosts = clockedHosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), impl), hosts.end());
    if (hosts.empty()) kelm_win32::setLocalClock({});
}

}  // namespace panel_host
