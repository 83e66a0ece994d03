/*
 * Drives one looping engine source from whichever drive model sits on the same object. Awake looks
 * up the possible models and makes a source if needed, Start fills in a missing clip, and Update
 * turns revs and load into pitch and volume. A car controller takes precedence over an aeroplane
 * controller, and the body's speed is the fallback.
 */
#include "vehicles/pack/PackCarAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "aeroplane/AeroplaneController.h"
#include "vehicles/PackCarController.h"

namespace isles {

void PackCarAudio::Awake() {
    car_ = gameObject().GetComponent<PackCarController>();
    plane_ = gameObject().GetComponent<AeroplaneController>();
    body_ = gameObject().GetComponent<Rigidbody>();
    if (!Source) {
        AudioSource* s = gameObject().AddComponent<AudioSource>();
        s->loop = true;
        // Silent until the first Update sets a volume from the load.
        s->volume = 0;
        // Heard from the vehicle: full from the follow camera, fading over the traffic around.
        s->spatialBlend = 1;
        s->minDistance = 20;
        s->maxDistance = 300;
        Source = s;
    }
}

void PackCarAudio::Start() {
    if (AudioSource* s = Source.get(); s && !s->clip) s->clip = EngineSounds::For(Voice);
}

void PackCarAudio::Update() {
    AudioSource* s = Source.get();
    if (!s) return;
    float load;
    if (const PackCarController* car = car_.get()) {
        Revs = Mathf::InverseLerp(car->IdleRpm, car->MaxRpm, car->EngineRpm);
        load = car->ThrottleInput;
    } else if (const AeroplaneController* plane = plane_.get()) {
        Revs = plane->Throttle;
        load = plane->Throttle;
    } else {
        Revs = body_ ? Mathf::Clamp01(Mathf::SafeDivide(body_->speed(), FullRevSpeed)) : 0.f;
        load = Revs;
    }
    s->pitch = Mathf::Lerp(MinPitch, MaxPitch, Revs);
    // Idling keeps 45% of the maximum: with MaxVolume 0.8 that is 0.36, rising to 0.8 at full
    // load.
    s->volume = MaxVolume * (0.45f + 0.55f * Mathf::Clamp01(load));
    if (MaxVolume > 0 && !s->isPlaying()) s->Play();
    if (MaxVolume <= 0 && s->isPlaying()) s->Stop();
}

}  // namespace isles
