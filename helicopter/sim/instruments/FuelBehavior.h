#pragma once
/// The fuel gauge: a tape filled to the share of fuel left and a readout in pounds, green,
/// yellow or red by the endurance left.
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles {
class Image;
class Text;
}  // namespace isles

namespace isles::rotorwing {

class FuelController;

class FuelBehavior final : public BaseMfdRenderer {
public:
    Ref<Image> tapeImage;
    /// Canvas units: the tape's y when empty and when full.
    float positionAtZero = 0, positionAtHundred = 100;
    Ref<FuelController> fuelController;
    Ref<Text> readout;
    /// Hours of endurance below which the gauge turns yellow, and red.
    float remainingTimeYellow = 0.25f, remainingTimeRed = 0.1f;
    Color green{0.3f, 0.85f, 0.3f}, yellow{0.95f, 0.78f, 0.1f}, red{0.93f, 0.12f, 0.14f};
    /// As last drawn.
    Color colourShown = Color::white();

    void setHcSetup(HelicopterSetup* iHcSetup) override;
    void updateRender() override;
};

}  // namespace isles::rotorwing
