#pragma once
/// Surface properties of a collider, reported by contacts, raycasts and wheel hits.
#include <string>

namespace isles {

struct PhysicMaterial {
    /// The name the game compares ("Sand (Instance)").
    std::string name = "Default";
    /// Friction while sliding (the solver uses this one).
    float dynamicFriction = 0.6f;
    /// Friction at rest; kept for scene data, the solver treats it like dynamicFriction.
    float staticFriction = 0.6f;
    /// 0 = no bounce, 1 = fully elastic.
    float bounciness = 0;
};

}  // namespace isles
