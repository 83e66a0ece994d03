#pragma once
/// The root of a UI tree: drawn over the 3D frame in sorting order (higher on top), laid out
/// in canvas units that are `scaleFactor` pixels each. Disabling it hides the whole tree.
#include "engine/ui/UiComponent.h"

namespace isles {

class Canvas final : public UiComponent {
public:
    /// Canvases with a higher order draw later and take pointers first.
    int sortingOrder = 0;
    /// Pixels per canvas unit; a CanvasScaler on the same object sets it from the screen.
    float scaleFactor = 1;

    /// No canvas above it in the hierarchy.
    bool isRootCanvas() const;
    /// Resolves every rectangle below the canvas for a screen size (the UI system does this each frame).
    void Layout(int screenWidth, int screenHeight);

    void OnEnable() override;
    void OnDisable() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
