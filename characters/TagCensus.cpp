#include "characters/TagCensus.h"

#include <string>
#include <unordered_map>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace isles {

int TagCensus::Count(const Scene& scene, std::string_view tag) {
    struct Entry {
        const Scene* scene = nullptr;
        long long frame = -1;
        size_t objects = 0;
        int count = 0;
    };
    static std::unordered_map<std::string, Entry> cache;
    Entry& e = cache[std::string(tag)];
    const long long frame = Time::frameCount();
    if (e.scene != &scene || e.frame != frame || e.objects != scene.objectCount()) {
        e = {&scene, frame, scene.objectCount(), static_cast<int>(scene.FindGameObjectsWithTag(tag).size())};
    }
    return e.count;
}

}  // namespace isles
