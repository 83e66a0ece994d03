/*
 * Searches by tag on every call and keeps no cached result.
 */
#include "vehicles/GrapplingHookFace.h"

#include "engine/scene/Scene.h"

namespace isles {

GrapplingHookFace* GrapplingHookFace::Find(const Scene& scene) {
    GameObject* go = scene.FindWithTag("GrappleHook");
    return go ? go->GetComponent<GrapplingHookFace>() : nullptr;
}

}  // namespace isles
