#pragma once
/// Builders the world's motorbike template calls: the wheels, visuals and drive components of a
/// bike, the scene's input hub, and the skid-mark decal.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {

class BikeController;

/// Scene values of one motorbike.
struct MotorbikeSetup {
    float mass = 200;
    float wheelRadius = 0.33f;
    /// Wheel hard points, local to the bike's root.
    Vector3 frontWheel{0, -0.15f, 0.7f}, rearWheel{0, -0.15f, -0.7f};
    float suspensionDistance = 0.2f;
    /// Forward friction stiffness of both tyres: how much of the wheel load becomes drive force.
    float tyreGrip = 1;
    float frontSpring = 20000, rearSpring = 25000, damper = 2500;
    float normalCoM = -0.95f, CoMWhenCrahsed = 0.4f;
    float frontBrakePower = 30, EngineTorque = 12, airRes = 1;
    float MaxEngineRPM = 6000, EngineRedline = 6500, MinEngineRPM = 1500;
    /// Engine turns per rear wheel turn in each gear: first runs out at about 60 km/h, sixth at
    /// about 190 km/h on a 0.33 m wheel, so the revs, the gear readout and the engine's sound
    /// move through the gears as the bike gathers speed.
    std::vector<float> gearRatios{12.4f, 8.6f, 6.6f, 5.4f, 4.6f, 4.0f};
    float crashAngle01 = 60, crashAngle02 = 300, crashAngle03 = 75, crashAngle04 = 285;
    /// Skid marks last this long (s), shrinking away over the last part.
    float skidLifeTime = 10, skidShrinkTime = 2;
};

/// The scene's motorbike input hub, object "gameScenario" with controlHub and keyboardControls;
/// made on first call.
GameObject& EnsureBikeInputHub(Scene& scene);
/// A skid-mark decal that destroys itself after `lifeTime` seconds, shrinking over the last `shrink`.
Template SkidMarkDecal(float lifeTime = 10, float shrink = 2);
/// Gives a motorbike root (which carries its Rigidbody) its wheels, visuals, BikeController,
/// BikeManager, BikeSkid and BikeAudio, and makes sure the scene has the input hub.
BikeController* ConfigureMotorbike(GameObject& bike, const MotorbikeSetup& setup = {});

}  // namespace isles
