#pragma once
/// Base of the UI parts of an object (graphics, controls, groups, masks, canvases): tells the
/// object's RectTransform to forget its cached parts when one goes away.
#include "engine/scene/Component.h"

namespace isles {

class RectTransform;

class UiComponent : public Component {
public:
    /// The RectTransform on the same object, or null.
    RectTransform* rectTransform() const;
    void OnDestroy() override;
};

}  // namespace isles
