#pragma once
/// Engine quality levels 0..5: shadow map size, shadow distance and softness, draw distance.
#include <string>
#include <vector>

namespace isles {

/// What one quality level sets.
struct QualityLevel {
    std::string name;
    bool shadows = false;
    int shadowResolution = 0;     // texels per side of the sun's shadow map
    float shadowDistance = 0;     // metres from the camera that receive shadows
    int shadowSoftness = 0;       // PCF kernel radius in taps (0 = one tap)
    float drawDistance = 0;       // metres; renderers farther than this (and the far clip) are culled
    int maxParticles = 0;         // per particle system
};

class QualitySettings {
public:
    /// The six levels, from lowest.
    static const std::vector<QualityLevel>& levels();
    static int GetQualityLevel() { return level_; }
    /// Switches the level; values outside 0..5 are clamped into range.
    static void SetQualityLevel(int level);
    /// The settings of the current level.
    static const QualityLevel& current() { return levels()[level_]; }
    static std::vector<std::string> names();

private:
    static inline int level_ = 3;
};

}  // namespace isles
