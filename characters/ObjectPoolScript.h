#pragma once
/// The shared bullet pool (on the object tagged "BulletPool"): instances made at start and
/// handed out while inactive, so guns recycle bullets instead of making new ones.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace isles {

class ObjectPoolScript : public Behaviour {
public:
    /// The template of the pooled object.
    Template pooledObject;
    /// Instances made at start.
    int pooledAmount = 20;
    /// Make more instances when every one is in use.
    bool willGrow = true;
    /// The instances, in the order they were made.
    std::vector<Ref<GameObject>> pooledObjects;

    /// An inactive instance, or null when all are in use and the pool may not grow. An entry
    /// whose instance was destroyed is replaced in place by a new one, which is returned.
    GameObject* GetPooledObject();

    void Awake() override;

private:
    GameObject* MakeInactive();
};

}  // namespace isles
