#pragma once
/// Keeps its object facing a target.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class LookAt : public Behaviour {
public:
    Ref<Transform> target;

    void Update() override;
};

}  // namespace isles
