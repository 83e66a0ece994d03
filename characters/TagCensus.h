#pragma once
/// Counts of active objects by tag for the spawners' caps. Every spawner asks every frame, so a
/// count is kept until the frame ends or the scene gains or loses an object.
#include <string_view>

namespace isles {

class Scene;

class TagCensus {
public:
    /// Active objects with the tag in the scene, not counting those being destroyed.
    static int Count(const Scene& scene, std::string_view tag);
};

}  // namespace isles
