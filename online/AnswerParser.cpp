/*
 * Keeps one mutex-guarded callback that is told body sizes.
 */
#include "online/AnswerParser.h"

#include <mutex>

namespace isles {
namespace {

std::mutex observerMutex;
std::function<void(std::size_t)> observer;

}  // namespace

void AnswerParser::SetObserver(std::function<void(std::size_t bodyBytes)> fn) {
    std::lock_guard lock(observerMutex);
    observer = std::move(fn);
}

void AnswerParser::Observe(std::size_t bodyBytes) {
    std::function<void(std::size_t)> fn;
    {
        std::lock_guard lock(observerMutex);
        // Copied under the lock but called after its release, so a callback may itself call
        // SetObserver without deadlocking.
        fn = observer;
    }
    if (fn) fn(bodyBytes);
}

}  // namespace isles
