#pragma once
/// The screen-wide wipe used when entering and leaving challenges.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace isles {

class Transition : public Behaviour {
public:
    float TransitionTime = 3;
    /// Seconds of the wipe left.
    float ShowTime = 0;
    /// ShowTime / TransitionTime: 1 at the start, 0 at the end.
    float NormalizedTime = 0;
    float transitionTimestamp = 0;
    Ref<GameObject> TransitionHolder;
    std::vector<Ref<Image>> Bg;
    std::vector<Ref<Slider>> TheSlider;
    float refreshTimestmp = 0;
    float UpdateRate = 0.1f;

    /// Starts a wipe of TransitionTime seconds (from full again if one is running).
    void AddTime();

    void LateUpdate() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
