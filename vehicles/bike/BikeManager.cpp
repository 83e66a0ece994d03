/*
 * Does two jobs for one bike: copies the hand brake into the input hub while PlayerOn is set, and
 * recovers a crashed bike when the player is near. Recovery is reached by distance in Update or by
 * contact in OnTriggerStay, and both end in Reset, which clears the crash and raises a request
 * flag.
 */
#include "vehicles/bike/BikeManager.h"

#include "common/PlayerFace.h"
#include "common/GameManagerFace.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "vehicles/BikeController.h"
#include "vehicles/bike/controlHub.h"

namespace isles {

void BikeManager::Start() {
    if (!TheMan) TheMan = GameManagerFace::Find();
    if (!TheBike) TheBike = gameObject().GetComponentInParent<BikeController>();
}

void BikeManager::Update() {
    BikeController* bike = TheBike.get();
    if (!bike) return;
    // Only the ridden bike passes the hand brake on: a parked bike writing "off" into the shared
    // hub would release the rider's brake.
    const GameManagerFace* gm = TheMan.get();
    if (controlHub* hub = bike->outsideControls.get(); hub && gm && bike->PlayerOn) hub->rearBrakeOn = gm->HandBrake;
    if (!bike->crashed) return;
    if (!player_) player_ = gameObject().scene().FindWithTag("Player");
    const GameObject* player = player_.get();
    if (!player) return;
    const float d = Vector3::Distance(player->transform().position(), bike->transform().position());
    // Both bounds are exclusive: 7 m resets the bike, exactly 5 m or 10 m does not.
    if (d > MinReturnDistance && d < MaxReturnDistance) Reset();
}

void BikeManager::OnTriggerStay(Collider& other) {
    BikeController* bike = TheBike.get();
    if (bike && bike->crashed && other.gameObject().GetComponentInParent<PlayerFace>()) Reset();
}

// Both callers have checked TheBike, so it is used here without a test.
void BikeManager::Reset() {
    BikeController* bike = TheBike.get();
    bike->crashed = false;
    bike->RestartRequested = true;
}

}  // namespace isles
