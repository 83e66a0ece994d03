// NPC: movement (once per frame, as the player's physics-step movement) and the contact rules.

#include "characters/Bullet.h"
#include "characters/CharacterMotion.h"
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

// Health lost per unit of speed: an impact at 12, if that is above the knock-down speed, takes 60.
constexpr float kImpactDamagePerSpeed = 5;

}  // namespace

void NPC::Move() {
    Rigidbody* rb = Rbdy.get();
    if (!rb || rb->isKinematic) return;
    // Scaled by mass, so heavy and light characters fall alike; it applies in water too, where
    // only useGravity is switched off.
    rb->AddForce({0, -gravity * rb->mass, 0});
    if (IsGrounded) {
        // Drag climbs by at most DragSpeed per second, and the airborne branch resets it to 0, so
        // each landing brakes gradually.
        rb->drag = Mathf::MoveTowards(rb->drag, character::kGroundDrag, DragSpeed * Time::deltaTime());
        rb->angularDrag = 30;
        if (!WasRagdolled) {
            HorizontalStep({H, 0, V}, 1);
            if (canJump && Input::GetButtonDown("Jump")) {
                rb->AddForce({0, JumpForce, 0});
                if (ModelNPC* model = TheModelN.get(); model && model->Anim) model->Anim->SetBool("Jump", true);
            }
        } else {
            // Input is dropped while getting up, so no stale steering is left over.
            H = V = 0;
        }
        rb->useGravity = !InWater();
    } else {
        if (!WasRagdolled) {
            SwimMultiplier = InWater() ? character::kSwimMultiplier : 1.f;
            HorizontalStep({H / character::kAirSteering, 0, V / character::kAirSteering}, SwimMultiplier);
        } else {
            H = V = 0;
        }
        rb->useGravity = !InWater();
        rb->drag = 0;
        rb->angularDrag = 0;
    }
}

void NPC::HorizontalStep(Vector3 localInput, float scale) {
    // Turns local input into a world-space target velocity; Rbdy is dereferenced unchecked, so
    // callers must test it first, as Move does.
    character::HorizontalStep(*Rbdy, transform().TransformDirection(localInput) * (speed * SpeedMultiplier * scale),
                              maxVelocityChange);
}

void NPC::OnCollisionEnter(const Collision& c) {
    if (!c.rigidbody || !c.gameObject) return;
    // Parents are searched too, so a hit by a child collider of a bullet or another NPC is also
    // ignored.
    if (c.gameObject->GetComponentInParent<Bullet>() || c.gameObject->GetComponentInParent<NPC>()) return;
    // This is the other body's own speed, not the closing speed: running into a parked car does no
    // harm.
    const float impact = c.rigidbody->speed();
    if (impact > character::kKnockDownSpeed) {
        IsRagdoll = true;
        Health -= kImpactDamagePerSpeed * impact;
    }
}

void NPC::OnCollisionStay(const Collision& c) {
    if (InVehicle || WasRagdolled || !c.gameObject || c.contacts.empty()) return;
    character::StepUp(transform(), Rbdy.get(), c, MinStepHeight, MaxStepHeight, StepUpOffset);
}

void NPC::OnTriggerStay(Collider& other) {
    if (other.gameObject().CompareTag("Car")) TempVeh = &other.gameObject();
}

// Leaving any trigger clears TempVeh; if a car's trigger still overlaps, the next OnTriggerStay
// sets it again.
void NPC::OnTriggerExit(Collider&) { TempVeh = nullptr; }

}  // namespace isles
