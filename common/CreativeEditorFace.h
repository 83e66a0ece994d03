#pragma once
/// What the editor's placement ray calls on the creative manager: the highlight of the block
/// under the crosshair. CreativeManager is the one implementation.
#include "engine/scene/Behaviour.h"

namespace isles {

class CreativeEditorFace : public Behaviour {
public:
    /// The selected catalogue entry; 0 is the selection tool.
    int WhichObj = 0;

    /// Highlights the ray's block for moving or deleting.
    virtual void HighLight() = 0;
    /// Highlights the ray's block for rotating.
    virtual void HighLightRot() = 0;
    virtual void RevertHighLight() = 0;
    virtual void RevertHighLightRot() = 0;
};

}  // namespace isles
