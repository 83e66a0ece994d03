/*
 * Collects the widgets below it, gives each the helicopter before initializing it, then draws them
 * in rotation from Update. The length of a full cycle is measured whenever the index wraps, and
 * the number drawn per frame moves by one at a time to bring that length near the target period.
 */
#include "helicopter/sim/MfdRendererController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {

void MfdRendererController::Start() {
    if (!hcSetup) hcSetup = gameObject().scene().FindObjectOfType<HelicopterSetup>();
    renderers.clear();
    for (BaseMfdRenderer* r : gameObject().GetComponentsInChildren<BaseMfdRenderer>(true)) renderers.push_back(r);
    // 20 Hz gives 0.05 s; the test avoids a division by zero.
    targetPeriod = Approximately(refreshRateTarget, 0) ? 0.05f : 1.f / refreshRateTarget;
    for (auto& r : renderers) {
        r->setHcSetup(hcSetup.get());
        r->initialize();
    }
    lastUpdated = Time::time();
}

void MfdRendererController::Update() {
    const int count = static_cast<int>(renderers.size());
    if (count == 0) return;
    // More widgets a frame make a slow frame slower: the count stays within the widgets there are.
    numberOfRenderersToUpdate = std::clamp(numberOfRenderersToUpdate, 1, count);
    if (toBeUpdatedRenderer < 0 || toBeUpdatedRenderer >= count) toBeUpdatedRenderer = 0;
    for (int i = 0; i < numberOfRenderersToUpdate; ++i) {
        // An inactive widget is not drawn but still uses up its turn, so it counts toward the
        // cycle.
        if (BaseMfdRenderer* r = renderers[toBeUpdatedRenderer].get(); r && r->gameObject().activeInHierarchy()) r->render();
        if (++toBeUpdatedRenderer >= count) {
            toBeUpdatedRenderer = 0;
            deltaBetweenUpdates = Time::time() - lastUpdated;
            lastUpdated = Time::time();
        }
    }
    // For a 0.05 s target, a cycle above 0.055 s adds a widget per frame and one below 0.045 s
    // removes one; between them the count rests. This runs each frame on the last measured cycle,
    // so the count can move several times before a new measurement arrives.
    if (deltaBetweenUpdates > 1.1f * targetPeriod)
        numberOfRenderersToUpdate = std::min(numberOfRenderersToUpdate + 1, count);
    else if (deltaBetweenUpdates < 0.9f * targetPeriod)
        numberOfRenderersToUpdate = std::max(numberOfRenderersToUpdate - 1, 1);
}

void MfdRendererController::DeclareFields(FieldRegistry& f) {
    f.Field("numberOfRenderersToUpdate", numberOfRenderersToUpdate);
    f.Field("deltaBetweenUpdates", deltaBetweenUpdates);
    f.Field("targetPeriod", targetPeriod);
}

}  // namespace isles::rotorwing
