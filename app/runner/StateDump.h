#pragma once
/// The state dump: every prefs key with its type, and every object with its pose and the
/// declared fields of its components, as JSON.
#include <string>

namespace isles {

class Scene;
class PrefsStore;

/// The dump as JSON text.
std::string BuildStateDump(const Scene& scene, const PrefsStore& prefs);
/// Writes the dump to a file (atomically); false with a log line on failure.
bool WriteStateDump(const std::string& path, const Scene& scene, const PrefsStore& prefs);

}  // namespace isles
