#pragma once
/// The objects of a free-play map from the online list, each shown only near the player.
#include <vector>

#include "common/FreePlayFace.h"
#include "engine/scene/Ref.h"

namespace isles {

class CreativeManager;

class FreePlayCreative : public FreePlayFace {
public:
    /// The map's objects.
    std::vector<Ref<GameObject>> TheObjs;
    /// Last measured distance (m).
    float Dist = 100;
    /// The player's transform.
    Ref<Transform> TheP;
    /// Visibility radius (m), from the "ObjectDistance" setting.
    float MinDist = 0;
    Ref<CreativeManager> TheMan;

    /// Shows exactly the objects closer to the player than the "ObjectDistance" setting.
    void Optimisation() override;
    /// Destroys the objects still present, empties the list and hides the holder.
    void ResetFreePlay();

    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
