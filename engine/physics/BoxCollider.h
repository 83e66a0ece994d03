#pragma once
/// An oriented box.
#include "engine/physics/Collider.h"

namespace isles {

class BoxCollider final : public Collider {
public:
    /// Edge lengths in local space.
    Vector3 size() const { return size_; }
    void SetSize(Vector3 value);

private:
    void BuildShape(detail::ShapeHolder& out, Vector3 scale) const override;
    float Volume(Vector3 scale) const override;
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    Vector3 size_{1, 1, 1};
};

}  // namespace isles
