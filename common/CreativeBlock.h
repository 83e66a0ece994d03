#pragma once
/// Marks an object the map editor places and saves: its map-file name id, the renderers whose
/// look the editor swaps while highlighting, and a marker shown only while editing.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace isles {

class CreativeBlock : public Component {
public:
    /// The look restored after highlighting, for renderers whose own look was not recorded.
    std::shared_ptr<Material> NormalMat;
    /// The renderers whose shared material is swapped; every renderer below the object when empty.
    std::vector<Ref<MeshRenderer>> TheMeshes;
    /// The type written into map files.
    std::string NameId = "Block";
    /// Shown only while editing (an arrow or label on an otherwise invisible object); may be absent.
    Ref<GameObject> CreativeObj;
    /// Part of the fixed scene: highlighted by the editor but never deleted by it.
    bool IsStatic = false;

    /// Shows the editor-only marker.
    void CreativeChange();
    /// Gives every renderer the material and the object a uniform local scale.
    void ShowLook(const std::shared_ptr<Material>& material, float scale);
    /// Back to scale 1 and each renderer's own look.
    void Revert();
    /// Whether a highlight is on.
    bool highlighted() const { return highlighted_; }

    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void CollectMeshes();
    std::vector<std::shared_ptr<Material>> normalMats_;
    bool highlighted_ = false;
};

}  // namespace isles
