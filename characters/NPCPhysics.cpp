// NPC: movement (once per frame, as the player's physics-step movement) and the contact rules.
#include <array>
#include <string_view>

#include "characters/Bullet.h"
#include "characters/ModelNPC.h"
#include "characters/NPC.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace isles {
namespace {

constexpr float kKnockDownSpeed = 5;
constexpr float kImpactDamagePerSpeed = 5;
constexpr float kGroundDrag = 6;
constexpr float kAirSteering = 5;
constexpr float kSwimMultiplier = 5;
constexpr std::array<std::string_view, 6> kNoStepTags = {"Building", "Player", "NPC", "CopCar", "Car", "CopNPC"};

bool NoStepTag(const std::string& tag) {
    for (std::string_view t : kNoStepTags)
        if (tag == t) return true;
    return false;
}

}  // namespace

void NPC::Move() {
    Rigidbody* rb = Rbdy.get();
    if (!rb || rb->isKinematic) return;
    rb->AddForce({0, -gravity * rb->mass, 0});
    if (IsGrounded) {
        rb->drag = Mathf::MoveTowards(rb->drag, kGroundDrag, DragSpeed * Time::deltaTime());
        rb->angularDrag = 30;
        if (!WasRagdolled) {
            HorizontalStep({H, 0, V}, 1);
            if (canJump && Input::GetButtonDown("Jump")) {
                rb->AddForce({0, JumpForce, 0});
                if (ModelNPC* model = TheModelN.get(); model && model->Anim) model->Anim->SetBool("Jump", true);
            }
        } else {
            H = V = 0;
        }
        rb->useGravity = !InWater();
    } else {
        if (!WasRagdolled) {
            SwimMultiplier = InWater() ? kSwimMultiplier : 1.f;
            HorizontalStep({H / kAirSteering, 0, V / kAirSteering}, SwimMultiplier);
        } else {
            H = V = 0;
        }
        rb->useGravity = !InWater();
        rb->drag = 0;
        rb->angularDrag = 0;
    }
}

void NPC::HorizontalStep(Vector3 localInput, float scale) {
    Rigidbody& rb = *Rbdy;
    const Vector3 wanted = transform().TransformDirection(localInput) * (speed * SpeedMultiplier * scale);
    Vector3 change = wanted - rb.velocity;
    change.x = Mathf::Clamp(change.x, -maxVelocityChange, maxVelocityChange);
    change.z = Mathf::Clamp(change.z, -maxVelocityChange, maxVelocityChange);
    change.y = 0;
    rb.AddForce(change, ForceMode::VelocityChange);
}

void NPC::OnCollisionEnter(const Collision& c) {
    if (!c.rigidbody || !c.gameObject) return;
    if (c.gameObject->GetComponentInParent<Bullet>() || c.gameObject->GetComponentInParent<NPC>()) return;
    const float impact = c.rigidbody->speed();
    if (impact > kKnockDownSpeed) {
        IsRagdoll = true;
        Health -= kImpactDamagePerSpeed * impact;
    }
}

void NPC::OnCollisionStay(const Collision& c) {
    if (InVehicle || WasRagdolled || !c.gameObject || c.contacts.empty()) return;
    if (NoStepTag(c.gameObject->tag)) return;
    if (c.collider && NoStepTag(c.collider->gameObject().tag)) return;
    const float y = c.contacts.front().point.y;
    const float r = transform().position().y;
    if (!(r - MinStepHeight < y && y < r - MaxStepHeight)) return;
    Rigidbody* rb = Rbdy.get();
    const Vector3 velocity = rb ? rb->velocity : Vector3::zero();
    transform().SetPosition(transform().position() + StepUpOffset);
    if (rb) rb->velocity = velocity;
}

void NPC::OnTriggerStay(Collider& other) {
    if (other.gameObject().CompareTag("Car")) TempVeh = &other.gameObject();
}

void NPC::OnTriggerExit(Collider&) { TempVeh = nullptr; }

}  // namespace isles
