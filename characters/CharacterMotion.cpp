/*
 * Changes characters' bodies directly: a capped horizontal push, a small lift over ledges, and
 * switches for ragdoll parts and layers. The functions keep no state of their own, so callers pass
 * in the limits and bodies on each call.
 */
#include "characters/CharacterMotion.h"

#include <array>
#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace isles::character {
namespace {

constexpr std::array<std::string_view, 6> kNoStepTags = {"Building", "Player", "NPC", "CopCar", "Car", "CopNPC"};

bool BlocksStep(const std::string& tag) {
    for (std::string_view t : kNoStepTags)
        if (tag == t) return true;
    return false;
}

}  // namespace

void HorizontalStep(Rigidbody& body, Vector3 wanted, float maxVelocityChange) {
    Vector3 change = wanted - body.velocity;
    // Each axis is capped alone. With a cap of 10, going from -10 to 4 m/s needs 14, gets 10 and
    // ends at 0.
    change.x = Mathf::Clamp(change.x, -maxVelocityChange, maxVelocityChange);
    change.z = Mathf::Clamp(change.z, -maxVelocityChange, maxVelocityChange);
    change.y = 0;
    body.AddForce(change, ForceMode::VelocityChange);
}

bool StepUp(Transform& root, Rigidbody* body, const Collision& c, float minStep, float maxStep, Vector3 offset) {
    if (!c.gameObject || c.contacts.empty()) return false;
    if (BlocksStep(c.gameObject->tag)) return false;
    if (c.collider && BlocksStep(c.collider->gameObject().tag)) return false;
    const float y = c.contacts.front().point.y;
    const float r = root.position().y;
    // Both limits are depths below the root, so minStep must be the larger. With the root at 10,
    // minStep 0.9 and maxStep 0.5, the contact must lie between 9.1 and 9.5.
    if (!(r - minStep < y && y < r - maxStep)) return false;
    const Vector3 velocity = body ? body->velocity : Vector3::zero();
    root.SetPosition(root.position() + offset);
    if (body) body->velocity = velocity;
    return true;
}

void SetRagdollBodies(GameObject& model, bool ragdoll, bool seated, Vector3 carry) {
    for (Collider* c : model.GetComponentsInChildren<Collider>(true)) c->SetEnabled(ragdoll);
    for (Rigidbody* rb : model.GetComponentsInChildren<Rigidbody>(true)) {
        // A seated ragdoll stays kinematic, so physics does not pull it out of its seat.
        rb->isKinematic = !ragdoll || seated;
        // The body falls the way the character was moving.
        if (ragdoll) rb->velocity = carry;
    }
}

void SetLayerWithBodies(GameObject* obj, int layer, bool kinematic) {
    if (!obj) return;
    obj->layer = layer;
    for (Transform* child : obj->transform().children()) {
        SetLayerWithBodies(&child->gameObject(), layer, kinematic);
        // Only descendants are switched; the body on the object first passed in keeps its setting.
        if (auto* rb = child->gameObject().GetComponent<Rigidbody>()) rb->isKinematic = kinematic;
    }
}

}  // namespace isles::character
