#pragma once
/// Something a canvas draws on its object's rectangle (images, texts). Controls tint it
/// through `tint` so the colour the game sets stays as it set it.
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiRect.h"

namespace isles {

class Graphic : public UiComponent {
public:
    Color color = Color::white();
    /// Takes pointers (blocks what is behind it) while enabled.
    bool raycastTarget = true;
    /// Multiplies the colour; set by the control that owns this graphic (pressed, disabled looks).
    Color tint = Color::white();

    /// Appends this graphic's triangles for a rectangle, a group alpha and pixels per unit.
    virtual void Populate(UiMesh& mesh, const UiRect& rect, float alpha, Vector2 scale) = 0;
    /// Appends this graphic's triangles; while nothing they depend on changed, the last ones again.
    void Draw(UiMesh& mesh, const UiRect& rect, float alpha, Vector2 scale);
    /// The colour drawn: colour times tint, alpha times the group alpha.
    Color drawColor(float groupAlpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
    }
    void DeclareFields(FieldRegistry& f) override;

protected:
    /// Appends to `key` every setting the triangles depend on besides the rectangle, alpha,
    /// scale and colours. Graphics that return false are populated every time.
    virtual bool AppendGeometryKey(std::string& key) const {
        (void)key;
        return false;
    }
    /// Appends a plain value's bytes to a geometry key.
    template <class T>
    static void AppendBytes(std::string& key, const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        key.append(bytes, sizeof(T));
    }

private:
    std::string geometryKey_;
    UiGeometry geometry_;
    bool geometryKept_ = false;
};

}  // namespace isles
