#pragma once
/// A fired bullet; its presence marks a body the player's knock-down rule ignores. Its flight
/// and damage arrive with the weapons.
#include "engine/scene/Behaviour.h"

namespace isles {

class Bullet : public Behaviour {};

}  // namespace isles
