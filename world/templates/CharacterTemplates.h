#pragma once
/// Characters: the humanoid model (bone hierarchy with one body, collider and joint per bone
/// for the ragdoll), the player and the pedestrian, police, zombie and companion variants.
#include "engine/scene/Scene.h"

namespace isles {

/// Who a humanoid model dresses as.
enum class Outfit { Player, Pedestrian, Police, Zombie, Companion };

class CharacterTemplates {
public:
    /// The bones every humanoid model has, parents before children.
    static const std::vector<std::string>& BoneNames();
    /// A humanoid model: "Hips" with the bone tree under it, each bone a kinematic Rigidbody
    /// with a (disabled until ragdoll) collider and a CharacterJoint to its parent bone.
    /// `variant` picks colours within the outfit.
    static GameObject* Humanoid(Scene& scene, Outfit outfit, int variant = 0);
    /// The player: tagged "Player", capsule, rigid body, ground probe, model holder with the
    /// model, hand targets, weapon holder, buoyancy point, camera target.
    static GameObject* Player(Scene& scene);
    /// A complete non-player character of the outfit's kind (police officer, zombie, companion,
    /// else pedestrian): tag "NPC" ("CopNPC" for police), body, path agent, model with skins,
    /// two guns before the chest, the markers, and the NPC behaviour set up by CharacterSetup.
    static GameObject* Npc(Scene& scene, Outfit outfit, int variant = 0);
    static Template PlayerTemplate();
    static Template NpcTemplate(Outfit outfit, int variant = 0);
};

}  // namespace isles
