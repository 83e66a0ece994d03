/*
 * Stores, per vehicle kind, the list index of the vehicle being driven and uses it at the next
 * load. Awake() reads the three stored indexes and moves the matching vehicles to their spots
 * through Place(). Update() sorts the current vehicle into car, boat or helicopter by its
 * components, looks it up with Find() and writes its index to the prefs. The indexes refer to list
 * positions, so reordering a list changes which vehicle a stored value means.
 */
#include "core/StartVehicle.h"

#include <string>

#include "characters/Player.h"
#include "common/PrefsKeys.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "helicopter/HelicopterController.h"
#include "progression/VehicleShop.h"
#include "aeroplane/AeroplaneController.h"
#include "vehicles/PackCarController.h"
#include "water/Floater.h"

namespace isles {
namespace {

// The last entry equal to the vehicle wins, as the whole list is scanned.
int Find(const std::vector<Ref<GameObject>>& list, const GameObject* vehicle) {
    // Stays -1 when the vehicle is not in the list, which store() in Update() takes as nothing to
    // write.
    int found = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == vehicle) found = static_cast<int>(i);
    return found;
}

}  // namespace

int StartVehicle::Place(const char* key, const std::vector<Ref<GameObject>>& list, Transform* spot) {
    const int stored = Prefs::GetInt(key, 0);
    if (stored < 0 || static_cast<size_t>(stored) >= list.size()) {
        // A stored 0 with an empty list is the normal first state, so it is not logged.
        if (stored != 0) Debug::Logf("Stored {} {} is outside its list of {}", key, stored, list.size());
        return 0;
    }
    GameObject* vehicle = list[size_t(stored)].get();
    // An empty slot or a missing spot moves nothing, yet the index is still returned.
    if (vehicle && spot) vehicle->transform().SetPositionAndRotation(spot->position(), spot->rotation());
    return stored;
}

void StartVehicle::Awake() {
    shop_ = gameObject().GetComponent<VehicleShop>();
    // Stands in for the car list when there is no shop, so Place() returns 0 for the car.
    static const std::vector<Ref<GameObject>> none;
    TheStartVehicle = Place(PrefsKeys::StartVehicle.data(), shop_ ? shop_->TheVehicles : none, DefaultCarPos.get());
    TheStartBoat = Place(PrefsKeys::StartBoat.data(), Boats, DefaultBoatPos.get());
    TheStartChopper = Place(PrefsKeys::StartChopper.data(), Choppers, DefaultChopperPos.get());
}

void StartVehicle::Update() {
    if (!player_)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) player_ = p->GetComponent<Player>();
    const Player* p = player_.get();
    if (!p || !p->InVehicle || !p->TheVehicle) return;
    const float now = Time::time();
    // timestamp holds the time after which the next search may run.
    if (!(timestamp < now)) return;
    GameObject* v = p->TheVehicle.get();
    const bool floater = v->GetComponent<Floater>(), plane = v->GetComponent<AeroplaneController>();
    const bool heli = v->GetComponent<HelicopterController>();
    auto store = [](std::string_view key, int& field, int index) {
        if (index < 0) return;
        field = index;
        Prefs::SetInt(std::string(key), index);
    };
    if (v->GetComponent<PackCarController>() && !floater && !plane && !heli) {
        if (shop_) store(PrefsKeys::StartVehicle, TheStartVehicle, Find(shop_->TheVehicles, v));
    } else if (floater && plane && !heli) {
        store(PrefsKeys::StartBoat, TheStartBoat, Find(Boats, v));
    } else if (heli) {
        store(PrefsKeys::StartChopper, TheStartChopper, Find(Choppers, v));
    } else {
        // A vehicle of no known kind leaves timestamp alone, so it is looked at again next frame.
        return;
    }
    timestamp = now + checkRate;
}

}  // namespace isles
