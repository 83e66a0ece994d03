/*
 * Switches off the whole set before showing the chosen variant, so a null entry leaves none
 * visible.
 */
#include "progression/WheelPimp.h"

#include "engine/scene/GameObject.h"

namespace isles {

void WheelPimp::Refresh(int Which) {
    if (Which < 0 || Which >= static_cast<int>(TheWheels.size())) return;
    for (auto& w : TheWheels)
        if (w) w->SetActive(false);
    if (TheWheels[Which]) TheWheels[Which]->SetActive(true);
}

}  // namespace isles
