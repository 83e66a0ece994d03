/*
 * Restyles the land renderers on request. Start records the authored colours and visibility from
 * the first land's shared material, and the "UpdateWater" handler bound in Awake later writes
 * either those or the Off values to the listed renderers.
 */
#include "water/OceanManager.h"

#include "engine/core/Debug.h"
#include "engine/scene/Handlers.h"

namespace isles {

void OceanManager::Awake() {
    BindHandler("UpdateWater", [this](const HandlerArg& arg) { UpdateWater(arg.Int()); });
}

void OceanManager::Start() {
    const MeshRenderer* first = TheLands.empty() ? nullptr : TheLands[0].get();
    if (!first || !first->sharedMaterial) {
        Debug::LogWarningf("OceanManager on {}: no land renderer with a material to read the look from", gameObject().name);
        return;
    }
    // Read from the shared material, which UpdateWater leaves alone, so these values stay the
    // authored ones.
    const Material& m = *first->sharedMaterial;
    OrigiBorderColor = m.GetColor("_BorderColor");
    OrigiWaterColor = m.GetColor("_WaterColor");
    OrigiTextureVisibility = m.GetFloat("_TextureVisibility");
}

// The authored look needs Start to have run first, since it is taken from the Origi fields that
// Start fills.
void OceanManager::UpdateWater(int WhichType) {
    UseSimpleOceanStyle = WhichType != 0;
    const Color water = UseSimpleOceanStyle ? OrigiWaterColor : OffWaterColor;
    const Color border = UseSimpleOceanStyle ? OrigiBorderColor : OffBorderColor;
    const float visibility = UseSimpleOceanStyle ? OrigiTextureVisibility : OffTextureVisibility;
    for (const Ref<MeshRenderer>& land : TheLands) {
        MeshRenderer* renderer = land.get();
        if (!renderer) continue;
        // The renderer's own copy of the material: the shared one and its other users keep
        // their look.
        Material& own = renderer->material();
        own.SetColor("_WaterColor", water);
        own.SetColor("_BorderColor", border);
        own.SetFloat("_TextureVisibility", visibility);
    }
}

}  // namespace isles
