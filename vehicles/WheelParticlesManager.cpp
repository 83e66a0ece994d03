/*
 * Works at two rates: the water spray follows the vehicle's height on every call, while dust and
 * trails are refreshed only once the check time has passed. A refresh walks the wheels, reads the
 * ground contact and its material name, then switches one surface's effects on and the other's
 * off, or clears both.
 */
#include "vehicles/WheelParticlesManager.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "vehicles/Particles.h"

namespace isles {
namespace {

template <typename T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
    // The lists may be shorter than TheWheels, so a missing entry reads as null, which Show and
    // Trail ignore.
    return i < list.size() ? list[i].get() : nullptr;
}
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Trail(TrailRenderer* t, bool on) {
    if (t) t->emitting = on;
}

}  // namespace

void WheelParticlesManager::AllOff(size_t i) {
    Show(At(SandParticles, i), false);
    Show(At(GrassParticles, i), false);
    Trail(At(SandTrails, i), false);
    Trail(At(GrassTrails, i), false);
}

void WheelParticlesManager::ManualUpdate() {
    if (WaterParticle) WaterParticle->SetActive(!(transform().position().y > 0));
    const float now = Time::time();
    if (!(timestamp < now)) return;
    for (size_t i = 0; i < TheWheels.size(); ++i) {
        WheelCollider* w = TheWheels[i].get();
        GameObject* sand = At(SandParticles, i);
        WheelHit hit;
        const bool dustAboveSea = sand && sand->transform().position().y > 0;
        // The order matters: GetGroundHit fills hit, so its collider can be tested only
        // afterwards.
        if (!w || !dustAboveSea || !w->GetGroundHit(hit) || !hit.collider) {
            AllOff(i);
            continue;
        }
        const std::string& surface = hit.collider->material()->name;
        // The name must match in full, suffix included; a surface that is neither sand nor grass
        // clears the wheel's effects.
        const bool isSand = surface == "Sand (Instance)";
        if (!isSand && surface != "Grass (Instance)") {
            AllOff(i);
            continue;
        }
        GameObject* dust = isSand ? sand : At(GrassParticles, i);
        Trail(isSand ? At(SandTrails, i) : At(GrassTrails, i), true);
        Show(dust, w->isGrounded());
        Show(isSand ? At(GrassParticles, i) : sand, false);
        Trail(isSand ? At(GrassTrails, i) : At(SandTrails, i), false);
        if (dust)
            if (Particles* p = dust->GetComponentInParent<Particles>()) p->ManualUpdate();
    }
    timestamp = now + CheckRate;
}

}  // namespace isles
