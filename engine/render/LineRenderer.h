#pragma once
/// A camera-facing polyline through points (ropes, chains, tow lines).
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace isles {

class LineRenderer : public Component {
public:
    std::vector<Vector3> positions;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    /// Points are world positions; otherwise local to the object.
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    /// Sets point i; out-of-range indices are ignored.
    void SetPosition(int i, Vector3 p) {
        if (i >= 0 && i < positionCount()) positions[i] = p;
    }
    Vector3 GetPosition(int i) const { return i >= 0 && i < positionCount() ? positions[i] : Vector3{}; }
    /// The points in world space.
    std::vector<Vector3> WorldPositions() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace isles
