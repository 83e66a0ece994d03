/*
 * Records the material of each renderer, swaps in a highlight on ShowLook and puts the recorded
 * ones back on Revert. TheMeshes and normalMats_ run in parallel by index, so they must stay the
 * same length and order.
 */
#include "common/CreativeBlock.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace isles {

void CreativeBlock::Awake() { CollectMeshes(); }

void CreativeBlock::CollectMeshes() {
    if (TheMeshes.empty())
        for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) TheMeshes.emplace_back(r);
    // Catalogue objects have parts of several colours: each renderer keeps its own look to go back to.
    normalMats_.clear();
    // A missing renderer still gets a null entry, which keeps the indexes aligned.
    for (const auto& r : TheMeshes) normalMats_.push_back(r ? r->sharedMaterial : nullptr);
    if (!NormalMat && !normalMats_.empty()) NormalMat = normalMats_.front();
}

void CreativeBlock::CreativeChange() {
    if (CreativeObj) CreativeObj->SetActive(true);
}

void CreativeBlock::ShowLook(const std::shared_ptr<Material>& material, float scale) {
    // Collects again only when the lengths differ, so a second ShowLook does not record the
    // highlight material as the block's own look.
    if (normalMats_.size() != TheMeshes.size()) CollectMeshes();
    if (material)
        for (const auto& r : TheMeshes)
            if (r) r->sharedMaterial = material;
    transform().SetLocalScale({scale, scale, scale});
    highlighted_ = true;
}

void CreativeBlock::Revert() {
    // Without this check, reverting a block that was never highlighted would force its scale to 1.
    if (!highlighted_) return;
    for (size_t i = 0; i < TheMeshes.size(); ++i) {
        if (!TheMeshes[i]) continue;
        const auto& own = i < normalMats_.size() ? normalMats_[i] : nullptr;
        TheMeshes[i]->sharedMaterial = own ? own : NormalMat;
    }
    transform().SetLocalScale({1, 1, 1});
    highlighted_ = false;
}

void CreativeBlock::DeclareFields(FieldRegistry& f) {
    f.Field("NameId", NameId);
    f.Field("IsStatic", IsStatic);
    f.ReadOnly("highlighted", [this] { return FieldValue(highlighted_); });
}

}  // namespace isles
