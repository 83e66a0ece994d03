#pragma once
/// Placement rules checked when a world scene loads: world geometry (ground, buildings, fences,
/// props, creative blocks) on layer 0 or 3; characters and vehicles only on their layers; the
/// grappling-hook object at the origin with identity rotation and unit scale; and the demo's
/// test components kept out of the game scene. Each violation is one line.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace isles {

class SceneRules {
public:
    /// Components that belong in the demo scene only (by class name).
    static const std::vector<std::string>& DemoOnlyComponents();
    static std::vector<std::string> Check(const Scene& scene, bool demoScene);
    /// Runs Check and the numbering rules of the given layout parts, logging every violation as
    /// an error; returns how many there were.
    static int CheckAndLog(const Scene& scene, bool demoScene, const std::vector<std::string>& layoutViolations);
};

}  // namespace isles
