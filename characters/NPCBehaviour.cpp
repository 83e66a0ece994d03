// NPC: the police actions and the path AI of each kind.
#include "characters/Look.h"
#include "characters/NPC.h"
#include "characters/Player.h"
#include "characters/WeaponManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {
namespace {

// Used both as the distance at which an attacker stops running and aims, and as the agent's
// stopping distance, so the two agree.
constexpr float kShootRange = 10;
constexpr float kHandReach = 1.5f;
// A new plan only for a target that moved this far; the agent keeps its path otherwise.
constexpr float kReplanDistance = 0.5f;

}  // namespace

// Runs for every kind of NPC, whatever its name says: having a ShootTarget is what makes an
// attacker. The old IsAttacking must be saved before it is overwritten, because firing from a
// vehicle depends on it.
void NPC::PoliceActions() {
    IsVehicleShoot = IsAttacking;
    IsAttacking = static_cast<bool>(ShootTarget);
    WeaponManager* w = weapons_.get();
    Look* aim = aim_.get();
    if (IsAttacking && !WasRagdolled) {
        if (!InVehicle) {
            if (w) {
                w->WhichWeapon = WhichWeaponAttack;
                w->IsShooting = true;
            }
            // Dist was measured by an earlier AiStep and is the distance to the agent's
            // destination, not directly to the target.
            if (Dist < kShootRange) {
                if (aim) aim->Target = ShootTarget;
                IsRunning = false;
            } else {
                IsRunning = true;
            }
        } else if (IsVehicleShoot) {
            if (w) {
                w->WhichWeapon = WhichWeaponAttack;
                w->IsShooting = true;
            }
            if (aim) aim->Target = ShootTarget;
        }
        return;
    }
    // Reached without a target, but also while limp or getting up, so a fallen attacker holsters
    // its weapon and draws it again once it is on its feet.
    if (w) {
        w->WhichWeapon = 0;
        w->IsShooting = false;
    }
    if (aim) aim->Target = NullTarget;
    IsRunning = false;
}

void NPC::Steer(float agentSpeed, float angular, float acceleration) {
    if (NavMeshAgent* agent = TheAgent.get()) {
        agent->speed = agentSpeed;
        agent->angularSpeed = angular;
        agent->acceleration = acceleration;
    }
}

// Both speeds are needed: the agent's 0 makes Turn hold the heading, the NPC's own 0 stops the
// body.
void NPC::StopAgent() {
    Steer(0, 0, 0);
    speed = 0;
}

void NPC::HeadFor(Vector3 target) {
    NavMeshAgent* agent = TheAgent.get();
    if (!agent || !agent->isOnNavMesh()) return;
    // A target 0.3 m from the current destination keeps the path; at 0.6 m a new one is planned.
    if (!agent->hasPath() || Vector3::Distance(agent->destination(), target) > kReplanDistance) agent->SetDestination(target);
}

// Picks one goal per step by priority: return to a vehicle, then attack, then accompany the
// player, then walk the route or hunt as a zombie. The agent supplies the heading, while speed
// drives the body.
void NPC::AiStep() {
    NavMeshAgent* agent = TheAgent.get();
    const bool onMesh = OnMesh();
    Player* p = ThePlayer();
    if (NPCTarget) {
        if (onMesh) {
            NPCTarget->SetPosition(agent->destination());
        } else if (p && p->InVehicle && p->TheVehicle) {
            const auto* vm = p->TheVehicle->GetComponent<VehicleManagerOld>();
            // Off the navmesh Turn faces this marker in the next step, so a companion walks to the
            // passenger door of the player's car, or to the player himself.
            NPCTarget->SetPosition(vm && vm->RightDoor ? vm->RightDoor->position() : p->TheVehicle->transform().position());
        } else if (TheP) {
            NPCTarget->SetPosition(TheP->position());
        }
    }
    if (agent) {
        // Pins the agent to the body so that its own motion cannot run ahead.
        agent->transform().SetPosition(transform().position());
        // Taken before HeadFor may choose a new destination, so the thresholds below judge the
        // goal of an earlier step.
        Dist = Vector3::Distance(transform().position(), agent->destination());
    }
    if (ShouldReturnToVehicle) {
        ReturnToVehicle(onMesh);
        return;
    }
    if (agent && !agent->enabled()) return;
    if (IsAttacking) {
        if (agent) agent->stoppingDistance = kShootRange;
        if (Dist > kShootRange) {
            if (onMesh) speed = 3;
            Steer(3.5f, 120, 100);
        } else {
            StopAgent();
        }
        if (IsCompanion) {
            // An attacking companion keeps following the player instead of closing in on its
            // target.
            if (onMesh && TheP) HeadFor(TheP->position());
        } else if (ShootTarget) {
            HeadFor(ShootTarget->position());
        }
        return;
    }
    if (IsCompanion) {
        if (onMesh) {
            HoldHand = false;
            if (p) p->HandHold = false;
            if (p && p->HandTarget) HeadFor(p->HandTarget->position());
            if (agent) agent->stoppingDistance = 1;
            if (Dist > 1) {
                // At 12 m it hurries at 6, at 4 m it walks at 3, and within 1 m it stops.
                speed = Dist > 10 ? 6.f : 3.f;
                Steer(3.5f, 600, 2000);
            } else {
                StopAgent();
            }
            return;
        }
        // Off the navmesh the companion walks straight to the player and takes his hand.
        HoldHand = PlayerDist < kHandReach;
        if (p) p->HandHold = HoldHand;
        // Between 1 and 1.5 m it holds the hand and still walks; nearer than 1 m it stands.
        if (PlayerDist < 1) {
            speed = 0;
            if (LeftHandHold && ActualHand) LeftHandHold->SetPosition(ActualHand->position());
        } else {
            speed = PlayerDist > 10 ? 6.f : 3.f;
        }
        return;
    }
    speed = 3;
    Steer(3.5f, 120, 100);
    if (agent) agent->stoppingDistance = 0;
    // An empty route or an index outside it gives no waypoint, and the agent keeps its last
    // destination.
    Transform* waypoint = WhichDest >= 0 && WhichDest < static_cast<int>(Destinations.size()) ? Destinations[WhichDest].get() : nullptr;
    if (IsZombie) {
        if (TheP) HeadFor(TheP->position());
    } else if (waypoint) {
        HeadFor(waypoint->position());
    }
    if (waypoint && Vector3::Distance(transform().position(), waypoint->position()) < MinDist) AdvanceRoute();
}

void NPC::AdvanceRoute() {
    const int count = static_cast<int>(Destinations.size());
    if (count == 0) return;
    // The route is closed: with 4 points, going forward 3 is followed by 0, and in reverse 0 by 3.
    if (IsReverse) WhichDest = WhichDest - 1 < 0 ? count - 1 : WhichDest - 1;
    else WhichDest = WhichDest + 1 >= count ? 0 : WhichDest + 1;
}

void NPC::ReturnToVehicle(bool onMesh) {
    NavMeshAgent* agent = TheAgent.get();
    if (agent) {
        // ManualUpdate switches the agent off while seated or getting up; the walk back needs its
        // path.
        agent->SetEnabled(true);
        agent->stoppingDistance = 0;
    }
    Steer(3.5f, 120, 100);
    if (onMesh) speed = 3;
    else speed = PlayerDist < 2 ? 0.f : PlayerDist > 10 ? 6.f : 3.f;
    const auto* vm = PrevCar ? PrevCar->GetComponent<VehicleManagerOld>() : nullptr;
    if (!vm) return;
    Transform* door = nullptr;
    if (IsCompanion) {
        door = vm->RightDoor.get();
        MinCarDoorDist = vm->DoorDist;
        if (door && IsGrounded && onMesh) HeadFor(door->position());
    } else {
        door = vm->LeftDoor.get();
        // No new path is asked for while the NPC is in the air.
        if (door && IsGrounded) HeadFor(door->position());
    }
    // VehicleRule reads this in the next step and turns it into a boarding request.
    if (door) AtDoor = Vector3::Distance(transform().position(), door->position()) < MinCarDoorDist;
}

}  // namespace isles
