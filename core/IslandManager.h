#pragma once
/// The list of islands the scheduler walks once per pass.
#include <vector>

#include "core/Island.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class IslandManager : public Behaviour {
public:
    std::vector<Ref<Island>> TheIslands;

    /// The scheduler's island step: islands keep both detail levels during play, so the walk
    /// only skips islands that are gone. Returns how many are live.
    int Walk() const {
        int live = 0;
        for (const auto& island : TheIslands) live += island ? 1 : 0;
        return live;
    }
};

}  // namespace isles
