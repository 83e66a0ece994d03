#pragma once
/// The split against the ghost as the HUD shows it.
#include <string>

#include "engine/core/Math.h"

namespace isles {

/// A split: the run's time less the ghost's at the same point (s).
struct GhostSplit {
    float delta = 0;

    /// "-0.42" when ahead or level, "+1.10" when behind, two decimals.
    std::string Text() const;
    /// Green when ahead or level, red when behind.
    Color Tint() const;
};

}  // namespace isles
