#pragma once
/// One card on the card panel's stage: it lies face-down, and once its card is found it turns
/// face-up and sparkles.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class CardMove : public Behaviour {
public:
    /// Turn face-up.
    bool ShouldMove = false;
    /// Turning speed, degrees per second.
    float RotSpeed = 5;
    /// The sparkle shown while the card is face-up.
    Ref<GameObject> Effects;

    /// Face-down and still.
    void ResetState();

    void LateUpdate() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    static constexpr Vector3 kFaceDown{0, 180, 0};
    Vector3 angles_ = kFaceDown;
};

}  // namespace isles
