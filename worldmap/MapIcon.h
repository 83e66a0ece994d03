#pragma once
/// A map icon carried by vehicles, trailers, challenges and shops; the scheduler refreshes it.
#include "engine/scene/Behaviour.h"

namespace isles {

class MapIcon : public Behaviour {};

}  // namespace isles
