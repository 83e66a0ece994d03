#pragma once
/// A sphere; a non-uniform scale uses its largest component.
#include "engine/physics/Collider.h"

namespace isles {

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);

private:
    void BuildShape(detail::ShapeHolder& out, Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

    float radius_ = 0.5f;
};

}  // namespace isles
