#pragma once
/// Names of parameters, states and tags as integer ids (32-bit FNV-1a), so lookups compare ints.
#include <cstdint>
#include <string_view>

namespace isles {

/// The id of a parameter, state or tag name.
constexpr int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int>(h);
}

}  // namespace isles
