#pragma once
/// A ribbon behind a moving object: points dropped as it moves, fading out after `time`.
#include <deque>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace isles {

class TrailRenderer : public Behaviour {
public:
    /// Seconds a point lives.
    float time = 1.f;
    float startWidth = 0.3f, endWidth = 0.f;
    Color startColor = Color::white();
    Color endColor = Color{1, 1, 1, 0};
    /// The object must move this far before a new point is dropped.
    float minVertexDistance = 0.1f;
    bool emitting = true;

    /// One point of the trail, newest last.
    struct Point {
        Vector3 position;
        float birth;
    };
    const std::deque<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }

    /// Drops old points and records the current position (LateUpdate, after all movement).
    void Sample(float now);
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::deque<Point> points_;
};

}  // namespace isles
