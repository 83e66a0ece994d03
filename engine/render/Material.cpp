/*
 * Builds the terrain and sea materials, looks up named properties, and hashes the pattern inputs
 * into a key that tells when the texture must be rebuilt.
 */
#include "engine/render/Material.h"

#include <cstring>

namespace isles {
namespace {
// Multiplying after each xor makes the order of the inputs count.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }
uint64_t Bits(float f) {
    uint32_t u;
    // Copies the exact bits, so even the smallest colour change reaches the key.
    std::memcpy(&u, &f, 4);
    return u;
}
}  // namespace

std::shared_ptr<Material> Material::MakeTerrain() {
    auto m = std::make_shared<Material>(Color::white(), ShadingModel::Terrain);
    m->name = "Terrain";
    m->SetColor("_WaterColor", Color::FromBytes(40, 150, 170, 200));
    m->SetColor("_BorderColor", Color::FromBytes(240, 230, 190));
    m->SetFloat("_TextureVisibility", 0.35f);
    m->pattern = TexturePattern::Noise;
    m->patternColor = Color{0.82f, 0.82f, 0.82f, 1};
    return m;
}

std::shared_ptr<Material> Material::MakeSea(std::shared_ptr<const Heightfield> floor) {
    auto m = std::make_shared<Material>(Color::white(), ShadingModel::Sea);
    m->name = "Sea";
    m->transparent = true;
    m->seaFloor = std::move(floor);
    return m;
}

Color Material::GetColor(const std::string& property, Color fallback) const {
    auto it = colors_.find(property);
    // A missing name yields the fallback and is not added to the map.
    return it == colors_.end() ? fallback : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

// Offset, tiling and image are left out, so scrolling a texture does not rebuild it. A new input
// of the pattern must be mixed in here.
uint64_t Material::textureKey() const {
    uint64_t h = 1469598103934665603ull;
    h = Mix(h, static_cast<uint64_t>(pattern));
    h = Mix(h, static_cast<uint64_t>(textureSize));
    h = Mix(h, textureSeed);
    for (float f : {patternColor.r, patternColor.g, patternColor.b, patternColor.a}) h = Mix(h, Bits(f));
    return h;
}

}  // namespace isles
