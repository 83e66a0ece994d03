/*
 * Build sorts the source's meshes by what they move with, the body or one wheel, bakes each group
 * into that frame's local space and gives it a holder object. Show then has only to place the root
 * and turn the wheel holders. Wheels and Steered are filled in the same order, and Show reads both
 * by one index.
 */
#include "progression/ghost/GhostCar.h"

#include <algorithm>
#include <map>

#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {
namespace {

// Climbs from a part towards the root and returns the nearest transform with a wheel collider, so
// trim below a wheel turns with it. Null means the part belongs to the body; the root itself is
// not tested.
const Transform* WheelOf(const Transform& t, const Transform& root) {
    for (const Transform* at = &t; at && at != &root; at = at->parent())
        if (at->gameObject().GetComponent<WheelCollider>()) return at;
    return nullptr;
}

}  // namespace

GhostCar* GhostCar::Build(Scene& scene, const GameObject& source) {
    GameObject* root = scene.Create("Ghost");
    root->layer = source.layer;
    auto* ghost = root->AddComponent<GhostCar>();
    const Transform& sourceRoot = source.transform();
    // Every part is baked, in its own colour, into one mesh for the body and one per wheel,
    // all drawn with one see-through material: a few draws whatever the vehicle's part count.
    auto material = std::make_shared<Material>(Color{1, 1, 1, kAlpha});
    material->transparent = true;
    std::map<const Transform*, std::shared_ptr<Mesh>> baked;
    // Keeps the frames in the order they were met, since the map sorts by address.
    std::vector<const Transform*> frames;
    for (const MeshRenderer* r : source.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->mesh || !r->sharedMaterial) continue;
        const Transform& part = r->transform();
        const Transform* wheel = WheelOf(part, sourceRoot);
        const Transform& frame = wheel ? *wheel : sourceRoot;
        std::shared_ptr<Mesh>& mesh = baked[&frame];
        if (!mesh) {
            mesh = std::make_shared<Mesh>();
            mesh->name = "Ghost " + frame.gameObject().name;
            frames.push_back(&frame);
        }
        Color tint = r->sharedMaterial->color;
        // Opacity comes from the shared material, so the baked colour is opaque.
        tint.a = 1;
        // Vertices go from part space through world space into the frame's, so turning a holder
        // pivots them about the wheel's own origin.
        mesh->Append(*r->mesh, frame.worldToLocalMatrix() * part.localToWorldMatrix(), tint);
    }
    for (const Transform* frame : frames) {
        GameObject* holder = root;
        if (frame != &sourceRoot) {
            holder = scene.Create("GhostWheel", &root->transform());
            holder->layer = root->layer;
            holder->transform().SetLocalPosition(sourceRoot.InverseTransformPoint(frame->position()));
            ghost->Wheels.emplace_back(&holder->transform());
        }
        auto* drawn = holder->AddComponent<MeshRenderer>(baked[frame], material);
        drawn->castShadows = false;
        drawn->receiveShadows = false;
    }
    // Front wheels steer: those ahead of the middle of the wheel base.
    float front = -1e9f, back = 1e9f;
    for (const auto& w : ghost->Wheels) {
        front = std::max(front, w->localPosition().z);
        back = std::min(back, w->localPosition().z);
    }
    // Wheels at z 1.4 and -1.2 have their middle at 0.1, so the first steers. With one wheel, or
    // equal z, none do.
    for (const auto& w : ghost->Wheels) ghost->Steered.push_back(front > back && w->localPosition().z > (front + back) * 0.5f);
    return ghost;
}

void GhostCar::Show(const GhostSample& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    const Quaternion roll = Quaternion::Euler({pose.wheelSpin, 0, 0});
    // Roll first, then steering: the steering axis stays upright instead of rolling with the
    // wheel.
    const Quaternion steered = Quaternion::Euler({0, pose.steer, 0}) * roll;
    for (size_t i = 0; i < Wheels.size(); ++i)
        if (Wheels[i]) Wheels[i]->SetLocalRotation(Steered[i] ? steered : roll);
}

}  // namespace isles
