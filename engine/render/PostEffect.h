#pragma once
/// A full-screen look on a screen camera, switched by its enabled flag: a vignette, or the
/// stylized look (posterized colours with outlines from depth and crease edges).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace isles {

enum class PostEffectKind { Vignette, Stylized };

class PostEffect : public Component {
public:
    PostEffect() = default;
    explicit PostEffect(PostEffectKind k) : kind(k) {}
    PostEffectKind kind = PostEffectKind::Vignette;
    /// Vignette: how dark the corners get (0..1) and where the darkening starts (0 centre, 1 corner).
    float intensity = 0.55f;
    float radius = 0.55f;
    /// Stylized: colour steps per channel and the outline colour and strength.
    int posterizeLevels = 5;
    Color outlineColor = Color::FromBytes(30, 34, 44);
    float outlineStrength = 0.85f;
};

}  // namespace isles
