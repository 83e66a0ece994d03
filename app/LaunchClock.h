#pragma once
/// Time since the process started, counted from the kernel's start time of the process so the
/// loading of the program and its libraries before `main` is included. The start-up milestones
/// are logged with it (the benchmarks read those lines).
namespace isles {

class LaunchClock {
public:
    /// Milliseconds since the process was started (10 ms resolution).
    static double MillisecondsSinceLaunch();
};

}  // namespace isles
