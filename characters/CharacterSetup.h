#pragma once
/// Puts the character components on the world's templates: the player's root and model, a
/// humanoid model for NPCs, and the camera rig. The world builder calls these once per object.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace isles {

class NPC;
class Player;
class TheCam;

/// The behaviours one NPC class covers.
enum class NpcKind { Pedestrian, Police, Zombie, Companion };

class CharacterSetup {
public:
    /// Height of the player's root above its feet: the step-up band and the ground probe are
    /// measured from there.
    static constexpr float kRootHeight = 1.0f;

    /// Adds Player (with its scene values), the ground probe, weapon selector, buoyancy and
    /// the two animator sets to a player template root with the children "GroundCheck",
    /// "ModelHolder" (holding the humanoid model), "HandTarget", "RightHandHold" and
    /// "WeaponHolder". Raises the root to kRootHeight above the feet, keeping the feet where
    /// they are (call it after placing the player). A second call changes nothing.
    static Player* ConfigurePlayer(GameObject& playerRoot);
    /// Adds NPC (with the flags of its kind and its scene values), the ground probe, weapon
    /// selector, buoyancy, aim pivot and the model's components to an NPC template root with
    /// the children "Agent" (a path agent), "ModelHolder" (holding the humanoid model),
    /// "LeftHandHold", "OffMeshPos", "NPCTarget", "NullTarget", "LookTarget", "Aim" and a
    /// "WeaponHolder" in the model. Raises the root like ConfigurePlayer. Returns the NPC.
    static NPC* ConfigureNpc(GameObject& npcRoot, NpcKind kind);
    /// Adds the animator, Model (under a Player) or ModelNPC, the limb IK components and the
    /// hips' carry marker to a humanoid model built by the world's character templates.
    static void ConfigureHumanoidModel(GameObject& model);
    /// Builds the camera rig with its spots, muzzles, probes and follow cameras around the
    /// player, and moves the given camera object (or a new "Main Camera") under it.
    static TheCam* ConfigureCameraRig(Scene& scene, Player& player, GameObject* camera = nullptr);
    /// An AI driver for a car: the car's probes and pilot agent (ConfigureAiRoute) and a driver
    /// object of the NPC class; the car follows `route` as a closed loop. Returns the driver.
    static NPC& ConfigureAiDriver(GameObject& car, const std::vector<Ref<Transform>>& route,
                                  Transform* agentParent = nullptr);
};

}  // namespace isles
