/*
 * Chooses an index by running one predicate, Test, over candidates in widening passes. The strict
 * form is tried on the current index, on random draws and then on a full scan; later scans switch
 * off its band and notLast flags in turn. The scans make the result certain where the draws could
 * miss a lone valid point.
 */
#include "vehicles/CargoPointChoice.h"

#include "engine/core/Random.h"

namespace isles {
namespace {

struct Test {
    const std::vector<Vector3>& points;
    const CargoPointRule& rule;
    bool band = true;
    bool notLast = true;

    bool operator()(int i) const {
        // Lets a caller pass -1 or a stale index as the current choice: it fails here before
        // points is read.
        if (i < 0 || i >= static_cast<int>(points.size())) return false;
        if (i == rule.alsoDiffersFrom) return false;
        if (notLast && i == rule.differsFrom) return false;
        if (!band) return true;
        const float d = Vector3::Distance(rule.from, points[static_cast<size_t>(i)]);
        return d >= rule.minDist && d <= rule.maxDist;
    }
};

int FirstPassing(const Test& test, int n) {
    for (int i = 0; i < n; ++i)
        if (test(i)) return i;
    return -1;
}

}  // namespace

int ChooseCargoPoint(const std::vector<Vector3>& points, int current, const CargoPointRule& rule) {
    const int n = static_cast<int>(points.size());
    if (n == 0) return -1;
    Test strict{points, rule};
    if (strict(current)) return current;
    for (int draw = 0; draw < kCargoPointDraws; ++draw) {
        const int i = Random::Range(0, n);
        if (strict(i)) return i;
    }
    if (int i = FirstPassing(strict, n); i >= 0) return i;
    // A one-point list may repeat its point: still no band, but a job.
    Test anyDistance{points, rule, false, n > 1};
    if (int i = FirstPassing(anyDistance, n); i >= 0) return i;
    if (rule.alsoDiffersFrom < 0) return -1;
    // With two points, differsFrom 0 and alsoDiffersFrom 1, the passes above reject both and this
    // one returns 0.
    return FirstPassing(Test{points, rule, false, false}, n);
}

}  // namespace isles
