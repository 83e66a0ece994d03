#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
namespace isles {
class Model : public Behaviour {
public:
    bool ShouldReload = false;
    float ReloadTimestamp = 0;
    Ref<Transform> Hips;
};
}  // namespace isles
