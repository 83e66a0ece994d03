#pragma once
/// The customisable parts of a vehicle, on its root object.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "progression/PimpPart.h"

namespace isles {

class PimpManager : public Behaviour {
public:
    std::vector<Ref<PimpPart>> ThePimps;
};

}  // namespace isles
