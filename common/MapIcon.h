#pragma once
/// A map icon carried by vehicles, trailers, challenges and shops: a flat shape hovering above
/// its owner on the layer only the map cameras draw. It leaves its owner's hierarchy when
/// created, so it stays on the maps while the scheduler switches the owner off; the scheduler
/// refreshes it.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameManagerFace;

class MapIcon : public Behaviour {
public:
    /// The object the icon follows (the parent at creation when unset).
    Ref<GameObject> TheP;
    /// The icon object the map cameras draw.
    Ref<GameObject> Arrow;
    /// The icon's offset above the followed object (m).
    Vector3 ArrowPos{0, 30, 0};
    Ref<GameManagerFace> TheMan;
    /// The icon's scale at creation.
    Vector3 OrigiArrowScale{1, 1, 1};

    /// Places the icon over what it follows, scaled with the open full map; an icon whose
    /// owner is gone is hidden.
    void ManuallyUpdate();

    void Awake() override;
};

}  // namespace isles
