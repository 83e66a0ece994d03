#pragma once
/// The references the game scene's hub classes must carry: every field a built feature reads is
/// set when the scene loads. Each unset one is a line "<Class>.<field> is not set". Fields read
/// only by features still to come are listed in Awaiting() and not checked until they land.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace isles {

class SceneReferences {
public:
    /// "<Class>.<field>" of every reference only a feature still to come reads.
    static const std::vector<std::string>& Awaiting();
    /// One line per unset reference of the hub classes found in the scene.
    static std::vector<std::string> Check(const Scene& scene);
};

}  // namespace isles
