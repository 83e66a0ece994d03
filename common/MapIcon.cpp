/*
 * Detaches the icon and its arrow from the owner at creation, then moves the arrow over the owner
 * at each ManuallyUpdate call.
 */
#include "common/MapIcon.h"

#include "common/GameManagerFace.h"

namespace isles {

void MapIcon::Awake() {
    Transform* parent = transform().parent();
    // The parent has to be read before the next line detaches the icon.
    if (!TheP && parent) TheP = &parent->gameObject();
    transform().SetParent(nullptr, true);
    TheMan = GameManagerFace::Find();
    if (Arrow) {
        Arrow->transform().SetParent(nullptr, true);
        OrigiArrowScale = Arrow->transform().localScale();
    }
}

void MapIcon::ManuallyUpdate() {
    GameObject* arrow = Arrow.get();
    if (!arrow) return;
    GameObject* owner = TheP.get();
    if (!owner) {
        arrow->SetActive(false);
        return;
    }
    Transform& t = arrow->transform();
    t.SetPositionAndRotation(owner->transform().position() + ArrowPos, Quaternion::identity());
    // Scales from the stored original, so a MapScale of 2 gives double size however often this
    // runs.
    const bool zoomed = TheMan && TheMan->IsMap;
    t.SetLocalScale(zoomed ? OrigiArrowScale * TheMan->MapScale : OrigiArrowScale);
}

}  // namespace isles
