#pragma once
/// Runs the driver bot for the player: hands the vehicle the player sits in to its AutoDriver
/// and, before every frame, points it at the running challenge's next checkpoint, an object, or
/// the map marker.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace isles {

class AutoDriver;

/// What the bot drives toward.
enum class CourseBotAim { Challenge, Object, Marker };

class CourseBot {
public:
    /// Takes the player's vehicle; on failure says why and leaves everything as it was.
    std::string Start(Scene& scene, CourseBotAim aim, Transform* object = nullptr);
    /// Gives the vehicle back to the player.
    void Stop();
    /// Points the bot at its target for the coming frame; stops aiming once there is none.
    void Aim();
    bool active() const { return static_cast<bool>(driver_); }
    AutoDriver* driver() const { return driver_.get(); }

private:
    CourseBotAim aim_ = CourseBotAim::Challenge;
    Ref<Transform> object_;
    Ref<AutoDriver> driver_;
};

}  // namespace isles
