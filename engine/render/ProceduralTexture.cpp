/*
 * Computes pattern pixels from arithmetic alone, so the same arguments give the same image.
 * Generate walks the pixels, asks Weight how much accent colour belongs at each one and blends the
 * two colours by it. Weight builds the regular patterns from fractions of u and v and takes
 * irregular detail from ValueNoise and Hash, where the seed comes in.
 */
#include "engine/render/ProceduralTexture.h"

#include <cmath>

namespace isles {
namespace {

// Mixes in unsigned arithmetic, which may wrap without undefined behaviour, then scales 24 bits to
// 0..1, both ends included.
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// Tileable value noise over a grid of `cells` per side.
float ValueNoise(float u, float v, int cells, uint32_t seed) {
    float x = u * cells, y = v * cells;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float tx = x - x0, ty = y - y0;
    // Smoothstep has zero slope at both cell edges, so no creases show along the grid lines.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // With 4 cells, index 4 reads cell 0 and -1 reads cell 3; `cells` is added because % keeps a
    // negative sign.
    auto at = [&](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    float a = Mathf::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
    float b = Mathf::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return Mathf::LerpUnclamped(a, b, ty);
}

}  // namespace

float ProceduralTexture::Weight(TexturePattern pattern, float u, float v, uint32_t seed) {
    // Coordinates outside 0..1 repeat the pattern: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    u -= std::floor(u);
    v -= std::floor(v);
    switch (pattern) {
        case TexturePattern::None: return 0;
        case TexturePattern::Checker: return ((u < 0.5f) != (v < 0.5f)) ? 1.f : 0.f;
        case TexturePattern::Stripes: return std::fmod(u * 4.f, 1.f) < 0.5f ? 1.f : 0.f;
        case TexturePattern::Noise:
            // The layer weights add up to 1, with finer layers counting less.
            return Mathf::Clamp01(ValueNoise(u, v, 4, seed) * 0.55f + ValueNoise(u, v, 8, seed + 1) * 0.3f +
                                  ValueNoise(u, v, 16, seed + 2) * 0.15f);
        case TexturePattern::Bricks: {
            float rows = 8, cols = 4;
            int row = static_cast<int>(v * rows);
            // Odd rows shift by half a brick, so vertical joints don't line up between
            // neighbouring rows.
            float x = u * cols + (row & 1 ? 0.5f : 0.f);
            float fx = x - std::floor(x), fy = v * rows - row;
            return (fx < 0.06f || fy < 0.12f) ? 1.f : 0.f;
        }
        case TexturePattern::Windows: {
            float fx = std::fmod(u * 4.f, 1.f), fy = std::fmod(v * 4.f, 1.f);
            bool window = fx > 0.2f && fx < 0.8f && fy > 0.25f && fy < 0.8f;
            // The hash takes the window's cell, not the pixel, so one pane has one even weight in
            // 0.75..1.
            return window ? 0.75f + 0.25f * Hash(static_cast<int>(u * 4), static_cast<int>(v * 4), seed) : 0.f;
        }
        case TexturePattern::Planks: {
            float fy = std::fmod(v * 6.f, 1.f);
            float grain = ValueNoise(u * 0.25f, v, 16, seed) * 0.35f;
            return fy < 0.06f ? 1.f : grain;
        }
    }
    return 0;
}

std::vector<uint8_t> ProceduralTexture::Generate(TexturePattern pattern, int size, Color base, Color accent, uint32_t seed) {
    size = std::max(size, 1);
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres: at size 4, x gives u = 0.125, 0.375, 0.625 and 0.875.
            float w = Weight(pattern, (x + 0.5f) / size, (y + 0.5f) / size, seed);
            Color c = Color::Lerp(base, accent, w);
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255 + 0.5f);
            p[1] = static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255 + 0.5f);
            p[2] = static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255 + 0.5f);
            p[3] = static_cast<uint8_t>(Mathf::Clamp01(c.a) * 255 + 0.5f);
        }
    return px;
}

}  // namespace isles
