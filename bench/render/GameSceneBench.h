#pragma once
// The real game scene drawn offscreen (kept apart from the demo scene's benchmark).
#include <string>

namespace isles::bench {
/// Writes the live frame of the game scene two seconds after it starts to `file`; 0 on success.
int WriteGameScreenshot(const std::string& file);
}  // namespace isles::bench
