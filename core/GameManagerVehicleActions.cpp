// GameManager's vehicle actions: repair, boost, pick-up, upside reset and the trailer buttons.
// Each acts on the vehicle the player sits in; with none it does nothing and charges nothing.
#include "common/CoinBalance.h"
#include "core/GameManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/AutoShop.h"
#include "vehicles/SafePositions.h"
#include "vehicles/VehicleNitro.h"
#include "vehicles/pack/PackCarDamage.h"

namespace isles {
namespace {

constexpr int kRepairCost = 10000;
constexpr int kBoostCost = 3000;
/// How far ResetUpside lifts the vehicle, metres.
constexpr float kResetLift = 2;

void Play(const Ref<AudioSource>& sound) {
    if (sound) sound->Play();
}

// Null when nothing is coupled or when the coupled object has no Trailer component, so callers
// test the result before using it.
Trailer* CoupledTrailer(const VehicleManagerOld& vehicle) {
    return vehicle.TheTrailer ? vehicle.TheTrailer->GetComponent<Trailer>() : nullptr;
}

}  // namespace

void GameManager::FixCar() {
    VehicleManagerOld* vehicle = SeatedVehicle();
    if (!vehicle) return;
    const float now = Time::time();
    // A press during the cooldown ends here, before the balance is looked at, so it neither
    // charges nor opens the free-repair prompt.
    if (!(FixTimestamp < now)) return;
    // The limit works out at 9999: a balance of exactly 10000 pays and is left at 0, while 9999
    // opens the prompt and leaves health, timers and coins alone.
    if (CoinBalance::Get() <= kRepairCost - 1) {
        if (FreeFixUi) FreeFixUi->SetActive(true);
        return;
    }
    vehicle->Health = vehicle->MaxHealth;
    TimeFill = 0;
    FixTimestamp = now + FixTime;
    AddFixTime();
    if (PackCarDamage* damage = vehicle->gameObject().GetComponent<PackCarDamage>()) {
        damage->Repairing = true;
        Play(RepairSound);
    }
    CoinBalance::Add(-kRepairCost);
}

void GameManager::AddFixTime() {
    ShowFixTimestamp = Time::time() + 1;
    ShowTimeFill = 0;
}

void GameManager::CloseFreeFixUI() {
    if (FreeFixUi) FreeFixUi->SetActive(false);
}

void GameManager::RepairPickup() {
    VehicleManagerOld* vehicle = SeatedVehicle();
    if (!vehicle) return;
    GameObject& go = vehicle->gameObject();
    SafePositions* safe = go.GetComponent<SafePositions>();
    if (!safe || !safe->SafePoint) return;
    // A safe point whose shop is gone counts as unset.
    const AutoShop* shop = safe->SafePoint->gameObject().GetComponentInParent<AutoShop>();
    // Outside a challenge the shop and its pick-up spot are both needed below, so a missing one
    // ends the call before the trailer is uncoupled. In a challenge neither is read.
    if (!InChallenge && (!shop || !shop->PickUpPos)) return;
    if (Trailer* trailer = CoupledTrailer(*vehicle)) trailer->DisengageTrailer();
    if (InChallenge) {
        safe->timestamp = 0;
        return;
    }
    Rigidbody* body = vehicle->rbdy.get();
    // The body is kinematic during the move and loses its speed before it is released, so the
    // vehicle arrives at rest. It ends non-kinematic whatever it was before.
    if (body) body->isKinematic = true;
    go.transform().SetPositionAndRotation(shop->PickUpPos->position(), Quaternion::Euler(shop->PickUpPos->eulerAngles()));
    if (body) {
        body->velocity = Vector3::zero();
        body->angularVelocity = Vector3::zero();
        body->isKinematic = false;
    }
}

void GameManager::BoostVehicle() {
    VehicleManagerOld* vehicle = SeatedVehicle();
    if (!vehicle) return;
    const float now = Time::time();
    const bool free = CollectibleBoost;
    // Both timers must have run out, and exactly 3000 coins is enough. A collected boost skips
    // these tests and the nitro check below, yet it restarts both timers too.
    const bool ready = BoostTimestamp < now && boostCooldownTimestamp < now && CoinBalance::Get() >= kBoostCost;
    if (!ready && !free) return;
    // A vehicle whose nitro cannot push is not charged for a boost it would not feel.
    const VehicleNitro* nitro = vehicle->gameObject().GetComponent<VehicleNitro>();
    if (!free && !(nitro && nitro->mode == VehicleNitro::Mode::Impulse)) return;
    CooldownFillTime = 0;
    BoostTimeFill = 0;
    BoostTimestamp = now + BoostTime;
    boostCooldownTimestamp = now + CoolTime;
    if (!free) CoinBalance::Add(-kBoostCost);
    Play(NitroSound);
    CollectibleBoost = false;
}

void GameManager::ResetUpside() {
    VehicleManagerOld* vehicle = SeatedVehicle();
    if (!vehicle) return;
    Transform& t = vehicle->transform();
    const Vector3 angles = t.eulerAngles();
    // Roll alone is cleared: angles of (10, 90, 180) become (10, 90, 0), two metres higher. Pitch
    // and heading stay, and so does the linear velocity; the next line stops just the spin.
    t.SetPositionAndRotation(t.position() + Vector3{0, kResetLift, 0}, Quaternion::Euler(angles.x, angles.y, 0));
    if (Rigidbody* body = vehicle->rbdy.get()) body->angularVelocity = Vector3::zero();
}

// Takes the trailer from TrailerToBe, while DisEngageTrailer finds it through the seated vehicle.
void GameManager::EngageTrailer() {
    if (GameObject* go = TrailerToBe.get())
        if (Trailer* trailer = go->GetComponent<Trailer>()) trailer->EngageTrailer();
}

void GameManager::DisEngageTrailer() {
    if (VehicleManagerOld* vehicle = SeatedVehicle())
        if (Trailer* trailer = CoupledTrailer(*vehicle)) trailer->DisengageTrailer();
}

void GameManager::ClearMarker() {
    MapLocation = Vector3::zero();
    HuntVehicleCards = nullptr;
    CardHunt = false;
}

}  // namespace isles
