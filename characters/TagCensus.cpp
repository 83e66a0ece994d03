#include "characters/TagCensus.h"

#include <string>
#include <unordered_map>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace isles {

int TagCensus::Count(const Scene& scene, std::string_view tag) {
    // Anything that can tell one frame of one scene from another; a stale count is a wrong cap.
    struct Key {
        const Scene* scene = nullptr;
        const void* objects = nullptr;
        size_t count = 0;
        long long frame = -1;
        double time = -1;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        int tagged = 0;
    };
    static std::unordered_map<std::string, Entry> cache;
    const Key key{&scene, scene.objects().data(), scene.objectCount(), Time::frameCount(), Time::timeAsDouble()};
    Entry& e = cache[std::string(tag)];
    if (!(e.key == key)) e = {key, static_cast<int>(scene.FindGameObjectsWithTag(tag).size())};
    return e.tagged;
}

}  // namespace isles
