#pragma once
/// Clips everything below its object to its rectangle (scroll views' viewports), for drawing
/// and for pointers alike.
#include "engine/ui/UiComponent.h"

namespace isles {

class RectMask final : public UiComponent {};

}  // namespace isles
