/*
 * Assembles creative mode on the game controller in dependency order. The manager comes first,
 * then the preview rig and placement ray that point to it, then the previews with their button
 * list, and last the screens, accounts and run objects that need the filled manager. The index on
 * a catalogue button is the preview's position in Objs, which ties the UI to the rig.
 */
#include "creative/CreativeSetup.h"

#include "core/GameManager.h"
#include "creative/AccountUiBuilder.h"
#include "creative/CreativeManager.h"
#include "creative/CreativeRunSetup.h"
#include "creative/CreativeUiBuilder.h"
#include "creative/EditorCatalogue.h"
#include "common/RayCast.h"

namespace isles {
namespace {

/// How far the placement ray reaches from the camera.
constexpr float kRayLength = 80;

// Emission is half of each colour channel with alpha fixed at 1, so a channel of 0.8 glows at 0.4.
std::shared_ptr<Material> Glow(Color c) {
    auto m = std::make_shared<Material>(c);
    m->emission = Color{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1};
    return m;
}

}  // namespace

CreativeManager* SetUpCreative(Scene& scene, GameObject& gameController, const std::vector<CatalogEntry>& catalogue,
                               Transform* camera) {
    // Lives until the function returns, so the whole build below falls inside it.
    Scene::ConstructionScope scope(scene);
    if (!camera)
        if (GameObject* cam = scene.FindWithTag("MainCamera")) camera = &cam->transform();
    auto* man = gameController.AddComponent<CreativeManager>();
    man->TheCam = camera;
    man->HighlightMat = Glow(Color::FromBytes(255, 220, 60));
    man->RotateMat = Glow(Color::FromBytes(80, 190, 255));

    GameObject* holder = scene.Create("CreativePartHolder");
    GameObject* pivot = scene.Create("CreativePivot", &holder->transform());
    GameObject* toolHolder = scene.Create("CreativeToolHolder", &pivot->transform());
    // The preview hangs Dist ahead of the pivot, the same value the distance slider starts from.
    toolHolder->transform().SetLocalPosition({0, 0, man->Dist});
    man->CreativePartHolder = holder;
    man->CreativePivot = &pivot->transform();
    man->CreativeToolHolder = &toolHolder->transform();
    man->CreativeSpawnableHolder = &scene.Create("CreativeSpawnableHolder")->transform();

    GameObject* ray = scene.Create("CreativeRay", camera);
    auto* rayCast = ray->AddComponent<RayCast>();
    rayCast->Dist = kRayLength;
    rayCast->TheMan = man;
    man->RayF = rayCast;

    std::vector<CatalogueButton> buttons{{0, "SELECT", CatalogueTab::Tools}};
    man->Objs.emplace_back(EditorCatalogue::BuildSelectionTool(scene, &toolHolder->transform()));
    for (const CatalogEntry& entry : catalogue) {
        // The index is read before the preview is appended. The selection tool holds 0, so the
        // first catalogue entry gets 1; swapping these two lines would shift each button to the
        // wrong preview.
        buttons.push_back({static_cast<int>(man->Objs.size()), entry.nameId, EditorCatalogue::TabOf(entry.nameId)});
        man->Objs.emplace_back(EditorCatalogue::BuildPreview(scene, entry, &toolHolder->transform()));
    }
    holder->SetActive(false);

    CreativeUiBuilder(scene).Build(*man, buttons);
    SetUpAccounts(scene, gameController, *man);
    GameManager* gm = gameController.GetComponent<GameManager>();
    // Main is set by the UI build above, so this copy has to come after it.
    if (gm) gm->CreativeMain = man->Main;
    // Running maps: the creative challenge, card set, free-play holder and rating panel.
    Canvas* hud = gm ? gm->HudCanvas.get() : nullptr;
    SetUpCreativeRun(scene, *man, {}, hud ? &hud->transform() : nullptr);
    return man;
}

}  // namespace isles
