#pragma once
/// Puts the people and the combat pieces into the game scene: the companion at the player's
/// side, pedestrians and a police patrol walking the pavements near the start, a zombie group,
/// the turret and the companion's practice target, and the shared bullet pool.
#include "world/gen/WorldLayout.h"

namespace isles {

class Player;
class Scene;

class PeopleBuilder {
public:
    /// NPCs farther than this from the player are removed at once, so the start groups stand
    /// inside it (m).
    static constexpr float kStartRadius = 40;

    /// Call once the player and the hub exist.
    static void Build(Scene& scene, const WorldLayout& layout, Player& player);
};

}  // namespace isles
