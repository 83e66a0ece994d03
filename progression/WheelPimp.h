#pragma once
/// One wheel of a vehicle with a wheel choice: its variant models, one shown at a time.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class WheelPimp : public Behaviour {
public:
    /// The variants of this wheel, by choice.
    std::vector<Ref<GameObject>> TheWheels;

    /// Shows variant Which only; an index out of range changes nothing.
    void Refresh(int Which);
};

}  // namespace isles
