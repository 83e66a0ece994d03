#pragma once
/// The economy's scene content: a price tag on every world vehicle (owned from the start,
/// priced, card-unlocked or the rate vehicle), customisation parts on two cars, the card sets
/// with their hunted vehicles, the repair shops in the scheduler, the showroom's orbit camera
/// with its preset spots, and the sponsor reel's slides. Also the scene-load checks of the
/// economy's numbering rules and array sizes.
#include <string>
#include <vector>

#include "core/GameCoreSetup.h"
#include "engine/scene/Scene.h"
#include "world/gen/WorldLayout.h"

namespace isles {

class EconomyBuilder {
public:
    /// Builds into a game scene whose vehicles, card sets and repair shops exist.
    static void Build(Scene& scene, GameCoreParts& parts, const WorldLayout& world);
    /// One line per broken rule: vehicle numbers two digits and unique, part numbers 1..9 and
    /// unique per vehicle with at most 10 choices and a price for each, wheel sets of equal
    /// size, the showroom's preset arrays and part buttons long enough for what they serve.
    static std::vector<std::string> Check(const Scene& scene);
};

}  // namespace isles
