/*
 * Turns a list of points into a path measured by flat distance. The constructor fills lengths_
 * with one running total per point, so both vectors share an index, and records the bends; the
 * queries then walk the segments and convert between positions and distances through those totals.
 * Heights are ignored when measuring, but PointAt blends the full points and so returns a height.
 */
#include "vehicles/CourseLine.h"

#include <algorithm>
#include <cmath>

namespace isles {
namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

float FlatDistance(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

}  // namespace

CourseLine::CourseLine(std::vector<Vector3> points) : points_(std::move(points)) {
    float along = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) along += FlatDistance(points_[i - 1], points_[i]);
        lengths_.push_back(along);
    }
    for (size_t i = 1; i + 1 < points_.size(); ++i) {
        const Vector3 in = Flat(points_[i] - points_[i - 1]), out = Flat(points_[i + 1] - points_[i]);
        // A leg with almost no flat length has no heading, so no angle can be taken at this point.
        if (in.sqrMagnitude() < 1e-6f || out.sqrMagnitude() < 1e-6f) continue;
        const float turn = Vector3::Angle(in, out);
        corners_.push_back({lengths_[i], turn});
    }
}

float CourseLine::Project(Vector3 p) const {
    float best = 0, nearest = Mathf::Infinity;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vector3 a = Flat(points_[i]), ab = Flat(points_[i + 1]) - a;
        const float len2 = ab.sqrMagnitude();
        // The clamp keeps the nearest point on the segment itself, and a zero-length segment
        // counts as its start point.
        const float t = len2 > 0 ? std::clamp(Vector3::Dot(Flat(p) - a, ab) / len2, 0.f, 1.f) : 0.f;
        const float d = Vector3::Distance(Flat(p), a + ab * t);
        // The strict comparison lets the earlier segment win a tie, as where the line crosses
        // itself.
        if (d < nearest) nearest = d, best = lengths_[i] + t * (lengths_[i + 1] - lengths_[i]);
    }
    return best;
}

Vector3 CourseLine::PointAt(float along) const {
    if (points_.empty()) return Vector3::zero();
    if (along <= 0) return points_.front();
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        if (along > lengths_[i + 1]) continue;
        const float span = lengths_[i + 1] - lengths_[i];
        return Vector3::Lerp(points_[i], points_[i + 1], span > 0 ? (along - lengths_[i]) / span : 1.f);
    }
    return points_.back();
}

Vector3 CourseLine::DirectionAt(float along) const {
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        if (along <= lengths_[i + 1] || i + 2 == points_.size()) {
            const Vector3 d = Flat(points_[i + 1] - points_[i]);
            // A segment too short to have a heading is passed over, and the next one long enough
            // supplies it.
            if (d.sqrMagnitude() > 1e-6f) return d.normalized();
        }
    return Vector3::forward();
}

float CourseLine::CornerSpeed(float turn, float reach, float grip) {
    // The arc tangent to both legs stays reach from the corner when r (sec(turn/2) - 1) = reach.
    const float half = std::clamp(turn, 1.f, 179.f) * 0.5f * Deg2Rad;
    // A 90 degree turn with reach 2 gives 2 / (1.414 - 1), about 4.83 m; with grip 10 the speed is
    // about 6.9 m/s. The clamp on turn keeps this divisor above zero for a straight line and the
    // cosine above zero for a full reversal.
    const float radius = reach / (1 / std::cos(half) - 1);
    return std::sqrt(grip * radius);
}

}  // namespace isles
