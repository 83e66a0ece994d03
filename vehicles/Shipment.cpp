/*
 * Keeps the game manager's map location on the towed trailer's current target while a job runs,
 * and resets it to zero through DisableMap.
 */
#include "vehicles/Shipment.h"

#include "common/GameManagerFace.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "vehicles/Trailer.h"

namespace isles {

void Shipment::Awake() {
    if (!TheMan) TheMan = gameObject().GetComponent<GameManagerFace>();
}

void Shipment::Update() {
    if (!OnMission) return;
    if (!TheMan) TheMan = GameManagerFace::Find();
    GameManagerFace* gm = TheMan.get();
    if (!gm) return;
    gm->HuntVehicleCards = nullptr;
    const Trailer* cargo = ActiveCargo ? ActiveCargo->GetComponent<Trailer>() : nullptr;
    // Without a cargo or target the previous map location stays.
    if (cargo && cargo->CurrentTarget) gm->MapLocation = cargo->CurrentTarget->position();
}

void Shipment::DisableMap() {
    // Works before Awake or Update has found the manager, by looking it up here.
    if (GameManagerFace* gm = TheMan ? TheMan.get() : GameManagerFace::Find()) gm->MapLocation = Vector3::zero();
}

void Shipment::DeclareFields(FieldRegistry& f) {
    f.Field("OnMission", OnMission);
}

}  // namespace isles
