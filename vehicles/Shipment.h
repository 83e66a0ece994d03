#pragma once
/// The cargo jobs' holder, on the object tagged "GameController": the pick-up and delivery
/// points of each cargo kind, and the job under way, whose delivery point it keeps as the map
/// waypoint.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameManagerFace;

class Shipment : public Behaviour {
public:
    /// The player tows a loaded trailer.
    bool OnMission = false;
    /// The towed trailer's object, or none.
    Ref<GameObject> ActiveCargo;
    /// Lumber yards: pick-up and delivery points of lumber.
    std::vector<Ref<Transform>> LumberLocations;
    /// Auto shops: where petrol is delivered.
    std::vector<Ref<Transform>> AutoShopLocs;
    std::vector<Ref<Transform>> PetrolFactoryLocs;
    /// Only the first coffee factory loads coffee.
    std::vector<Ref<Transform>> CoffeeFactoryLocs;
    /// Coffee customers.
    std::vector<Ref<Transform>> CoffeeTargetLocs;
    Ref<GameManagerFace> TheMan;

    /// No map waypoint.
    void DisableMap();

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
