#pragma once
/// The snap points of a block: where another block's snap point may be joined onto it.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles {

class Snap : public Component {
public:
    /// The snap points, in the order the editor searches them.
    std::vector<Ref<Transform>> SnapObjs;
};

}  // namespace isles
