#pragma once
/// The rider pose on a motorbike: on top of the animator's riding clip, the rider tucks down
/// over the tank as the bike gathers speed. The character model switches it on while riding.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class BikeController;

class BikerAnim : public Behaviour {
public:
    /// The rider's spine bone; the tuck pitches it forward.
    Ref<Transform> Spine;
    /// The bike ridden; without one the rider sits upright.
    Ref<BikeController> Bike;
    /// Forward pitch of the spine at full tuck (degrees).
    float maxTuck = 15;
    /// Speed at which the tuck is full (km/h).
    float fullTuckSpeed = 120;

    /// The tuck angle for the bike's current speed.
    float Tuck() const;

    void LateUpdate() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    Quaternion pose_;
    Quaternion written_;
    bool wrote_ = false;
};

}  // namespace isles
