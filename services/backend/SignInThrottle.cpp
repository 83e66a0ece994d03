/*
 * Keeps recent failure times per key under one mutex, with the prefixes "a:" and "c:" keeping
 * accounts and addresses apart. Failed adds to both keys; Blocked drops expired times, then
 * compares the counts with the limits. Over and Add expect the mutex to be held.
 */
#include "services/backend/SignInThrottle.h"

namespace isles::backend {

bool SignInThrottle::Over(const std::string& key, size_t limit, Clock::time_point now) {
    auto it = failures_.find(key);
    if (it == failures_.end()) return false;
    auto& times = it->second;
    while (!times.empty() && now - times.front() >= settings_.window) times.pop_front();
    // With a limit of 10, the tenth failure blocks the next attempt.
    return times.size() >= limit;
}

void SignInThrottle::Add(const std::string& key, Clock::time_point now) {
    auto [it, fresh] = failures_.try_emplace(key);
    // Each key is queued once, matching its map entry.
    if (fresh) order_.push_back(key);
    it->second.push_back(now);
    while (it->second.size() > settings_.perAddress + settings_.perAccount) it->second.pop_front();
    while (failures_.size() > settings_.maxTracked && !order_.empty()) {
        failures_.erase(order_.front());
        order_.pop_front();
    }
}

bool SignInThrottle::Blocked(const std::string& account, const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return Over("a:" + account, settings_.perAccount, now) || Over("c:" + address, settings_.perAddress, now);
}

void SignInThrottle::Failed(const std::string& account, const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Add("a:" + account, now);
    Add("c:" + address, now);
}

}  // namespace isles::backend
