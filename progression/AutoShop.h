#pragma once
/// An auto-repair shop; the scheduler keeps it active and refreshes its icon.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "worldmap/MapIcon.h"

namespace isles {

class AutoShop : public Behaviour {
public:
    Ref<MapIcon> TheIcon;
};

}  // namespace isles
