/*
 * Unparents the door on waking, then moves it to the marker each frame until TheParent is gone.
 */
#include "vehicles/DoorPhysics.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {

void DoorPhysics::Awake() { transform().SetParent(nullptr, true); }

void DoorPhysics::Update() {
    if (!TheParent) {
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    if (DoorPos) transform().SetPosition(DoorPos->position());
}

}  // namespace isles
