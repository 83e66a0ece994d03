/*
 * Turns an image's settings into coloured triangles for the UI mesh. An icon takes precedence over
 * a texture, and a plain rectangle, drawn with the atlas's white texel, comes last. The chosen
 * shape is built in reusable per-thread buffers, then passed whole or cut by the fill amount, and
 * a plain rectangle may add an outline the same way. The geometry key lists the settings this work
 * reads, so the base class can tell when to repeat it.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/ui/UiMesh.h"

namespace isles {
namespace {

// Shrinks one side and centres the result: a 200 by 100 rectangle at aspect 1 becomes 100 by 100,
// moved right by 50. A zero height or aspect returns the rectangle unchanged, which avoids
// dividing by zero.
UiRect FitAspect(const UiRect& r, float aspect) {
    if (aspect <= 0 || r.h <= 0) return r;
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    }
    float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

}  // namespace

void Image::Populate(UiMesh& mesh, const UiRect& rect, float alpha, Vector2 scale) {
    static thread_local ShapeTriangles shape, filled;
    shape.Clear();
    filled.Clear();
    UiRect r = rect;
    const AtlasRegion& white = UiAtlas::Shared().white();
    bool plain = false;
    if (sprite.icon != Icon::None) {
        if (preserveAspect) r = FitAspect(r, 1);
        const AtlasRegion& icon = IconLibrary::Get(sprite.icon, static_cast<int>(std::max(r.w, r.h)));
        mesh.SetTexture(icon.page);
        ShapeGeometry::Quad(shape, r, {icon.u0, icon.v1}, {icon.u1, icon.v0});
    } else if (sprite.textured()) {
        const UiRect& uv = sprite.uv;
        if (sprite.texture) {
            mesh.SetTexture(sprite.texture);
            // The aspect is that of the shown area: half the width of a 200 by 100 texture counts
            // as 1.
            if (preserveAspect && sprite.texture->height > 0)
                r = FitAspect(r, sprite.texture->width * uv.w / std::max(1e-6f, sprite.texture->height * uv.h));
        } else {
            mesh.SetTextureId(sprite.textureId);
        }
        ShapeGeometry::Quad(shape, r, {uv.x, uv.yMax()}, {uv.xMax(), uv.y});
    } else {
        plain = true;
        mesh.SetTexture(white.page);
        ShapeGeometry::RoundedRect(shape, r, cornerRadius * scale.y, {white.u0, white.v0});
    }
    bool cut = type == ImageType::Filled;
    auto emit = [&](const ShapeTriangles& s, Color c) {
        if (!cut) {
            mesh.Add(s, c);
            return;
        }
        // The outline comes through here after the body, whose triangles must not be added twice.
        filled.Clear();
        ShapeGeometry::Fill(s, filled, r, fillMethod, fillOrigin, fillClockwise, fillAmount);
        mesh.Add(filled, c);
    };
    emit(shape, drawColor(alpha));
    if (plain && outlineWidth > 0) {
        shape.Clear();
        ShapeGeometry::RoundedOutline(shape, r, cornerRadius * scale.y, outlineWidth * scale.y, {white.u0, white.v0});
        Color c = outlineColor;
        // The outline follows the control's tint and the group only in alpha; its own colour is
        // kept.
        c.a *= tint.a * alpha;
        emit(shape, c);
    }
}

// A new setting that Populate reads must be added here, or Draw replays stale triangles after it
// changes.
bool Image::AppendGeometryKey(std::string& key) const {
    AppendBytes(key, sprite.icon);
    AppendBytes(key, sprite.texture);
    if (sprite.texture) {
        AppendBytes(key, sprite.texture->width);
        AppendBytes(key, sprite.texture->height);
    }
    AppendBytes(key, sprite.textureId);
    AppendBytes(key, sprite.uv);
    AppendBytes(key, type);
    AppendBytes(key, fillMethod);
    AppendBytes(key, fillOrigin);
    AppendBytes(key, fillClockwise);
    AppendBytes(key, fillAmount);
    AppendBytes(key, cornerRadius);
    AppendBytes(key, outlineWidth);
    AppendBytes(key, outlineColor);
    AppendBytes(key, preserveAspect);
    return true;
}

void Image::DeclareFields(FieldRegistry& f) {
    Graphic::DeclareFields(f);
    f.Field("fillAmount", fillAmount);
    f.Field("type", type);
    f.ReadOnly("sprite", [this] {
        return FieldValue(std::string(sprite.icon != Icon::None ? IconLibrary::Name(sprite.icon)
                                                                 : (sprite.textured() ? "texture" : "")));
    });
}

}  // namespace isles
