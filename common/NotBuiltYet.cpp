/*
 * Keeps the names already logged in one set shared by all callers; the mutex guards that set and
 * is released before the log call.
 */
#include "common/NotBuiltYet.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/Debug.h"

namespace isles {

void NotBuiltYet(std::string_view member) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> logged;
    {
        std::lock_guard lock(mutex);
        if (!logged.emplace(member).second) return;
    }
    Debug::Logf("{} not built yet", member);
}

}  // namespace isles
