/*
 * Turns a key input into a target attitude and returns stick in proportion to the remaining error:
 * with the defaults, full roll input at 30 degrees of bank gives (45 - 30) / 25 = 0.6.
 */
#include "aeroplane/KeyboardFlight.h"

#include <algorithm>

namespace isles {
namespace {

float Toward(float target, float current, float fullError) {
    return std::clamp((target - current) / fullError, -1.f, 1.f);
}

}  // namespace

float KeyboardFlight::Roll(float input, float bankDegrees, const KeyboardFlightSettings& s) {
    return Toward(std::clamp(input, -1.f, 1.f) * s.maxBank, bankDegrees, s.fullStickError);
}

float KeyboardFlight::Pitch(float input, float noseDegrees, const KeyboardFlightSettings& s) {
    return Toward(std::clamp(input, -1.f, 1.f) * s.maxPitch, noseDegrees, s.fullStickError);
}

}  // namespace isles
