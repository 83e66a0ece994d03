#pragma once
/// The line a road bot follows: the point it last passed, then the checkpoints ahead in order.
/// Distances are along the line in x-z, so hills do not stretch it.
#include <vector>

#include "engine/core/Math.h"

namespace isles {

/// A bend of the line: where it lies along the line (m) and how far the heading turns there (deg).
struct CourseCorner {
    float along = 0;
    float turn = 0;
};

class CourseLine {
public:
    CourseLine() = default;
    explicit CourseLine(std::vector<Vector3> points);

    bool empty() const { return points_.size() < 2; }
    /// Distance along the line of the point on it nearest to p; 0 before its start.
    float Project(Vector3 p) const;
    /// The point this far along the line, clamped to its ends.
    Vector3 PointAt(float along) const;
    /// Unit heading of the line this far along it (x-z, y = 0).
    Vector3 DirectionAt(float along) const;
    /// The bends at the inner points, in order.
    const std::vector<CourseCorner>& corners() const { return corners_; }
    float length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    /// Distance along the line to its i-th point.
    float AlongOf(size_t i) const { return i < lengths_.size() ? lengths_[i] : length(); }

    /// The speed at which a vehicle with this sideways grip (m/s^2) can turn through `turn`
    /// degrees on an arc that passes within `reach` metres of the corner point (m/s).
    static float CornerSpeed(float turn, float reach, float grip);

private:
    std::vector<Vector3> points_;
    std::vector<float> lengths_;  // along the line up to each point
    std::vector<CourseCorner> corners_;
};

}  // namespace isles
