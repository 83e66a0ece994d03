#pragma once
/// Scales its canvas with the screen height, so the UI is laid out for a reference screen.
#include "engine/ui/UiComponent.h"

namespace isles {

class CanvasScaler final : public UiComponent {
public:
    /// Screen height in pixels at which one canvas unit is one pixel.
    float referenceHeight = 450;

    /// The scale factor for a screen height (1 when the reference is not positive).
    float ScaleFor(int screenHeight) const;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
