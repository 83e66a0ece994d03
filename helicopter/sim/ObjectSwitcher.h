#pragma once
/// Cycles through a set of objects (the views) with one key; with a single object the key
/// toggles it.
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace isles::rotorwing {

class ObjectSwitcher final : public Behaviour {
public:
    /// What the set is for (shown in the editor only).
    std::string comment;
    std::vector<Ref<GameObject>> objects;
    /// Index selected when the scene starts.
    int selectionAtLoad = 0;
    int selection = 0;
    Key switchKey = Key::C;

    /// Activates exactly the object at `selection` (the argument is not used).
    void selectObject(int sel);
    /// What the key does: the next object, or a toggle of a single one.
    void Switch();

    void Start() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles::rotorwing
