#pragma once
/// Keys are all-or-nothing: held, they would roll and loop an aeroplane without end. With keys
/// a held direction asks for an attitude instead (a bank, a climb), and letting go levels out.
namespace isles {

struct KeyboardFlightSettings {
    /// Bank held while a roll key is down (degrees).
    float maxBank = 45;
    /// Nose angle above the horizon held while the climb key is down, and below it for dive (degrees).
    float maxPitch = 20;
    /// Attitude error that asks for full stick (degrees): smaller is snappier.
    float fullStickError = 25;
};

class KeyboardFlight {
public:
    /// Roll stick (-1..1) for a key input (-1..1) at the current bank (degrees, right wing down positive).
    static float Roll(float input, float bankDegrees, const KeyboardFlightSettings& s = {});
    /// Pitch stick (-1..1, nose up positive) for a key input at the current nose angle (degrees above the horizon).
    static float Pitch(float input, float noseDegrees, const KeyboardFlightSettings& s = {});
};

}  // namespace isles
