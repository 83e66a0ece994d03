/*
 * Joins the GameManager's TheRot list on Awake, if a manager is found, then turns by steps scaled
 * to frame time, independent of frame rate.
 */
#include "core/Rotate.h"

#include "core/GameManager.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"

namespace isles {

void Rotate::Awake() {
    if (GameManager* man = GameManager::Find()) man->TheRot.Add(this);
}

void Rotate::ManualUpdate() { transform().Rotate(Dir * (Speed * Time::deltaTime())); }

void Rotate::DeclareFields(FieldRegistry& f) {
    f.Field("Dir", Dir);
    f.Field("Speed", Speed);
}

}  // namespace isles
