/*
 * Turns the vehicle's health into a ratio at each update and switches the smokes to match; with no
 * vehicle above it, they stay as they are.
 */
#include "vehicles/VehicleHealthEffects.h"

#include "common/VehicleManagerFace.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace isles {

int VehicleHealthEffects::EffectFor(float ratio) {
    // A limit belongs to the milder level: 0.8 shows nothing, 0.5 light.
    if (ratio >= 0.8f) return -1;
    if (ratio >= 0.5f) return 0;
    if (ratio >= 0.2f) return 1;
    return 2;
}

void VehicleHealthEffects::Awake() { vehicle_ = gameObject().GetComponentInParent<VehicleManagerFace>(); }

void VehicleHealthEffects::Update() {
    const VehicleManagerFace* v = vehicle_.get();
    if (!v) return;
    HealthRatio = Mathf::SafeDivide(v->Health, v->MaxHealth);
    const int shown = EffectFor(HealthRatio);
    for (int i = 0; i < static_cast<int>(TheEffects.size()); ++i)
        if (GameObject* fx = TheEffects[static_cast<size_t>(i)].get()) fx->SetActive(i == shown);
}

}  // namespace isles
