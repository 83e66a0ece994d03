#pragma once
/// A label that shows its slider's value as the player reads it: a share in percent, or a factor.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace isles {

class SliderReadout final : public Behaviour {
public:
    enum class Style { Percent, Factor };
    /// The slider read.
    Ref<Slider> source;
    /// How the value is written: 0..1 as "40 %", or a factor as "x1.25".
    Style style = Style::Percent;

    void Update() override;
};

}  // namespace isles
