// Feeds arbitrary bytes to the ghost reader: it must never crash, hang or allocate by a declared
// count, and whatever it accepts must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "progression/ghost/GhostFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The reader checks the key last; take the file's own so sound files get that far.
    const size_t keyLength = size >= 14 ? static_cast<uint8_t>(bytes[12]) | (static_cast<uint8_t>(bytes[13]) << 8) : 0;
    const std::string_view key = size >= 14 + keyLength ? bytes.substr(14, keyLength) : std::string_view();
    isles::GhostRead read = isles::GhostFile::Decode(bytes, key);
    if (read.status != isles::GhostReadStatus::Ok) return 0;
    if (read.run.samples.size() * 36 > size) std::abort();
    if (isles::GhostFile::Encode(read.run) != bytes) std::abort();
    return 0;
}
