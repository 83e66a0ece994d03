#pragma once
/// Builders the world's helicopter templates call: rotors, the arcade controller, its engine
/// sound, and the scene's key panel.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {

class HelicopterController;
class ControlPanel;

/// Scene values of one arcade helicopter.
struct ArcadeHelicopterSetup {
    float mass = 1500;
    /// Rotor hubs, local to the helicopter's root.
    Vector3 mainRotor{0, 1.6f, 0}, tailRotor{0.25f, 1.1f, -5.2f};
    float mainRotorRadius = 4.5f, tailRotorRadius = 0.7f;
    float EffectiveHeight = 100;
};

/// The scene's helicopter key panel (object "ControlPanel"), made on first call.
ControlPanel& EnsureHelicopterControlPanel(Scene& scene);
/// Gives a helicopter root (which carries its Rigidbody) rotors, an engine sound and a
/// HelicopterController wired to the scene's key panel.
HelicopterController* ConfigureArcadeHelicopter(GameObject& heli, const ArcadeHelicopterSetup& setup = {});

}  // namespace isles
