#include "progression/ghost/GhostSplit.h"

#include <cmath>

#include "engine/core/Format.h"

namespace isles {

std::string GhostSplit::Text() const {
    // Rounded first, so a split that shows as 0.00 never flips sign on the last digit.
    const double shown = std::round(static_cast<double>(delta) * 100.0) / 100.0;
    return (shown > 0 ? "+" : "-") + Format::N2(std::abs(shown));
}

Color GhostSplit::Tint() const {
    return std::round(delta * 100.f) > 0 ? Color::FromBytes(235, 64, 52) : Color::FromBytes(64, 210, 90);
}

}  // namespace isles
