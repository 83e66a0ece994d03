/*
 * Contact with a tagged car that has a rigidbody sets the flag, and ending contact with anything
 * clears it.
 */
#include "characters/HipPhysics.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collision.h"

namespace isles {

void HipPhysics::OnCollisionStay(const Collision& c) {
    if (!c.rigidbody || !c.gameObject || c.gameObject->tag != "Car") return;
    Carried = true;
    Debug::Log("Carried");
}

void HipPhysics::OnCollisionExit(const Collision&) { Carried = false; }

}  // namespace isles
