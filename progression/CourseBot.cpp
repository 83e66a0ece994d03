/*
 * Start checks that the player's vehicle and the chosen aim are usable, takes over the vehicle's
 * AutoDriver and aims it once. From then on Aim has to be called before each frame, since it
 * clears the driver's targets and fills them again from the current state of the challenge, object
 * or map marker. Stop ends the driving and forgets the driver, after which Aim does nothing.
 */
#include "progression/CourseBot.h"

#include "common/PlayerFace.h"
#include "engine/scene/GameObject.h"
#include "progression/Challenge.h"
#include "progression/GameManagerChallengeFace.h"
#include "vehicles/AutoDriver.h"

namespace isles {
namespace {

// A challenge can be set on the game manager without being run, so IsActiveChallenge decides;
// otherwise the result is null.
Challenge* RunningChallenge() {
    auto* gm = dynamic_cast<GameManagerChallengeFace*>(GameManagerFace::Find());
    Challenge* c = gm ? gm->TheChallenge.get() : nullptr;
    return c && c->IsActiveChallenge ? c : nullptr;
}

// The course from the point last passed (the start before the first checkpoint) through the
// next few checkpoints: enough to plan the bends ahead.
void Line(const Challenge& c, int next, std::vector<Vector3>& line) {
    constexpr int kPointsAhead = 6;
    // With next = 3 the line begins at checkpoint 2 and goes on through checkpoints 3 to 8, if the
    // course is that long.
    const Transform* passed = next == 0 ? c.StartPos.get() : c.CheckPoints[size_t(next - 1)].get();
    if (!passed) return;
    line.push_back(passed->position());
    for (size_t i = size_t(next); i < c.CheckPoints.size() && i < size_t(next + kPointsAhead); ++i) {
        // Stops at a missing checkpoint instead of skipping it, so the line does not cut across
        // the gap.
        if (!c.CheckPoints[i]) break;
        line.push_back(c.CheckPoints[i]->position());
    }
}

}  // namespace

std::string CourseBot::Start(Scene& scene, CourseBotAim aim, Transform* object) {
    GameObject* playerObject = scene.FindWithTag("Player");
    PlayerFace* player = playerObject ? playerObject->GetComponent<PlayerFace>() : nullptr;
    if (!player || !player->InVehicle || !player->TheVehicle) return "the player is not in a vehicle";
    if (aim == CourseBotAim::Challenge && !RunningChallenge()) return "no challenge is running";
    if (aim == CourseBotAim::Object && !object) return "no target object";
    if (aim == CourseBotAim::Marker && !GameManagerFace::Find()) return "no map marker without the game controller";
    // The checks above come before this, so a request they refuse leaves a bot that is already
    // driving alone.
    Stop();
    GameObject& vehicle = *player->TheVehicle;
    AutoDriver* driver = vehicle.GetComponent<AutoDriver>();
    if (!driver) driver = vehicle.AddComponent<AutoDriver>();
    if (!driver->Begin()) return "the bot cannot drive " + vehicle.name;
    // Recorded after Begin has succeeded, so active() stays false for a vehicle the bot cannot
    // drive.
    aim_ = aim;
    object_ = object;
    driver_ = driver;
    // Gives the driver its target at once, without waiting for the next frame's call.
    Aim();
    return {};
}

void CourseBot::Stop() {
    if (AutoDriver* d = driver_.get()) d->End();
    driver_ = nullptr;
}

void CourseBot::Aim() {
    AutoDriver* d = driver_.get();
    if (!d) return;
    // Cleared first, so a target that has gone leaves the driver with none instead of the last
    // frame's position.
    d->HasTarget = d->HasNextTarget = false;
    d->Line.clear();
    switch (aim_) {
        case CourseBotAim::Challenge:
            if (Challenge* c = RunningChallenge()) {
                const int next = c->WhichPoint;
                // The index equals the list's size once the last checkpoint is passed; then no
                // target is set.
                if (next >= 0 && static_cast<size_t>(next) < c->CheckPoints.size() && c->CheckPoints[size_t(next)]) {
                    d->Target = c->CheckPoints[size_t(next)]->position();
                    d->HasTarget = true;
                    Line(*c, next, d->Line);
                    const size_t after = size_t(next) + 1;
                    if (after < c->CheckPoints.size() && c->CheckPoints[after]) {
                        d->NextTarget = c->CheckPoints[after]->position();
                        d->HasNextTarget = true;
                    }
                }
            }
            break;
        case CourseBotAim::Object:
            if (object_) {
                d->Target = object_->position();
                d->HasTarget = true;
            }
            break;
        case CourseBotAim::Marker:
            // A zero MapLocation stands for no marker.
            if (GameManagerFace* gm = GameManagerFace::Find(); gm && gm->MapLocation != Vector3::zero()) {
                d->Target = gm->MapLocation;
                d->HasTarget = true;
            }
            break;
    }
}

}  // namespace isles
