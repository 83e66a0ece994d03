#pragma once
/// The vehicle-physics pack's engine sound: the loop of its kind of engine, whose pitch follows the engine
/// speed (the road-car controller's rpm, an aeroplane's throttle, or road speed for other
/// drive models) and whose volume rises with load, up to MaxVolume.
#include "engine/audio/EngineSounds.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class AudioSource;
class Rigidbody;
class PackCarController;
class AeroplaneController;

class PackCarAudio : public Behaviour {
public:
    /// The engine sound's maximum volume (the vehicle manager silences parked vehicles with it).
    float MaxVolume = 0.8f;
    float MinPitch = 0.55f;
    float MaxPitch = 2.1f;
    /// Road speed (m/s) that counts as full revs for drive models without an engine speed.
    float FullRevSpeed = 30;
    /// The engine speed of the last update, 0..1.
    float Revs = 0;

    /// The kind of engine this vehicle sounds like.
    EngineVoice Voice = EngineVoice::Car;
    /// The source playing the engine (made on this object when the scene gives none); it gets
    /// the voice's loop when it has no clip of its own.
    Ref<AudioSource> Source;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Ref<PackCarController> car_;
    Ref<AeroplaneController> plane_;
    Ref<Rigidbody> body_;
};

}  // namespace isles
