/*
 * Measures the height with a downward ray in each physics step and smooths it, while the redraw
 * only displays the smoothed value.
 */
#include "helicopter/sim/instruments/RadioAltimeterBehavior.h"

#include <string>

#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {

void RadioAltimeterBehavior::setHcSetup(HelicopterSetup* iHcSetup) {
    BaseMfdRenderer::setHcSetup(iHcSetup);
    if (iHcSetup && !helicopterTranform) helicopterTranform = &iHcSetup->transform();
}

void RadioAltimeterBehavior::FixedUpdate() {
    if (!helicopterTranform) return;
    RaycastHit hit;
    // The 800 m reach is about 2625 ft, just past the 2500 ft display limit. When nothing is hit,
    // actualRadAlt keeps its last value and the filter continues towards it.
    if (Physics::Raycast(helicopterTranform->position(), Vector3::down(), hit, 800, layerMask,
                         QueryTriggerInteraction::Ignore))
        actualRadAlt = hit.distance * kFeetPerMetre + calibration;
    // At the default damping, 100 ft filtered against 200 ft measured becomes 110 ft after one
    // step.
    filteredRadAlt = Mathf::Lerp(filteredRadAlt, actualRadAlt, damping);
}

void RadioAltimeterBehavior::updateRender() {
    if (RadAltObject) RadAltObject->SetActive(filteredRadAlt < 2500);
    if (readout) readout->text = std::to_string(static_cast<int>(filteredRadAlt));
}

void RadioAltimeterBehavior::DeclareFields(FieldRegistry& f) {
    f.Field("filteredRadAlt", filteredRadAlt);
}

}  // namespace isles::rotorwing
