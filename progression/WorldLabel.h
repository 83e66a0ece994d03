#pragma once
/// A HUD text that stands over a point of the world (a price board): each frame it moves to
/// where the main camera sees the point, and it shows only while the point's object is active
/// and in front of the camera.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Canvas;
class RectTransform;
class Text;

class WorldLabel : public Behaviour {
public:
    /// The point the text follows; the text hides while its object is inactive.
    Ref<Transform> Target;

    void LateUpdate() override;

private:
    // Looked up again only once gone: every vehicle has a label, most of them hidden.
    Ref<Text> text_;
    Ref<RectTransform> rect_;
    Ref<Canvas> canvas_;
};

}  // namespace isles
