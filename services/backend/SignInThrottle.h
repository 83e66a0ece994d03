#pragma once
/// Counts failed sign-ins per account and per client address, so that guessing passwords is slow.
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace isles::backend {

/// Limits of the throttle.
struct SignInThrottleSettings {
    /// Failures of one account within the window before it is refused.
    size_t perAccount = 10;
    /// Failures from one client address within the window before it is refused.
    size_t perAddress = 50;
    /// How long a failure counts.
    std::chrono::seconds window{15 * 60};
    /// Accounts and addresses remembered at most; the oldest are forgotten first.
    size_t maxTracked = 100'000;
};

/// Failed sign-in attempts by key; every call is safe from any server thread.
class SignInThrottle {
public:
    using Clock = std::chrono::steady_clock;
    explicit SignInThrottle(SignInThrottleSettings settings = {}) : settings_(settings) {}

    /// True while the account or the address has used up its failures: refuse without checking.
    bool Blocked(const std::string& account, const std::string& address, Clock::time_point now = Clock::now());
    /// Records one failed attempt.
    void Failed(const std::string& account, const std::string& address, Clock::time_point now = Clock::now());

private:
    bool Over(const std::string& key, size_t limit, Clock::time_point now);
    void Add(const std::string& key, Clock::time_point now);

    SignInThrottleSettings settings_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> failures_;
    std::deque<std::string> order_;  // keys by first failure, for forgetting
    std::mutex mutex_;
};

}  // namespace isles::backend
