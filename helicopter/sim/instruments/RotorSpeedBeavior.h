#pragma once
/// The rotor speed gauge: a needle over 0..110 %, coloured red, yellow or green by where it
/// points, with arc segments behind it and a readout.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles {
class Image;
class Text;
}  // namespace isles

namespace isles::rotorwing {

class RotorRotator;

class RotorSpeedBeavior final : public BaseMfdRenderer {
public:
    Ref<Transform> needle;
    std::vector<Ref<Image>> needleImages;
    std::vector<Ref<Transform>> arcs;
    std::vector<Ref<Image>> arcImages;
    /// Degrees each arc segment covers.
    float arcAngularWidth = 10;
    /// Needle angles (degrees) where the colour bands change.
    float lowerRedAngleBoundary = 0, upperRedAngleBoundary = 0, lowerYellowAngleBoundary = 0,
          upperYellowAngleBoundary = 0;
    Ref<RotorRotator> rotorRotator;
    /// Needle angles at 0, 50, 100 and 110 %.
    float rotationAt0 = 0, rotationAt50 = 0, rotationAt100 = 0, rotationAt110 = 0;
    Ref<Text> readout;
    Color red{0.93f, 0.12f, 0.14f}, yellow{0.95f, 0.78f, 0.1f}, green{0.3f, 0.85f, 0.3f};
    /// As last drawn.
    float needleAngleShown = 0;
    Color colourShown = Color::white();
    int readoutValue = 0;

    float needleAngle(float percent) const;
    Color colourAt(float angle) const;

    void setHcSetup(HelicopterSetup* iHcSetup) override;
    void updateRender() override;
};

}  // namespace isles::rotorwing
