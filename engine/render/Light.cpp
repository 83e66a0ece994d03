/*
 * Puts a light in the render registry on enable, removes it on disable, and aims it by its
 * transform.
 */
#include "engine/render/Light.h"

#include "engine/render/detail/RenderRegistry.h"
#include "engine/scene/Transform.h"

namespace isles {

Vector3 Light::direction() const { return transform().forward(); }
void Light::OnEnable() { detail::RenderRegistry::Add(this); }
void Light::OnDisable() { detail::RenderRegistry::Remove(this); }

}  // namespace isles
