/*
 * Decides afresh each frame whether the overlay shows, from the seated vehicle's controllers and
 * its height.
 */
#include "core/EnvEffects.h"

#include "engine/scene/Scene.h"
#include "aeroplane/AeroplaneController.h"
#include "vehicles/PackCarController.h"

namespace isles {

void EnvEffects::Awake() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = p->GetComponent<Player>();
}

void EnvEffects::Update() {
    if (!WaterEffects) return;
    bool show = false;
    if (TheP && TheP->InVehicle && TheP->TheVehicle) {
        GameObject& v = *TheP->TheVehicle;
        // A vehicle carrying both controllers counts as an aeroplane and gets no overlay; a height
        // of exactly 0 is still above water.
        show = v.GetComponent<PackCarController>() && !v.GetComponent<AeroplaneController>() &&
               v.transform().position().y < 0;
    }
    WaterEffects->SetActive(show);
}

}  // namespace isles
