#pragma once
/// Lays skid-mark decals behind a sliding rear wheel and a hard-braked front wheel, each
/// pointing back to the previous mark; the first contact after a pause only marks the spot.
#include "engine/core/Math.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace isles {

class BikeController;

class BikeSkid : public Behaviour {
public:
    Ref<BikeController> linkToBike;
    /// The decal template; it should destroy itself after a while (a TimedDestroy).
    Template skidMarkDecal;
    WheelHit hit;
    Vector3 skidMarkPos, rotationToLastSkidmark, lastSkidMarkPos, relativePos;

    void Start() override;
    void FixedUpdate() override;

private:
    void LayMark(float scale);
};

}  // namespace isles
