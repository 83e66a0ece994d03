#pragma once
/// Something a canvas draws on its object's rectangle (images, texts). Controls tint it
/// through `tint` so the colour the game sets stays as it set it.
#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiRect.h"

namespace isles {

class UiMesh;

class Graphic : public UiComponent {
public:
    Color color = Color::white();
    /// Takes pointers (blocks what is behind it) while enabled.
    bool raycastTarget = true;
    /// Multiplies the colour; set by the control that owns this graphic (pressed, disabled looks).
    Color tint = Color::white();

    /// Appends this graphic's triangles for a rectangle, a group alpha and pixels per unit.
    virtual void Populate(UiMesh& mesh, const UiRect& rect, float alpha, Vector2 scale) = 0;
    /// The colour drawn: colour times tint, alpha times the group alpha.
    Color drawColor(float groupAlpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
    }
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
