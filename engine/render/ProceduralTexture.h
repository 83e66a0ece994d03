#pragma once
/// Patterns generated on the CPU for materials: checker, stripes, noise, bricks, windows, planks.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace isles {

/// The pattern of a material's main texture; None leaves the surface plain.
enum class TexturePattern { None, Checker, Stripes, Noise, Bricks, Windows, Planks };

class ProceduralTexture {
public:
    /// RGBA pixels (size x size, first row at v = 0) mixing `base` and `accent` in the pattern.
    static std::vector<uint8_t> Generate(TexturePattern pattern, int size, Color base, Color accent, uint32_t seed = 1);
    /// Pattern weight (0 = base, 1 = accent) at texture coordinate (u, v) in 0..1.
    static float Weight(TexturePattern pattern, float u, float v, uint32_t seed = 1);
};

}  // namespace isles
