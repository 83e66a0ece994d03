#pragma once
/// Puts what map runs need on a game scene with creative mode: the creative challenge with its
/// entry, start line, markers and fireworks, the adventure card set, the free-play holder and
/// the rating panel, and binds the run buttons' handlers.
#include "engine/scene/Scene.h"

namespace isles {

class CreativeManager;
class Transform;

/// Looks the world gives the run objects; an empty template leaves a plain object.
struct CreativeRunLooks {
    Template entryMarker, checkpointMarker, finishMarker, card;
};

/// Builds the run objects for `man` inside the scene's build; hudParent is the canvas object
/// the rating panel goes under (none without it).
void SetUpCreativeRun(Scene& scene, CreativeManager& man, const CreativeRunLooks& looks = {}, Transform* hudParent = nullptr);

}  // namespace isles
