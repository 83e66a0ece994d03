#include "progression/ghost/GhostCar.h"

#include <algorithm>
#include <map>

#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {
namespace {

// The pose of t in the space of frame (no shear: scales multiply per axis).
struct LocalPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
};

LocalPose PoseIn(const Transform& t, const Transform& frame) {
    LocalPose out;
    out.position = frame.InverseTransformPoint(t.position());
    out.rotation = Quaternion::Inverse(frame.rotation()) * t.rotation();
    for (const Transform* at = &t; at && at != &frame; at = at->parent()) out.scale = Vector3::Scale(out.scale, at->localScale());
    return out;
}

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
    std::map<const Material*, std::shared_ptr<Material>> tinted;
    std::map<const Transform*, Transform*> pivots;
    for (MeshRenderer* r : source.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->mesh || !r->sharedMaterial) continue;
        const Transform& part = r->transform();
        Transform* parent = &root->transform();
        const Transform* frame = &sourceRoot;
        if (const Transform* wheel = WheelOf(part, sourceRoot)) {
            Transform*& pivot = pivots[wheel];
            if (!pivot) {
                pivot = &scene.Create("GhostWheel", &root->transform())->transform();
                pivot->SetLocalPosition(sourceRoot.InverseTransformPoint(wheel->position()));
                ghost->Wheels.emplace_back(pivot);
            }
            parent = pivot;
            frame = wheel;
        }
        const LocalPose pose = PoseIn(part, *frame);
        GameObject* copy = scene.Create(part.gameObject().name, parent);
        copy->layer = part.gameObject().layer;
        copy->transform().SetLocalPosition(pose.position);
        copy->transform().SetLocalRotation(pose.rotation);
        copy->transform().SetLocalScale(pose.scale);
        std::shared_ptr<Material>& material = tinted[r->sharedMaterial.get()];
        if (!material) {
            material = std::make_shared<Material>(*r->sharedMaterial);
            material->transparent = true;
            material->color.a = kAlpha;
        }
        auto* drawn = copy->AddComponent<MeshRenderer>(r->mesh, material);
        drawn->castShadows = false;
    }
    // Front wheels steer: those ahead of the middle of the wheel base.
    float front = -1e9f, back = 1e9f;
    for (const auto& w : ghost->Wheels) {
        front = std::max(front, w->localPosition().z);
        back = std::min(back, w->localPosition().z);
    }
    for (const auto& w : ghost->Wheels) ghost->Steered.push_back(front > back && w->localPosition().z > (front + back) * 0.5f);
    return ghost;
}

void GhostCar::Show(const GhostSample& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    const Quaternion roll = Quaternion::Euler({pose.wheelSpin, 0, 0});
    const Quaternion steered = Quaternion::Euler({0, pose.steer, 0}) * roll;
    for (size_t i = 0; i < Wheels.size(); ++i)
        if (Wheels[i]) Wheels[i]->SetLocalRotation(Steered[i] ? steered : roll);
}

}  // namespace isles
