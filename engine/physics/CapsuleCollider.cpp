/*
 * Derives a Bullet capsule and its volume from radius, total height and axis. Both go through
 * ScaledRadius and ScaledHeight, so shape and mass weighting agree at any scale; setters request a
 * rebuild only on a real change.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/physics/detail/Records.h"

namespace isles {

void CapsuleCollider::SetRadius(float value) {
    if (radius_ == value) return;
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (height_ == value) return;
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    // Clamped before the comparison, since direction_ indexes the scale vector: 5 is stored as 2.
    value = Mathf::Clamp(value, 0, 2);
    if (direction_ == value) return;
    direction_ = value;
    ShapeChanged();
}

float CapsuleCollider::ScaledRadius(Vector3 scale) const {
    // Caps stay round, so the larger cross-axis scale wins: radius 0.5 along y at scale (1, 2, 3)
    // becomes 1.5.
    float a = std::fabs(scale[(direction_ + 1) % 3]), b = std::fabs(scale[(direction_ + 2) % 3]);
    return std::max(std::fabs(radius_) * std::max(a, b), 1e-4f);
}

float CapsuleCollider::ScaledHeight(Vector3 scale) const {
    return std::max(std::fabs(height_ * scale[direction_]), 2 * ScaledRadius(scale));
}

void CapsuleCollider::BuildShape(detail::ShapeHolder& out, Vector3 scale) const {
    float r = ScaledRadius(scale);
    // Bullet wants the length between cap centres: height 4 with radius 1.5 leaves 1.
    float cylinder = ScaledHeight(scale) - 2 * r;
    if (direction_ == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (direction_ == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
}

float CapsuleCollider::Volume(Vector3 scale) const {
    float r = ScaledRadius(scale);
    float cylinder = ScaledHeight(scale) - 2 * r;
    return Mathf::PI * r * r * cylinder + 4.f / 3.f * Mathf::PI * r * r * r;
}

}  // namespace isles
