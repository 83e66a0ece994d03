#pragma once
/// The ears of the scene, normally on the main camera: 3D sources are heard from its position
/// and panned by its right vector. Its volume and pause apply to everything heard.
#include "engine/scene/Component.h"

namespace isles {

class AudioSystem;

class AudioListener : public Component {
public:
    /// Global output volume, 0..1.
    inline static float volume = 1;
    /// Freezes and silences every source while set.
    inline static bool pause = false;

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;  // set while registered
};

}  // namespace isles
