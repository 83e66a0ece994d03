/*
 * Ticks a chain of nested routines by resuming the innermost one when its wait is over.
 */
#include "engine/core/Routine.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace isles {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the active exception so that its type can be caught and logged.
        throw;
    } catch (const std::exception& e) {
        Debug::LogErrorf("routine ended by exception: {}", e.what());
    } catch (...) {
        Debug::LogError("routine ended by an unknown exception");
    }
}

bool Routine::Tick() {
    if (done()) return false;
    Handle leaf = handle_;
    while (leaf.promise().child) leaf = leaf.promise().child;
    auto& p = leaf.promise();
    if (!p.ready || p.ready()) {
        // Cleared before resuming, because the resumed body may install its next wait condition.
        p.ready = nullptr;
        leaf.resume();
    }
    return !done();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    float until = Time::time() + seconds;
    h.promise().ready = [until] { return Time::time() >= until; };
}

}  // namespace isles
