#pragma once
/// The ghost as drawn: a see-through copy of a vehicle's look (its meshes only: no body, no
/// colliders, no tag, no registration), posed from recorded samples with its wheels rolling
/// and the front ones steering.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "progression/ghost/GhostRun.h"

namespace isles {

class Material;
class Scene;

class GhostCar : public Behaviour {
public:
    /// Opacity of the copy, 0..1.
    static constexpr float kAlpha = 0.38f;

    /// Builds the copy of source's visible meshes on a new root object named "Ghost": the body's
    /// parts baked into one mesh and each wheel's into one, in their colours, under one
    /// see-through material.
    static GhostCar* Build(Scene& scene, const GameObject& source);

    /// Wheel pivots of the copy, rolled about their x axis.
    std::vector<Ref<Transform>> Wheels;
    /// The pivots also turned by the steering (the front half of the wheels).
    std::vector<bool> Steered;

    /// Puts the copy at a recorded pose.
    void Show(const GhostSample& pose);
};

}  // namespace isles
