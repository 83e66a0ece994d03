/*
 * Draws a straight rope by setting a line's two ends to this object and its target on each Update.
 */
#include "vehicles/SimpleRopeLineRenderPositioning.h"

#include "engine/scene/GameObject.h"

namespace isles {

void SimpleRopeLineRenderPositioning::Awake() {
    if (!Line) Line = gameObject().GetComponent<LineRenderer>();
}

void SimpleRopeLineRenderPositioning::Update() {
    LineRenderer* line = Line.get();
    if (!line) return;
    if (!LineRenderStartTarget) {
        // Removes the points of the last rope, which would otherwise stay drawn.
        line->SetPositionCount(0);
        return;
    }
    line->useWorldSpace = true;
    line->SetPositionCount(2);
    line->SetPosition(0, transform().position());
    line->SetPosition(1, LineRenderStartTarget->position());
}

}  // namespace isles
