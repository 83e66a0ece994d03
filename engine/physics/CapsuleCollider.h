#pragma once
/// A capsule along a local axis; height includes both caps.
#include "engine/physics/Collider.h"

namespace isles {

class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);
    /// Total length including the caps (clamped to at least twice the radius).
    float height() const { return height_; }
    void SetHeight(float value);
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int value);

private:
    void BuildShape(detail::ShapeHolder& out, Vector3 scale) const override;
    float Volume(Vector3 scale) const override;
    float ScaledRadius(Vector3 scale) const;
    float ScaledHeight(Vector3 scale) const;

    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace isles
