#pragma once
/// The state machines character models run: on foot (locomotion, jump, fall, swim, get-up,
/// seated, and the two weapon layers) and on a motorbike (the rider pose). Built once, shared.
#include <memory>

namespace isles {

class AnimatorController;

class CharacterAnimator {
public:
    /// Layer 0 states read by the controllers.
    static constexpr const char* kGetUpFront = "GetUpFront";
    static constexpr const char* kGetUpBack = "GetUpBack";
    /// Layers 1 and 2: the aiming poses of weapons 1 and 2.
    static constexpr int kWeapon1Layer = 1, kWeapon2Layer = 2;

    /// The walking character's machine.
    static std::shared_ptr<const AnimatorController> OnFoot();
    /// The motorbike rider's machine (same parameters).
    static std::shared_ptr<const AnimatorController> Biker();
};

}  // namespace isles
