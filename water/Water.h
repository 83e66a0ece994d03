#pragma once
/// A water volume: a trigger on an object tagged "Water" that keeps every floatable body
/// inside it in water.
#include "engine/scene/Behaviour.h"

namespace isles {

class Water : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override { Keep(other); }
    void OnTriggerStay(Collider& other) override { Keep(other); }

private:
    void Keep(Collider& other);
};

}  // namespace isles
