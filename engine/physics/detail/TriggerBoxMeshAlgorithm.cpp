/*
 * Tests a trigger box against triangles by separating axes and reports at most one contact, whose
 * place and depth are nominal. Handles picks the pairs; processCollision puts the box in the
 * mesh's frame and lets the mesh feed nearby triangles to FirstTouch, which takes each into the
 * box's frame for BoxTriangleOverlap. The contact goes into one manifold, taken in the
 * constructor, emptied at the start of each pass and released in the destructor.
 */
#include "engine/physics/detail/TriggerBoxMeshAlgorithm.h"

#include <algorithm>
#include <cmath>

namespace isles::detail {
namespace {

// The last comparison fails for a child of a compound: its wrapper carries the child shape while
// the object holds the compound.
bool IsBoxTrigger(const btCollisionObjectWrapper* w) {
    return w->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE && !w->getCollisionObject()->hasContactResponse() &&
           w->getCollisionObject()->getCollisionShape() == w->getCollisionShape();
}

// Bullet counts the empty shape among its concave types, so it has to be excluded by type.
bool IsWholeMesh(const btCollisionObjectWrapper* w) {
    const btCollisionShape* shape = w->getCollisionShape();
    return shape->isConcave() && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE && w->getCollisionObject()->getCollisionShape() == shape;
}

/// Whether the projections of a triangle and of a box onto an axis are apart.
bool Apart(const btVector3& axis, const btVector3& half, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btScalar pa = axis.dot(a), pb = axis.dot(b), pc = axis.dot(c);
    // Half the length of the box's shadow on the axis: half extents (1, 2, 3) on axis (0, 1, -1)
    // give 2 + 3 = 5. The axis need not be unit length, since the triangle's projections scale
    // with it.
    const btScalar radius = half.x() * std::fabs(axis.x()) + half.y() * std::fabs(axis.y()) + half.z() * std::fabs(axis.z());
    return std::min({pa, pb, pc}) > radius || std::max({pa, pb, pc}) < -radius;
}

/// Collects the first triangle that overlaps the box, in the mesh's frame.
class FirstTouch final : public btTriangleCallback {
public:
    FirstTouch(const btTransform& boxInMesh, const btVector3& half) : toBox_(boxInMesh.inverse()), half_(half) {}

    void processTriangle(btVector3* triangle, int, int) override {
        // The callback returns nothing that could end the mesh's walk, so later triangles are
        // dropped here before the costly test.
        if (touched) return;
        const btVector3 a = toBox_ * triangle[0], b = toBox_ * triangle[1], c = toBox_ * triangle[2];
        if (!BoxTriangleOverlap(half_, a, b, c)) return;
        touched = true;
        // The centroid stands in for the touching point and may lie outside the box. The normal is
        // left unnormalized and follows the triangle's winding.
        point = (triangle[0] + triangle[1] + triangle[2]) / 3;
        normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    }

    bool touched = false;
    btVector3 point{0, 0, 0}, normal{0, 1, 0};

private:
    btTransform toBox_;
    btVector3 half_;
};

}  // namespace

bool BoxTriangleOverlap(const btVector3& half, const btVector3& a, const btVector3& b, const btVector3& c) {
    // Separating axes: the box's faces, the triangle's face, and each box axis crossed with each edge.
    for (int i = 0; i < 3; ++i) {
        // In the box's frame its face axes are the coordinate axes, so plain components suffice.
        // The comparisons are strict, so exact touching counts as overlap.
        if (std::min({a[i], b[i], c[i]}) > half[i] || std::max({a[i], b[i], c[i]}) < -half[i]) return false;
    }
    const btVector3 edges[3] = {b - a, c - b, a - c};
    const btVector3 face = edges[0].cross(edges[1]);
    if (face.length2() > SIMD_EPSILON && Apart(face, half, a, b, c)) return false;
    const btVector3 axes[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    for (const btVector3& axis : axes)
        for (const btVector3& edge : edges) {
            const btVector3 across = axis.cross(edge);
            // An edge parallel to the box axis gives a cross product near zero, which has no
            // usable direction. Skipping an axis can only lean toward reporting an overlap, never
            // toward missing one.
            if (across.length2() > SIMD_EPSILON && Apart(across, half, a, b, c)) return false;
        }
    return true;
}

bool TriggerBoxMeshAlgorithm::Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    return (IsBoxTrigger(a) && IsWholeMesh(b)) || (IsBoxTrigger(b) && IsWholeMesh(a));
}

TriggerBoxMeshAlgorithm::TriggerBoxMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(info, a, b) {
    manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
}

TriggerBoxMeshAlgorithm::~TriggerBoxMeshAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void TriggerBoxMeshAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                               const btDispatcherInfo&, btManifoldResult* result) {
    // The pair must have passed Handles, in either order: the casts below rely on one side being a
    // box and the other concave.
    const bool boxFirst = IsBoxTrigger(a);
    const btCollisionObjectWrapper* boxSide = boxFirst ? a : b;
    const btCollisionObjectWrapper* meshSide = boxFirst ? b : a;
    const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
    const auto* mesh = static_cast<const btConcaveShape*>(meshSide->getCollisionShape());

    // Clearing first means that a pair that has moved apart is left with no contact when the
    // function returns early.
    manifold_->clearManifold();
    result->setPersistentManifold(manifold_);
    // The box as Bullet's contacts see it: its margin and the mesh's, and the distance at which a
    // contact counts.
    const btScalar reach = mesh->getMargin() + manifold_->getContactBreakingThreshold();
    // With a half extent of 0.5, a mesh margin of 0.04 and a threshold of 0.02, the tested half
    // extent is 0.56.
    const btVector3 half = box->getHalfExtentsWithMargin() + btVector3(reach, reach, reach);
    const btTransform boxInMesh = meshSide->getWorldTransform().inverse() * boxSide->getWorldTransform();
    btVector3 lo, hi;
    // These bounds only choose which triangles the mesh offers; for a turned box they are looser
    // than the box itself.
    btTransformAabb(half, 0, boxInMesh, lo, hi);
    FirstTouch touch(boxInMesh, half);
    mesh->processAllTriangles(&touch, lo, hi);
    if (!touch.touched) return;

    const btTransform& meshPose = meshSide->getWorldTransform();
    btVector3 normal = meshPose.getBasis() * touch.normal;
    // A triangle without area has no normal, so up is used instead of dividing by zero.
    normal = normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized();
    // The manifold result wants the normal on its second object, pointing toward the first.
    if (!boxFirst) normal = -normal;
    // The distance is not measured. A negative value means penetration, and it stays below the
    // threshold above which Bullet discards a contact.
    result->addContactPoint(normal, meshPose * touch.point, -manifold_->getContactBreakingThreshold());
}

void TriggerBoxMeshAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

}  // namespace isles::detail
