/*
 * Builds a Bullet sphere and its volume from the absolute radius times the largest absolute scale
 * component.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/physics/detail/Records.h"

namespace isles {
namespace {

float MaxAbs(Vector3 s) { return std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z))); }

}  // namespace

void SphereCollider::SetRadius(float value) {
    if (radius_ == value) return;
    radius_ = value;
    ShapeChanged();
}

void SphereCollider::BuildShape(detail::ShapeHolder& out, Vector3 scale) const {
    // The 1e-4 floor keeps a zero radius or scale from making an empty shape; Volume has no floor
    // and gives 0.
    out.shape = std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * MaxAbs(scale), 1e-4f));
}

float SphereCollider::Volume(Vector3 scale) const {
    float r = std::fabs(radius_) * MaxAbs(scale);
    return 4.f / 3.f * Mathf::PI * r * r * r;
}

}  // namespace isles
