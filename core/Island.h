#pragma once
/// One island's high- and low-detail part lists; both stay as the scene sets them.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameManager;

class Island : public Behaviour {
public:
    std::vector<Ref<GameObject>> HighPolyParts, LowPolyParts;
    /// Switch distance of the detail levels (kept for the scene; no switching happens in play).
    float MaxDist = 800;
    Ref<GameManager> TheMan;
    Ref<GameObject> TheP;
};

}  // namespace isles
