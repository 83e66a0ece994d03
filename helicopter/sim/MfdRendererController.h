#pragma once
/// Spreads the drawing of the display widgets below it over frames: a few widgets a frame, the
/// number adapted so one full cycle takes about the target period.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "helicopter/sim/BaseMfdRenderer.h"
#include "helicopter/sim/HelicopterSetup.h"

namespace isles::rotorwing {

class MfdRendererController final : public Behaviour {
public:
    /// Hz: full cycles wanted per second (about 0: 20 Hz).
    float refreshRateTarget = 20;
    /// s per full cycle.
    float targetPeriod = 0.05f;
    /// Game time the last cycle began.
    float lastUpdated = 0;
    /// s: how long the last full cycle took.
    float deltaBetweenUpdates = 0;
    std::vector<Ref<BaseMfdRenderer>> renderers;
    /// The next widget to draw.
    int toBeUpdatedRenderer = 0;
    /// Widgets drawn per frame, 1..the widget count.
    int numberOfRenderersToUpdate = 1;
    /// The helicopter shown (found in the scene when not set).
    Ref<HelicopterSetup> hcSetup;

    void Start() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles::rotorwing
