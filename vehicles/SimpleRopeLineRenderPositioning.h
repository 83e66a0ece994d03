#pragma once
/// A rope drawn as a two-point line from this object to a far end (a trailer's safety chain).
#include "engine/render/LineRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class SimpleRopeLineRenderPositioning : public Behaviour {
public:
    /// The line drawer (the one on this object when unset).
    Ref<LineRenderer> Line;
    /// The far end; no rope is drawn without one.
    Ref<Transform> LineRenderStartTarget;

    void Awake() override;
    void Update() override;
};

}  // namespace isles
