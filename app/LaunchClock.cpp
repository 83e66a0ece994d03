#include "app/LaunchClock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace isles {
namespace {

/// Seconds after boot at which this process started; negative when /proc cannot tell.
double ProcessStartAfterBoot() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces and parentheses: the fields follow the last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 22 (starttime) is the 20th after the name.
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    try {
        return ticks > 0 ? std::stod(field) / static_cast<double>(ticks) : -1;
    } catch (...) {
        return -1;
    }
}

double SecondsAfterBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

struct Origin {
    /// What the process start is on the steady clock.
    std::chrono::steady_clock::time_point start;
    Origin() {
        const auto now = std::chrono::steady_clock::now();
        const double started = ProcessStartAfterBoot();
        const double since = started >= 0 ? SecondsAfterBoot() - started : 0;
        start = now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(since));
    }
};

// Taken during static initialisation, before main.
const Origin origin;

}  // namespace

double LaunchClock::MillisecondsSinceLaunch() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin.start).count();
}

}  // namespace isles
