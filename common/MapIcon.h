#pragma once
/// A map icon carried by vehicles, trailers, challenges and shops; the scheduler refreshes it.
#include "engine/scene/Behaviour.h"

namespace isles {

class MapIcon : public Behaviour {
public:
    /// Places the icon over what it follows, scaled with the open full map.
    void ManuallyUpdate();
};

}  // namespace isles
