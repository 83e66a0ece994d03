#pragma once
/// The radio altimeter: height above whatever lies below, filtered, shown under 2500 ft.
#include <cstdint>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles {
class Text;
}

namespace isles::rotorwing {

class RadioAltimeterBehavior final : public BaseMfdRenderer {
public:
    Ref<Transform> helicopterTranform;
    /// ft.
    float actualRadAlt = 0, filteredRadAlt = 0;
    /// Shown while the filtered height is below 2500 ft.
    Ref<GameObject> RadAltObject;
    /// ft added to the measured height (the antenna's height above the skids, negated).
    float calibration = 0;
    Ref<Text> readout;
    /// Share of the gap closed per physics step.
    float damping = 0.1f;
    /// What the beam sees (the helicopter's own layer left out).
    uint32_t layerMask = Physics::DefaultRaycastLayers;

    void setHcSetup(HelicopterSetup* iHcSetup) override;
    void updateRender() override;
    void DeclareFields(FieldRegistry& f) override;
    void FixedUpdate() override;
};

}  // namespace isles::rotorwing
