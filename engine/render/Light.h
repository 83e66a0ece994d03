#pragma once
/// A light. The renderer lights the world with one directional sun (RenderSettings::sun, or
/// the first active directional light).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace isles {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::FromBytes(255, 244, 214);
    float intensity = 1.f;
    LightShadows shadows = LightShadows::Soft;
    /// 0 = shadows invisible, 1 = fully dark (ambient only).
    float shadowStrength = 0.8f;
    /// Point lights: reach in metres.
    float range = 10.f;

    /// The direction the light travels (its object's forward).
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace isles
