/*
 * Awake fills the list with inactive copies and GetPooledObject returns the first one not active;
 * the caller must activate it, or the next call returns the same object.
 */
#include "characters/ObjectPoolScript.h"

#include "engine/scene/GameObject.h"

namespace isles {

void ObjectPoolScript::Awake() {
    for (int i = 0; i < pooledAmount; ++i)
        if (GameObject* made = MakeInactive()) pooledObjects.emplace_back(made);
}

GameObject* ObjectPoolScript::MakeInactive() {
    // Without a template the pool stays empty and callers get null.
    if (!pooledObject) return nullptr;
    GameObject* made = gameObject().scene().Instantiate(pooledObject);
    if (made) made->SetActive(false);
    return made;
}

GameObject* ObjectPoolScript::GetPooledObject() {
    for (Ref<GameObject>& entry : pooledObjects) {
        if (!entry) {
            entry = MakeInactive();
            return entry.get();
        }
        if (!entry->activeInHierarchy()) return entry.get();
    }
    if (!willGrow) return nullptr;
    GameObject* made = MakeInactive();
    if (made) pooledObjects.emplace_back(made);
    return made;
}

}  // namespace isles
