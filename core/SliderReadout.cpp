/*
 * Rewrites the text on its own object from the slider's value: 0.404 becomes "40 %" and 1.25
 * becomes "x1.25". With no label or slider the old text stays.
 */
#include "core/SliderReadout.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"

namespace isles {

void SliderReadout::Update() {
    Text* label = gameObject().GetComponent<Text>();
    const Slider* slider = source.get();
    if (!label || !slider) return;
    const float v = slider->value();
    label->text = style == Style::Percent ? fmt::format("{} %", static_cast<int>(std::lround(v * 100)))
                                          : fmt::format("x{:.2f}", v);
}

}  // namespace isles
