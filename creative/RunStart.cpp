/*
 * Works out a start position and facing, then moves the vehicle or the player there with its speed
 * cleared. The course variant reads its points from the Challenge, the map variant searches the
 * placed objects for a named block. Both ask StandingPoint for the spot below the start and add a
 * clearance before placing the body.
 */
#include "creative/RunStart.h"

#include "characters/CharacterSetup.h"
#include "characters/Player.h"
#include "common/CreativeBlock.h"
#include "common/StandingPoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "progression/Challenge.h"

namespace isles {
namespace {

// Facing from `from` toward `to` on the ground plane; no turn when they share x and z.
Quaternion Heading(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    // Dropping the height difference keeps the vehicle level when the next point lies higher or
    // lower: (3, 5, 4) becomes (3, 0, 4), which normalizes to (0.6, 0, 0.8).
    d.y = 0;
    // The limit is on the squared length, so points less than 0.001 apart on the plane count as
    // the same; a direction that short gives no usable heading.
    return d.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(d.normalized(), Vector3::up()) : Quaternion::identity();
}

// A body put down somewhere else keeps none of the speed it had.
void Put(GameObject& go, Vector3 position, Quaternion rotation) {
    go.transform().SetPositionAndRotation(position, rotation);
    if (auto* body = go.GetComponent<Rigidbody>()) {
        body->velocity = Vector3::zero();
        body->angularVelocity = Vector3::zero();
    }
}

}  // namespace

bool RunStart::PlaceAtCourseStart(Challenge& course) {
    const Transform* start = nullptr;
    const Transform* next = nullptr;
    if (course.WhichGameType == 0) {
        if (!course.CheckPoints.empty()) start = course.CheckPoints.front().get();
        if (course.CheckPoints.size() > 1) next = course.CheckPoints[1].get();
    } else {
        start = course.AdventStartPos.get();
        // Without AdventStartPos the first creative point serves as both start and next, so
        // Heading sees no distance and returns the identity rotation.
        if (!start && !course.CreativePoints.empty() && course.CreativePoints.front()) start = &course.CreativePoints.front()->transform();
        if (!course.CreativePoints.empty() && course.CreativePoints.front()) next = &course.CreativePoints.front()->transform();
    }
    Player* player = course.TheP.get();
    GameObject* vehicle = player ? player->TheVehicle.get() : nullptr;
    // Nothing has been moved up to here, so a false return leaves the scene as it was.
    if (!start || !vehicle) return false;
    const Vector3 at = start->position();
    // With no next point, as on a course with a single checkpoint, the start's own rotation is
    // used.
    const Quaternion facing = next ? Heading(at, next->position()) : start->rotation();
    if (course.StartPos) course.StartPos->SetPositionAndRotation(at, facing);
    Put(*vehicle, StandingPoint::Below(at, vehicle, &player->gameObject()) + Vector3{0, StandingPoint::kVehicleClearance, 0}, facing);
    // The seat follows the vehicle on the next frame; the root goes now so nothing sees it away.
    player->transform().SetPosition(vehicle->transform().position());
    // The offset is from the start point itself, not from the ground spot where the vehicle was
    // put.
    if (course.EnterChallengeHolder) course.EnterChallengeHolder->transform().SetPosition(at + Vector3{0, 5, 0});
    return true;
}

// The first match in list order wins; null entries and objects without a CreativeBlock are
// skipped.
bool RunStart::PlaceAtMapStart(Player& player, const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) {
        const auto* block = go ? go->GetComponent<CreativeBlock>() : nullptr;
        if (!block || block->NameId != "StartPos") continue;
        const Vector3 at = go->transform().position();
        if (GameObject* vehicle = player.TheVehicle.get()) {
            // The vehicle takes the block's rotation, while a player on foot is set to the
            // identity rotation below.
            Put(*vehicle, StandingPoint::Below(at, vehicle, &player.gameObject()) + Vector3{0, StandingPoint::kVehicleClearance, 0}, go->transform().rotation());
        } else {
            const Vector3 feet = StandingPoint::Below(at, go, &player.gameObject());
            // The player is placed by his root, so the root height is added to the feet position,
            // plus 0.1 to start just clear of the ground.
            Put(player.gameObject(), feet + Vector3{0, CharacterSetup::kRootHeight + 0.1f, 0}, Quaternion::identity());
        }
        return true;
    }
    return false;
}

}  // namespace isles
