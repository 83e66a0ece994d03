// The desktop's keys for the engine slider of boats, aircraft and helicopters.
#include "core/GameManager.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"

namespace isles {
namespace {

/// Slider travel per second of a held key: idle to full power in two seconds.
constexpr float kThrottleRate = 0.5f;

}  // namespace

void GameManager::ThrottleKeys() {
    Slider* slider = PlaneEngineSlider.get();
    if (!slider || IsAndroid || IsPaused || !slider->gameObject().activeInHierarchy()) return;
    const bool up = Input::GetKey(Key::R) || Input::GetKey(Key::PageUp);
    const bool down = Input::GetKey(Key::F) || Input::GetKey(Key::PageDown);
    if (up == down) return;
    const float step = kThrottleRate * Time::unscaledDeltaTime() * (up ? 1.f : -1.f);
    slider->SetValue(slider->value() + step);
}

}  // namespace isles
