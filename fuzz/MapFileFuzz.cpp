// Feeds arbitrary bytes to the map reader: it must never crash, hang or allocate by the
// declared count, and whatever it reads must write back and read again to the same objects.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "creative/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    isles::MapData m = isles::MapFile::Read(text);
    if (m.objects.size() > size) std::abort();
    if (m.mapType && m.challengeTime) {
        std::string again = isles::MapFile::Write(m.name, m.owner, *m.mapType, *m.challengeTime, m.objects);
        isles::MapData back = isles::MapFile::Read(again);
        bool sameLines = m.name.find('\n') == std::string::npos && m.owner.find('\n') == std::string::npos;
        if (sameLines && back.objects.size() != m.objects.size()) std::abort();
    }
    return 0;
}
