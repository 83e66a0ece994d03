/*
 * Keeps one selected index and applies it by switching the listed objects on or off. The key and
 * the SwitchView handler both lead to Switch, which must change the index before it calls
 * selectObject, since that reads the index from the field.
 */
#include "helicopter/sim/ObjectSwitcher.h"

#include "engine/core/Debug.h"
#include "engine/scene/Fields.h"

namespace isles::rotorwing {

void ObjectSwitcher::Start() {
    BindHandler("SwitchView", [this](const HandlerArg&) { Switch(); });
    const int n = static_cast<int>(objects.size());
    if (selectionAtLoad >= 0 && selectionAtLoad < n) {
        selection = selectionAtLoad;
        selectObject(selection);
    } else if (n > 0) {
        // The objects keep the active states they had.
        Debug::Log("selection at load is out of bounds");
    }
}

void ObjectSwitcher::selectObject(int) {
    for (int i = 0; i < static_cast<int>(objects.size()); ++i)
        if (objects[i]) objects[i]->SetActive(i == selection);
}

void ObjectSwitcher::Switch() {
    const int n = static_cast<int>(objects.size());
    if (n > 1) {
        // With three objects the selection runs 0, 1, 2, 0.
        selection = selection + 1 >= n ? 0 : selection + 1;
        selectObject(selection);
    } else if (n == 1 && objects[0]) {
        // A single object has nothing to alternate with, so its own state is flipped and the
        // selection stays.
        objects[0]->SetActive(!objects[0]->activeSelf());
    }
}

void ObjectSwitcher::Update() {
    if (Input::GetKeyDown(switchKey)) Switch();
}

void ObjectSwitcher::DeclareFields(FieldRegistry& f) {
    f.Field("selection", selection);
    f.Field("selectionAtLoad", selectionAtLoad);
}

}  // namespace isles::rotorwing
