#pragma once
/// Picks a cargo job's pick-up or delivery point from a location list. The rules: a distance
/// band from the player, and the indices the choice must differ from. The choice always ends:
/// a bounded number of random draws, then a scan in list order, then the rules relaxed, and
/// -1 when no point can serve.
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace isles {

struct CargoPointRule {
    /// Where the distance band is measured from (the player).
    Vector3 from;
    /// The band, metres.
    float minDist = 0;
    float maxDist = std::numeric_limits<float>::infinity();
    /// The last choice of this list; kept out while the list has another point.
    int differsFrom = -1;
    /// The job's other end (a lumber pick-up is never its own delivery yard); always kept out.
    int alsoDiffersFrom = -1;
};

/// Random draws before the scan.
inline constexpr int kCargoPointDraws = 64;

/// `current` if it meets every rule; otherwise a random point that does; otherwise the first
/// in list order that does; otherwise the first that does once the band is dropped; otherwise,
/// for a pick-up tied to its delivery point, the first that may repeat the last choice. -1
/// when the list is empty or nothing qualifies.
int ChooseCargoPoint(const std::vector<Vector3>& points, int current, const CargoPointRule& rule);

}  // namespace isles
