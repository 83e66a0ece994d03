#pragma once
/// A fingerprint of a generated world: every height and every placement, positions rounded to
/// millimetres, so two layouts hash alike exactly when they place the same things.
#include <cstdint>

#include "world/gen/WorldLayout.h"

namespace isles {

class LayoutHash {
public:
    static uint64_t Of(const WorldLayout& layout);
};

}  // namespace isles
