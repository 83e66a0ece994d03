#pragma once
/// Switches groups of scenery on and off by the player-set object distance, and paces the
/// creative free-play map's own pass.
#include <vector>

#include "common/FreePlayFace.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class EnvOptimisation : public Behaviour {
public:
    std::vector<Ref<GameObject>> TheGroups;
    float timestamp = 0, timestamp2 = 0;
    float CheckRate = 3;
    Ref<GameObject> TheP;
    float TheDist = 0;
    float MinDist = 100;
    /// The creative free-play runner.
    Ref<FreePlayFace> TheFree;

    /// Runs the free-play map's pass at once.
    void FreePOpt();

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
