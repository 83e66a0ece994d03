#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/Transform.h"

namespace isles {

Vector3 Light::direction() const { return transform().forward(); }
void Light::OnEnable() { RenderRegistry::Add(this); }
void Light::OnDisable() { RenderRegistry::Remove(this); }

}  // namespace isles
