#pragma once
/// A motorbike's sounds: the engine start, idle and high-rpm loops by engine rpm, the gear
/// change click and the skid, heard only while a player rides it.
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class AudioClip;
class AudioSource;
class BikeController;
class VehicleManagerOld;
class Routine;

class BikeAudio : public Behaviour {
public:
    Ref<BikeController> linkToBike;
    int lastGear = 0;
    /// Players this component adds at start.
    Ref<AudioSource> highRPMAudio, skidSound;
    std::shared_ptr<AudioClip> engineStartSound, gearingSound, IdleRPM, highRPM, skid;
    bool isSkidingFront = false, isSkidingRear = false;
    /// The bike's own audio player.
    Ref<AudioSource> engineSource;

    /// Starts the engine sound (the player boards a running bike).
    void StartEngine();

    void Start() override;
    void Update() override;

private:
    Routine playEngineWorkSound();
    void Skids(const BikeController& bike);

    Ref<VehicleManagerOld> manager_;
};

}  // namespace isles
