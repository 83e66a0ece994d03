#pragma once
/// A coloured rectangle, rounded panel, icon or texture, optionally partly filled
/// (horizontal bars, radial cooldown rings).
#include <cstdint>

#include "engine/render/Overlay.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/ShapeGeometry.h"

namespace isles {

/// What an image shows: an icon shape, a CPU texture, a renderer-owned texture (a camera's
/// render texture) or, with none of these, a plain (possibly rounded) rectangle.
struct Sprite {
    Icon icon = Icon::None;
    const OverlayTexture* texture = nullptr;
    uint32_t textureId = 0;
    UiRect uv{0, 0, 1, 1};  // texture area, v = 0 at the top row

    static Sprite FromIcon(Icon i) { return {i, nullptr, 0, {0, 0, 1, 1}}; }
    static Sprite FromTexture(const OverlayTexture* t) { return {Icon::None, t, 0, {0, 0, 1, 1}}; }
    static Sprite FromTextureId(uint32_t id) { return {Icon::None, nullptr, id, {0, 0, 1, 1}}; }
    bool textured() const { return texture || textureId != 0; }
    bool operator==(const Sprite&) const = default;
};

/// Whole image, or cut by the fill amount.
enum class ImageType { Simple, Filled };

class Image final : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Top;
    bool fillClockwise = true;
    /// 0..1 share shown when filled.
    float fillAmount = 1;
    /// Corner radius of a plain rectangle, in canvas units.
    float cornerRadius = 0;
    /// Border band of a plain rectangle, in canvas units (0 for none), and its colour.
    float outlineWidth = 0;
    Color outlineColor{1, 1, 1, 0.2f};
    /// Icons and textures keep their aspect ratio, centred in the rectangle.
    bool preserveAspect = true;

    void Populate(UiMesh& mesh, const UiRect& rect, float alpha, Vector2 scale) override;
    void DeclareFields(FieldRegistry& f) override;

protected:
    bool AppendGeometryKey(std::string& key) const override;
};

}  // namespace isles
