#pragma once
/// Where a map run puts the player: a course map seats him in the course vehicle on its start
/// line, with the entry marker above it; a map without a course stands him at its "StartPos"
/// block.
#include <vector>

namespace isles {

class Challenge;
class GameObject;
class Player;

class RunStart {
public:
    /// Puts the player's vehicle on the ground under the course's start (the first checkpoint,
    /// facing the second; an adventure map's start block), turns the start line the same way and
    /// moves the entry marker above it. False when the course has no start or the player no vehicle.
    static bool PlaceAtCourseStart(Challenge& course);
    /// Moves the player, or the vehicle he sits in, to the first "StartPos" block among
    /// `objects`; false when there is none.
    static bool PlaceAtMapStart(Player& player, const std::vector<GameObject*>& objects);
};

}  // namespace isles
