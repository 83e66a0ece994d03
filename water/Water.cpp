/*
 * Renews the in-water time of a Floatable found on the touching collider's rigidbody object, or on
 * the collider's own object.
 */
#include "water/Water.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "water/Floatable.h"

namespace isles {

void Water::Keep(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    GameObject& owner = body ? body->gameObject() : other.gameObject();
    if (Floatable* f = owner.GetComponent<Floatable>()) f->AddTime();
}

}  // namespace isles
