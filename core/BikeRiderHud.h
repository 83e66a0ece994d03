#pragma once
/// The motorbike rider's readouts, drawn while the player rides a bike that runs: the speed in
/// km/h, the gear, "ESP" (green while the stability mode is on) and "REAR" (red in reverse).
/// Each sits at its fraction of the screen with its size in screen pixels, so the readouts keep
/// to the screen's bottom-right corner at any size.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace isles {

class GameManager;

class BikeRiderHud : public Behaviour {
public:
    /// Builds the readouts on `canvasRoot` (the HUD canvas) and returns the component.
    static BikeRiderHud& Build(Transform& canvasRoot, GameManager& manager);

    /// The group shown while riding.
    Ref<GameObject> Holder;
    Ref<Text> SpeedText, GearText, EspText, RearText;
    Ref<GameManager> TheMan;

    void LateUpdate() override;
};

}  // namespace isles
