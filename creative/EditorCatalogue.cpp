/*
 * Turns catalogue entries into what the editor works with: hidden preview objects, and templates
 * that build marked blocks. BuildPreview stores the template from Placed in the tool it adds, so
 * nothing is placed until that template is run on a scene. AddSnapPoints serves both paths, so a
 * ghost and a placed block get their snap lists by the same rule. No state is kept between calls.
 */
#include "creative/EditorCatalogue.h"

#include <functional>

#include "common/CreativeBlock.h"
#include "common/CreativeTool.h"
#include "common/Snap.h"

namespace isles {
namespace {

void CollectSnapPoints(Transform& t, std::vector<Ref<Transform>>& out) {
    for (Transform* child : t.children()) {
        // rfind with position 0 is a starts-with test: "SnapPoint2" matches and "MySnapPoint" does
        // not. The children of a match are still searched.
        if (child->gameObject().name.rfind("SnapPoint", 0) == 0) out.emplace_back(child);
        CollectSnapPoints(*child, out);
    }
}

}  // namespace

Snap* EditorCatalogue::AddSnapPoints(GameObject& root) {
    std::vector<Ref<Transform>> points;
    CollectSnapPoints(root.transform(), points);
    if (points.empty()) return nullptr;
    Snap* snap = root.AddComponent<Snap>();
    snap->SnapObjs = std::move(points);
    return snap;
}

Template EditorCatalogue::Placed(const CatalogEntry& entry) {
    // The builder and the name id are copied into the closure, so the template stays usable after
    // entry is gone.
    return [build = entry.placed, id = entry.nameId](Scene& s) {
        GameObject* root = build(s);
        root->AddComponent<CreativeBlock>()->NameId = id;
        AddSnapPoints(*root);
        return root;
    };
}

GameObject* EditorCatalogue::BuildPreview(Scene& scene, const CatalogEntry& entry, Transform* holder) {
    GameObject* root = scene.Create(entry.nameId + "Tool", holder);
    GameObject* ghost = scene.Instantiate(entry.preview, {}, Quaternion::identity(), &root->transform());
    ghost->transform().SetLocalPosition({});
    // The Snap goes on the ghost, the object TargetObj refers to, not on the root.
    AddSnapPoints(*ghost);
    auto* tool = root->AddComponent<CreativeTool>();
    tool->TargetObj = &ghost->transform();
    tool->YPos = entry.yPos;
    tool->UseRealRot = entry.useRealRot;
    tool->Part = Placed(entry);
    tool->PartNameId = entry.nameId;
    root->SetActive(false);
    return root;
}

GameObject* EditorCatalogue::BuildSelectionTool(Scene& scene, Transform* holder) {
    GameObject* root = scene.Create("SelectionTool", holder);
    root->SetActive(false);
    return root;
}

CatalogueTab EditorCatalogue::TabOf(const std::string& nameId) {
    if (nameId == "CheckPoint") return CatalogueTab::Challenge;
    if (nameId == "StartPos" || nameId == "AdventureCards") return CatalogueTab::Adventure;
    if (nameId == "Bomb") return CatalogueTab::Zombie;
    // Ground pieces are big: only the admin account lays them.
    if (nameId == "Terrain") return CatalogueTab::Admin;
    return CatalogueTab::Tools;
}

}  // namespace isles
