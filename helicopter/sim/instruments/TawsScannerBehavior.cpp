/*
 * Mirrors two marks about the centre by the scan azimuth and shows them only while the scan is on.
 */
#include "helicopter/sim/instruments/TawsScannerBehavior.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "helicopter/sim/TawsImageController.h"

namespace isles::rotorwing {

void TawsScannerBehavior::Start() {
    // A scanner already assigned is kept; otherwise the scene is searched once, here.
    if (!taws) taws = gameObject().scene().FindObjectOfType<TawsImageController>();
}

void TawsScannerBehavior::updateRender() {
    if (!taws) return;
    const bool on = taws->isTawsOn();
    const float azimuth = taws->getAzimuth();
    for (auto [mark, angle] : {std::pair{markLeft, -azimuth}, std::pair{markRight, azimuth}}) {
        // Either mark may be absent without affecting the other.
        if (!mark) continue;
        mark->gameObject().SetActive(on);
        mark->SetLocalRotation(Quaternion::Euler(0, 0, angle));
    }
}

}  // namespace isles::rotorwing
