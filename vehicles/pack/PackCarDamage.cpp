/*
 * Deforms a vehicle's body meshes on impact and eases them back during repair. Start chooses the
 * renderers, and the first dent gives each of them a private mesh plus a record of its undented
 * vertices. Collisions feed contact points to Dent, which moves vertices of the private copies,
 * while Update moves them back towards the record. Dent, Update and Deformation all rely on the
 * two vertex arrays of a part keeping the same length and order.
 */
#include "vehicles/pack/PackCarDamage.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace isles {

void PackCarDamage::Start() {
    // Meshes under a wheel collider are left out, so the default choice never dents wheels. A list
    // that is already filled is used as it stands.
    if (Renderers.empty())
        for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
            if (!r->gameObject().GetComponentInParent<WheelCollider>()) Renderers.push_back(r);
}

// Meshes are shared between vehicles of a model: each damaged vehicle dents its own copy,
// made at the first dent so untouched traffic costs nothing.
void PackCarDamage::Collect() {
    collected_ = true;
    for (auto& ref : Renderers) {
        MeshRenderer* r = ref.get();
        if (!r || !r->mesh) continue;
        auto own = std::make_shared<Mesh>();
        own->vertices = r->mesh->vertices;
        own->normals = r->mesh->normals;
        own->colors = r->mesh->colors;
        own->uv = r->mesh->uv;
        own->triangles = r->mesh->triangles;
        own->RecalculateBounds();
        // The renderer must show the copy from here on, otherwise later vertex edits would not be
        // visible on this vehicle.
        r->mesh = own;
        parts_.push_back({ref, own, own->vertices});
    }
}

void PackCarDamage::Dent(Vector3 point, Vector3 direction, float impactSpeed) {
    if (!collected_) Collect();
    const Vector3 push = direction.normalized();
    // With the defaults a 10 m/s impact gives 0.12 m, and from 25 m/s the depth stays at 0.3 m.
    const float depth = std::min(MaxDent, impactSpeed * DentPerSpeed);
    for (Part& part : parts_) {
        if (!part.renderer) continue;
        const Transform& t = part.renderer->transform();
        bool changed = false;
        for (size_t i = 0; i < part.mesh->vertices.size(); ++i) {
            const Vector3 world = t.TransformPoint(part.mesh->vertices[i]);
            const float d = Vector3::Distance(world, point);
            // Also keeps the falloff below from dividing by zero, since a radius of 0 skips every
            // vertex.
            if (d >= DentRadius) continue;
            const Vector3 original = t.TransformPoint(part.original[i]);
            // Depth fades linearly with distance: 0.6 m from the contact, half the default radius,
            // a vertex moves half the depth.
            Vector3 moved = world + push * (depth * (1 - d / DentRadius));
            const Vector3 offset = moved - original;
            // Repeated hits add up on the already dented position, so the cap is measured from the
            // original place. Both points are in world space, which keeps the limit in metres on
            // scaled objects.
            if (offset.magnitude() > MaxDent) moved = original + offset.normalized() * MaxDent;
            part.mesh->vertices[i] = t.InverseTransformPoint(moved);
            changed = true;
        }
        if (!changed) continue;
        part.mesh->RecalculateNormals();
        part.mesh->RecalculateBounds();
        part.mesh->MarkChanged();
    }
}

float PackCarDamage::Deformation() const {
    float most = 0;
    for (const Part& part : parts_) {
        if (!part.renderer) continue;
        const Transform& t = part.renderer->transform();
        for (size_t i = 0; i < part.original.size(); ++i)
            most = std::max(most, Vector3::Distance(t.TransformPoint(part.mesh->vertices[i]), t.TransformPoint(part.original[i])));
    }
    return most;
}

void PackCarDamage::Update() {
    if (!Repairing) return;
    const float step = RepairSpeed * Time::deltaTime();
    bool whole = true;
    for (Part& part : parts_) {
        bool changed = false;
        for (size_t i = 0; i < part.original.size(); ++i) {
            Vector3& v = part.mesh->vertices[i];
            if (v == part.original[i]) continue;
            v = Vector3::MoveTowards(v, part.original[i], step);
            changed = true;
            // One vertex still short of its original place keeps the repair running for another
            // frame.
            if (!(v == part.original[i])) whole = false;
        }
        if (!changed) continue;
        part.mesh->RecalculateNormals();
        part.mesh->RecalculateBounds();
        part.mesh->MarkChanged();
    }
    // A body that was never dented has no parts, so its repair ends on the first update.
    if (whole) Repairing = false;
}

void PackCarDamage::OnCollisionEnter(const Collision& c) {
    const float impact = c.relativeVelocity.magnitude();
    if (impact < MinImpactSpeed) return;
    // At most four contacts are used, which bounds the cost, as each one visits every vertex of
    // every part.
    const size_t points = std::min<size_t>(c.contacts.size(), 4);
    for (size_t i = 0; i < points; ++i) Dent(c.contacts[i].point, c.contacts[i].normal, impact);
}

}  // namespace isles
