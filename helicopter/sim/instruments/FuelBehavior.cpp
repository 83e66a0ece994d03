/*
 * Reads the fuel totals at each redraw and moves the tape by the share left, while the colour
 * depends on how long that fuel lasts at the current burn rate. A nearly full tape can therefore
 * still turn yellow or red.
 */
#include "helicopter/sim/instruments/FuelBehavior.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "helicopter/sim/FuelController.h"

namespace isles::rotorwing {

void FuelBehavior::setHcSetup(HelicopterSetup* iHcSetup) {
    BaseMfdRenderer::setHcSetup(iHcSetup);
    if (iHcSetup && !fuelController) fuelController = iHcSetup->gameObject().GetComponent<FuelController>();
}

void FuelBehavior::updateRender() {
    if (!fuelController) return;
    const float remaining = fuelController->totalFuelRemaining();
    const float capacity = fuelController->totalFuelCapacity();
    if (rectT)
        rectT->anchoredPosition.y =
            positionAtZero + Mathf::SafeDivide(remaining, capacity) * (positionAtHundred - positionAtZero);
    const float hours = Mathf::SafeDivide(remaining, fuelController->burnRate);
    // With the default limits, 100 pounds at a burn rate of 500 lasts 0.2 hours and shows yellow.
    colourShown = hours > remainingTimeYellow ? green : (hours > remainingTimeRed ? yellow : red);
    if (readout) {
        // The cast drops the fraction, so 99.9 pounds reads 99.
        readout->text = std::to_string(static_cast<int>(remaining));
        readout->color = colourShown;
    }
    if (tapeImage) tapeImage->color = colourShown;
}

}  // namespace isles::rotorwing
