#pragma once
/// The two sweep marks over the terrain picture, at ± the scan azimuth while it runs.
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles::rotorwing {

class TawsImageController;

class TawsScannerBehavior final : public BaseMfdRenderer {
public:
    Ref<Transform> markLeft, markRight;
    Ref<TawsImageController> taws;

    void Start() override;
    void updateRender() override;
};

}  // namespace isles::rotorwing
