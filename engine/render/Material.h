#pragma once
/// Surface look of a renderer: colour, optional procedural texture or CPU picture with offset and tiling,
/// emission, transparency, and the shading model (lit, unlit, terrain, sea).
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Heightfield.h"
#include "engine/render/Overlay.h"
#include "engine/render/ProceduralTexture.h"

namespace isles {

/// How a material is shaded.
enum class ShadingModel {
    Lit,      // flat-shaded, sun, ambient, shadows, fog
    Unlit,    // colour and texture only (icons, markers seen by map cameras)
    Terrain,  // lit, plus the underwater tint "_WaterColor" and shoreline band "_BorderColor"
    Sea,      // animated low-poly sea, colour by depth over `seaFloor`, foam at the shore
};

class Material {
public:
    Material() = default;
    explicit Material(Color c, ShadingModel m = ShadingModel::Lit) : color(c), shading(m) {}
    /// A terrain material with the default sea tint and shoreline band.
    static std::shared_ptr<Material> MakeTerrain();
    /// A sea material colouring by the depth of `seaFloor` below height 0.
    static std::shared_ptr<Material> MakeSea(std::shared_ptr<const Heightfield> seaFloor);

    std::string name;
    Color color = Color::white();
    ShadingModel shading = ShadingModel::Lit;
    /// Light the surface gives off itself (rgb, added after lighting).
    Color emission = Color::black();
    /// Blended by colour alpha, drawn after opaque surfaces without writing depth.
    bool transparent = false;

    /// Main texture pattern, multiplied into the colour; its accent colour.
    TexturePattern pattern = TexturePattern::None;
    Color patternColor = Color{0.6f, 0.6f, 0.6f, 1};
    int textureSize = 64;
    uint32_t textureSeed = 1;
    /// Texture coordinate offset and tiling of the main texture, settable every frame.
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    /// A picture made on the CPU (a board's lettering) used as the main texture in place of the
    /// pattern, first row at v = 0; uploaded again whenever its version changes.
    std::shared_ptr<const OverlayTexture> image;

    /// Sea: height of the ground below the water (null: everywhere deep).
    std::shared_ptr<const Heightfield> seaFloor;
    Color shallowColor = Color::FromBytes(64, 214, 200);
    Color deepColor = Color::FromBytes(18, 78, 150);
    Color foamColor = Color::FromBytes(245, 252, 255);
    /// Depth in metres over which the sea turns from shallow to deep; width of the foam band.
    float depthRange = 14.f;
    float foamDepth = 0.7f;

    /// Named colour and float properties ("_WaterColor", "_BorderColor", "_TextureVisibility").
    void SetColor(const std::string& property, Color c) { colors_[property] = c; }
    Color GetColor(const std::string& property, Color fallback = Color::white()) const;
    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    float GetFloat(const std::string& property, float fallback = 0) const;
    bool HasProperty(const std::string& property) const { return colors_.count(property) || floats_.count(property); }

    /// Changes whenever the texture pattern inputs may have changed (the renderer rebuilds then).
    uint64_t textureKey() const;

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

}  // namespace isles
