/*
 * Turns one local edge-length vector into a Bullet box, a volume and world-space triangles.
 * BuildShape and Volume take the scale as an argument and ignore its sign, while AppendTriangles
 * places the corners through the object's transform and adds the centre itself.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Records.h"
#include "engine/scene/Transform.h"

namespace isles {
namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

void BoxCollider::SetSize(Vector3 value) {
    if (size_ == value) return;
    size_ = value;
    ShapeChanged();
}

void BoxCollider::BuildShape(detail::ShapeHolder& out, Vector3 scale) const {
    // Mirroring scales would give negative extents: size (1, 2, 1) at scale (-2, 1, 1) yields half
    // extents (1, 1, 0.5).
    Vector3 half = Abs(Vector3::Scale(size_, scale)) * 0.5f;
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    // Bullet keeps its margin inside the box: thin boxes need a thinner one.
    float smallest = std::min(half.x, std::min(half.y, half.z));
    // With a margin of 0.04, a half extent of 0.02 is below 0.08 and the margin drops to 0.01.
    if (smallest < 2 * box->getMargin()) box->setMargin(std::max(smallest * 0.5f, 1e-4f));
    out.shape = std::move(box);
}

float BoxCollider::Volume(Vector3 scale) const {
    Vector3 s = Abs(Vector3::Scale(size_, scale));
    return s.x * s.y * s.z;
}

void BoxCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const Transform& t = transform();
    const Vector3 half = size_ * 0.5f;
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign of x, y and z, so corner 5 is (+, -, +); the face
        // table depends on this numbering.
        Vector3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
        vertices.push_back(t.TransformPoint(center() + corner));
    }
    const Vector3 middle = t.TransformPoint(center());
    // Each face: its four corners in order around the face, then wound to face outward.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        Vector3 a = vertices[base + f[0]], b = vertices[base + f[1]], c = vertices[base + f[2]];
        Vector3 faceCenter = (a + c) * 0.5f;
        bool outward = Vector3::Dot(Vector3::Cross(b - a, c - a), faceCenter - middle) > 0;
        int q[4] = {f[0], f[1], f[2], f[3]};
        // Swapping the second and fourth corners reverses the loop but keeps the 0-2 diagonal: {0,
        // 2, 6, 4} becomes {0, 4, 6, 2}.
        if (!outward) std::swap(q[1], q[3]);
        for (int k : {q[0], q[1], q[2], q[0], q[2], q[3]}) indices.push_back(base + k);
    }
}

}  // namespace isles
