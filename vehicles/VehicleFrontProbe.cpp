/*
 * Works on demand: nothing is cast until Check() is called, and its result stands until the next
 * call.
 */
#include "vehicles/VehicleFrontProbe.h"

#include "characters/Player.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace isles {

void VehicleFrontProbe::Check() {
    const Transform& t = transform();
    const Rigidbody* own = gameObject().GetComponentInParent<Rigidbody>();
    // Cleared first, so a ray that meets nothing acceptable reports no hit. HitPos then keeps its
    // older point; read it only while HasHit is true.
    HasHit = false;
    // Triggers are skipped: every vehicle carries a boarding zone wider than its body.
    for (const RaycastHit& hit : Physics::RaycastAll(t.position(), t.forward(), Dist, LayerMask, QueryTriggerInteraction::Ignore)) {
        if (own && hit.rigidbody == own) continue;
        GameObject& other = hit.collider->gameObject();
        if (other.CompareTag("Player") || other.GetComponentInParent<Player>()) continue;
        HasHit = true;
        HitPos = hit.point;
        return;
    }
}

}  // namespace isles
