// Player: the physics-step movement and the contact rules.

#include "characters/Bullet.h"
#include "characters/CharacterMotion.h"
#include "characters/Model.h"
#include "characters/Player.h"
#include "common/CardFace.h"
#include "common/CardsShowFace.h"
#include "common/GameManagerFace.h"
#include "common/PrefsKeys.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "common/Coin.h"
#include "vehicles/VehiclePrice.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {
namespace {

// Seconds after leaving a vehicle during which that same vehicle cannot knock the player down:
// left at 20 s, it is ignored until 21.5 s.
constexpr float kExitGrace = 1.5f;
// Creative flight force per unit of mass, before SpeedMultiplier and V: a mass of 70 with both at
// 1 gets 14000 along the camera's forward axis.
constexpr float kFlightForce = 200;

// The vehicle a "Car" trigger belongs to: its manager's object, else its body's, else itself.
GameObject& VehicleOf(Collider& trigger) {
    if (auto* vm = trigger.gameObject().GetComponentInParent<VehicleManagerOld>()) return vm->gameObject();
    if (Rigidbody* rb = trigger.attachedRigidbody()) return rb->gameObject();
    return trigger.gameObject();
}

}  // namespace

// Move sees the InVehicle of the previous step, because the flag is refreshed from TheVehicle only
// afterwards. The jump request is dropped on every step, so one made in the air is not saved for
// the landing.
void Player::FixedUpdate() {
    if (!InVehicle) Move();
    InVehicle = static_cast<bool>(TheVehicle);
    jumpRequested_ = false;
}

void Player::Move() {
    Rigidbody* rb = Rbdy.get();
    if (!rb) return;
    const float mass = rb->mass;
    const bool creative = Creative();
    if (!creative) {
        // Scaled by mass so that the pull accelerates a light and a heavy body alike.
        rb->AddForce({0, -gravity * mass, 0});
    } else if (TheCam) {
        rb->AddForce(TheCam->forward() * (mass * SpeedMultiplier * kFlightForce * V));
    }
    // While a jump still rises, IsGrounded may stay true for a moment. This flag keeps the ground
    // branch, with its drag, off until the upward speed is used up.
    if (jumpRising_ && (rb->velocity.y <= 0 || creative)) jumpRising_ = false;
    if (IsGrounded && !jumpRising_) {
        // Drag builds up at DragSpeed per second instead of jumping to its ground value, so a
        // landing slows the player gradually.
        rb->drag = Mathf::MoveTowards(rb->drag, character::kGroundDrag, DragSpeed * Time::deltaTime());
        rb->angularDrag = 30;
        if (!WasRagdolled) {
            HorizontalStep({H, 0, V}, 1);
            if (canJump && jumpRequested_) {
                rb->AddForce({0, JumpForce, 0});
                // Ground drag left on here would eat into the jump.
                rb->drag = 0;
                jumpRising_ = true;
                if (Model* model = TheModelN.get(); model && model->Anim) model->Anim->SetBool("Jump", true);
            }
        }
        rb->useGravity = creative ? false : !InWater();
    } else {
        if (!WasRagdolled) {
            // Rewritten on each airborne step, so the swimming factor does not linger after
            // leaving the water.
            SwimMultiplier = InWater() ? character::kSwimMultiplier : 1.f;
            HorizontalStep({H / character::kAirSteering, 0, V / character::kAirSteering}, SwimMultiplier);
        }
        rb->useGravity = !InWater();
        rb->drag = 0;
        rb->angularDrag = 0;
    }
}

void Player::HorizontalStep(Vector3 localInput, float scale) {
    // The input is in the player's own axes and is turned to world space here: V = 1 means
    // straight ahead wherever he faces. Rbdy is dereferenced unchecked; Move has already returned
    // if it is null.
    character::HorizontalStep(*Rbdy, transform().TransformDirection(localInput) * (speed * SpeedMultiplier * scale),
                              maxVelocityChange);
}

void Player::OnCollisionEnter(const Collision& c) {
    if (!c.rigidbody || !c.gameObject) return;
    if (c.gameObject->GetComponentInParent<Bullet>() || c.gameObject->GetComponent<Player>()) return;
    // The vehicle just left rolls or drifts on beside the player: it does not knock him down.
    if (c.gameObject == leftVehicle_.get() && Time::time() < leftVehicleAt_ + kExitGrace) return;
    // The other body's own speed counts, not how fast the player runs into it. TheVehicle is
    // tested as well because InVehicle lags until the next FixedUpdate.
    if (c.rigidbody->speed() > character::kKnockDownSpeed && !InVehicle && !TheVehicle) {
        IsRagdoll = true;
        Debug::Log("Bomb");
    }
}

void Player::OnCollisionStay(const Collision& c) {
    if (InVehicle || WasRagdolled || !c.gameObject || c.contacts.empty()) return;
    if (c.gameObject->GetComponent<Player>()) return;
    character::StepUp(transform(), Rbdy.get(), c, MinStepHeight, MaxStepHeight, StepUpOffset);
}

void Player::OnTriggerEnter(Collider& other) {
    GameObject& obj = other.gameObject();
    if (obj.tag == "Coin" && !InVehicle && !TheVehicle)
        if (Coin* coin = obj.GetComponentInParent<Coin>()) coin->Collect();
    // Unlike coins, cards are also collected while seated.
    if (CardFace* card = obj.GetComponent<CardFace>()) {
        card->WasCollected();
        if (CardsShowFace* panel = TheManager ? TheManager->gameObject().GetComponent<CardsShowFace>() : nullptr)
            panel->ShowHolder();
    }
}

void Player::OnTriggerStay(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag != "Car" && tag != "CopCar") return;
    if (Creative()) {
        TempVeh = nullptr;
        ShopCar = nullptr;
        return;
    }
    // While he is seated or the shop is open, the earlier choice stays as it was.
    if (InVehicle || TheVehicle || ShopOpen()) return;
    GameObject& vehicle = VehicleOf(other);
    const VehiclePrice* price = vehicle.GetComponentInChildren<VehiclePrice>(true);
    // An unbought vehicle is offered for sale; one that is bought or has no price becomes the one
    // to enter.
    if (price && !price->IsBought) {
        ShopCar = &vehicle;
        return;
    }
    TempVeh = &vehicle;
    ShopCar = nullptr;
}

// Clears both whichever collider was left; if he still stands in another vehicle's trigger, the
// next OnTriggerStay sets the choice again.
void Player::OnTriggerExit(Collider&) {
    TempVeh = nullptr;
    ShopCar = nullptr;
}

}  // namespace isles
