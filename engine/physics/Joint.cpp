/*
 * Registers the joint with the current physics world while enabled and withdraws it on disable or
 * destruction; it counts as active only once its record holds a constraint.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace isles {

Joint::~Joint() {
    if (rec_ && world_) world_->impl().RemoveJoint(this);
}

void Joint::OnEnable() {
    world_ = PhysicsWorld::Find();
    if (world_) world_->impl().AddJoint(this);
}

void Joint::OnDisable() {
    if (world_) world_->impl().RemoveJoint(this);
    world_ = nullptr;
}

bool Joint::active() const { return rec_ && rec_->constraint; }

}  // namespace isles
