/*
 * Builds the player and the other characters from box, sphere and cylinder parts. Humanoid walks a
 * bone table, giving each bone a visible part and a switched-off ragdoll piece; Player and Npc
 * wrap the result in a root with a capsule, a rigidbody, named markers and two guns. The model
 * must exist before guns or alternative looks are hung on its bones, since these are found by
 * name. The template methods return functions that build a new character on every call.
 */
#include "world/templates/CharacterTemplates.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "characters/CharacterSetup.h"
#include "world/templates/Layers.h"
#include "world/templates/LowPoly.h"
#include "world/templates/WeaponTemplates.h"

namespace isles {
namespace {

struct Palette {
    Color skin, top, legs, shoes, hair;
};

// Pedestrian colours cycle at different rates: variant 7 gives skin 1, top 2, a legs red of 120
// and a hair red of 70. The cycles of 3, 5 and 4 line up again after 60 variants. The variant must
// not be negative, because the remainder would be negative too and is used as an index.
Palette PaletteOf(Outfit outfit, int variant) {
    static const Color skins[] = {Color::FromBytes(240, 200, 170), Color::FromBytes(200, 150, 110), Color::FromBytes(130, 90, 60)};
    static const Color tops[] = {Color::FromBytes(60, 160, 90), Color::FromBytes(240, 240, 240), Color::FromBytes(150, 60, 160),
                                 Color::FromBytes(240, 140, 40), Color::FromBytes(90, 90, 100)};
    Color skin = skins[variant % 3];
    switch (outfit) {
        case Outfit::Player: return {skin, Color::FromBytes(220, 40, 40), Color::FromBytes(40, 70, 140), Color::white(), Color::FromBytes(60, 40, 20)};
        // The hair entry serves as the cap colour, since officers are given a cap in place of
        // hair.
        case Outfit::Police: return {skin, Color::FromBytes(30, 50, 120), Color::FromBytes(20, 30, 70), Color::black(), Color::FromBytes(20, 30, 70)};
        // The variant has no effect here: zombies all get the same colours.
        case Outfit::Zombie: return {Color::FromBytes(130, 170, 110), Color::FromBytes(110, 100, 80), Color::FromBytes(70, 60, 50), Color::FromBytes(50, 40, 30), Color::FromBytes(60, 70, 50)};
        case Outfit::Companion: return {skin, Color::FromBytes(255, 210, 40), Color::FromBytes(240, 240, 240), Color::FromBytes(240, 100, 140), Color::FromBytes(200, 120, 40)};
        case Outfit::Pedestrian: break;
    }
    return {skin, tops[variant % 5], Color::FromBytes(60 + 20 * (variant % 4), 60, 70), Color::FromBytes(40, 40, 40), Color::FromBytes(40 + 30 * (variant % 3), 30, 20)};
}

// One row of the skeleton table. The masses of the rows add up to 70, the same as the root body's
// mass in Player and Npc.
struct BoneDef {
    const char* name;
    // Null for the hips only. Otherwise it must name an earlier row, because Humanoid looks for it
    // among the bones made so far and falls back to the model's root.
    const char* parent;
    // Offsets add up along the chain: 1.0 - 0.06 - 0.44 - 0.42 puts the foot bone at 0.08 m, and
    // the underside of its part at about 0.005 m, just above the ground.
    Vector3 offset;  // from the parent bone
    Shape shape;
    Vector3 size;    // part size; the collider matches it
    // Measured from the bone, which lies at the joint, so a limb's part hangs below it: the 0.44 m
    // upper leg is centred 0.22 m down.
    Vector3 partOffset;
    int colour;      // 0 skin, 1 top, 2 legs, 3 shoes
    float mass;
};

// Standing pose, hips about 1 m above the feet.
const BoneDef kBones[] = {
    {"Hips", nullptr, {0, 1.0f, 0}, Shape::Box, {0.34f, 0.2f, 0.2f}, {0, 0, 0}, 2, 12},
    {"Spine", "Hips", {0, 0.12f, 0}, Shape::Box, {0.36f, 0.26f, 0.2f}, {0, 0.13f, 0}, 1, 10},
    {"Chest", "Spine", {0, 0.26f, 0}, Shape::Box, {0.4f, 0.24f, 0.22f}, {0, 0.1f, 0}, 1, 10},
    {"Neck", "Chest", {0, 0.24f, 0}, Shape::Box, {0.1f, 0.08f, 0.1f}, {0, 0.03f, 0}, 0, 1},
    {"Head", "Neck", {0, 0.08f, 0}, Shape::Sphere, {0.24f, 0.27f, 0.25f}, {0, 0.12f, 0}, 0, 5},
    {"LeftUpperArm", "Chest", {-0.23f, 0.18f, 0}, Shape::Box, {0.1f, 0.3f, 0.1f}, {0, -0.14f, 0}, 1, 2},
    {"LeftLowerArm", "LeftUpperArm", {0, -0.29f, 0}, Shape::Box, {0.08f, 0.26f, 0.08f}, {0, -0.13f, 0}, 0, 1.5f},
    {"LeftHand", "LeftLowerArm", {0, -0.26f, 0}, Shape::Box, {0.08f, 0.1f, 0.05f}, {0, -0.05f, 0}, 0, 0.5f},
    {"RightUpperArm", "Chest", {0.23f, 0.18f, 0}, Shape::Box, {0.1f, 0.3f, 0.1f}, {0, -0.14f, 0}, 1, 2},
    {"RightLowerArm", "RightUpperArm", {0, -0.29f, 0}, Shape::Box, {0.08f, 0.26f, 0.08f}, {0, -0.13f, 0}, 0, 1.5f},
    {"RightHand", "RightLowerArm", {0, -0.26f, 0}, Shape::Box, {0.08f, 0.1f, 0.05f}, {0, -0.05f, 0}, 0, 0.5f},
    {"LeftUpperLeg", "Hips", {-0.1f, -0.06f, 0}, Shape::Box, {0.14f, 0.44f, 0.14f}, {0, -0.22f, 0}, 2, 7},
    {"LeftLowerLeg", "LeftUpperLeg", {0, -0.44f, 0}, Shape::Box, {0.11f, 0.42f, 0.11f}, {0, -0.21f, 0}, 2, 4},
    {"LeftFoot", "LeftLowerLeg", {0, -0.42f, 0}, Shape::Box, {0.11f, 0.07f, 0.24f}, {0, -0.04f, 0.05f}, 3, 1},
    {"RightUpperLeg", "Hips", {0.1f, -0.06f, 0}, Shape::Box, {0.14f, 0.44f, 0.14f}, {0, -0.22f, 0}, 2, 7},
    {"RightLowerLeg", "RightUpperLeg", {0, -0.44f, 0}, Shape::Box, {0.11f, 0.42f, 0.11f}, {0, -0.21f, 0}, 2, 4},
    {"RightFoot", "RightLowerLeg", {0, -0.42f, 0}, Shape::Box, {0.11f, 0.07f, 0.24f}, {0, -0.04f, 0.05f}, 3, 1},
};

// Positions are relative to the head bone, which lies 0.12 m below the middle of the head's
// sphere; the face is on the +z side.
void Accessories(GameObject& head, Outfit outfit, const Palette& p) {
    switch (outfit) {
        case Outfit::Police:
            LowPoly::Part(head, "Cap", Shape::Cylinder, {0, 0.25f, 0}, {0.27f, 0.08f, 0.27f}, p.hair);
            LowPoly::Part(head, "Visor", Shape::Box, {0, 0.22f, 0.13f}, {0.2f, 0.02f, 0.1f}, Color::black());
            break;
        case Outfit::Companion:
            LowPoly::Part(head, "Ponytail", Shape::Sphere, {0, 0.18f, -0.14f}, {0.12f, 0.2f, 0.12f}, p.hair);
            // The companion gets ordinary hair as well as the ponytail.
            [[fallthrough]];
        default:
            LowPoly::Part(head, "Hair", Shape::Sphere, {0, 0.19f, -0.01f}, {0.25f, 0.15f, 0.26f}, p.hair);
    }
    LowPoly::Part(head, "EyeL", Shape::Box, {-0.05f, 0.14f, 0.12f}, {0.04f, 0.03f, 0.02f}, outfit == Outfit::Zombie ? Color::red() : Color::black());
    LowPoly::Part(head, "EyeR", Shape::Box, {0.05f, 0.14f, 0.12f}, {0.04f, 0.03f, 0.02f}, outfit == Outfit::Zombie ? Color::red() : Color::black());
}

// Searches depth first with its own stack, starting with the model itself. An unknown name gives
// back the model rather than null, so a misspelt bone name hangs parts on the model's root. A name
// shared by several objects, such as the "Mesh" under each bone, gives whichever is met first.
GameObject* Bone(GameObject& model, const char* name) {
    std::vector<Transform*> stack{&model.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name == name) return &t->gameObject();
        for (Transform* c : t->children()) stack.push_back(c);
    }
    return &model;
}

// Alternative looks over the torso and head, all off; the NPC switches one on when created.
// Officers wear one of two caps ("CopSkin"), everyone else a jacket, a vest or a backpack.
void Skins(GameObject& model, Outfit outfit, int variant) {
    GameObject& chest = *Bone(model, "Chest");
    GameObject& head = *Bone(model, "Head");
    if (outfit == Outfit::Police) {
        LowPoly::Part(head, "CopSkin0", Shape::Box, {0, 0.3f, 0.02f}, {0.26f, 0.05f, 0.3f}, Color::FromBytes(230, 200, 40))->SetActive(false);
        LowPoly::Part(chest, "CopSkin1", Shape::Box, {0, 0.1f, 0}, {0.44f, 0.22f, 0.25f}, Color::FromBytes(230, 200, 40))->SetActive(false);
        return;
    }
    // Stays in byte range for variants from 0 up: red runs from 60 to 220 and blue from 90 to 150.
    // Variant 7 gives 140, 90, 90.
    const Color tint = Color::FromBytes(60 + 40 * (variant % 5), 90, 150 - 20 * (variant % 4));
    // Slightly larger than the chest part on every side, so that it covers that part instead of
    // sharing its faces.
    LowPoly::Part(chest, "Skin0", Shape::Box, {0, 0.08f, 0}, {0.44f, 0.3f, 0.25f}, tint)->SetActive(false);
    LowPoly::Part(chest, "Skin1", Shape::Box, {0, 0.1f, 0.01f}, {0.42f, 0.2f, 0.24f}, Color::FromBytes(240, 120, 40))->SetActive(false);
    LowPoly::Part(chest, "Skin2", Shape::Box, {0, 0.08f, -0.16f}, {0.3f, 0.32f, 0.14f}, Color::FromBytes(50, 90, 60))->SetActive(false);
}

}  // namespace

// Taken from the bone table on the first call and kept, so the names follow its order, parents
// before children.
const std::vector<std::string>& CharacterTemplates::BoneNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const BoneDef& b : kBones) out.push_back(b.name);
        return out;
    }();
    return names;
}

GameObject* CharacterTemplates::Humanoid(Scene& scene, Outfit outfit, int variant) {
    Palette p = PaletteOf(outfit, variant);
    const Color colours[] = {p.skin, p.top, p.legs, p.shoes};
    GameObject* root = scene.Create("HumanoidModel");
    root->layer = layers::kCharacter;
    std::vector<std::pair<std::string, GameObject*>> made;
    auto find = [&](const char* name) -> GameObject* {
        for (auto& [n, go] : made)
            if (n == name) return go;
        return root;
    };
    for (const BoneDef& def : kBones) {
        GameObject* parent = def.parent ? find(def.parent) : root;
        GameObject* bone = LowPoly::Marker(*parent, def.name, def.offset);
        // The ragdoll: bodies follow the animation (kinematic) and their colliders wait
        // switched off until the character falls.
        auto* rb = bone->AddComponent<Rigidbody>();
        rb->mass = def.mass;
        rb->isKinematic = true;
        Collider* col = nullptr;
        if (def.shape == Shape::Sphere) {
            auto* s = bone->AddComponent<SphereCollider>();
            // A sphere collider has a single radius, so half the part's height is used: 0.27 m
            // gives 0.135 m.
            s->SetRadius(def.size.y * 0.5f);
            col = s;
        } else {
            auto* b = bone->AddComponent<BoxCollider>();
            b->SetSize(def.size);
            col = b;
        }
        col->SetCenter(def.partOffset);
        col->SetEnabled(false);
        // The hips have no joint, being the root of the ragdoll. For the other 16 bones the
        // parent's body already exists, because its row came first.
        if (def.parent) {
            auto* joint = bone->AddComponent<CharacterJoint>();
            joint->connectedBody = Ref<Rigidbody>(parent->GetComponent<Rigidbody>());
            joint->axis = Vector3{1, 0, 0};
        }
        LowPoly::Part(*bone, "Mesh", def.shape, def.partOffset, def.size, colours[def.colour]);
        if (std::string(def.name) == "Head") Accessories(*bone, outfit, p);
        made.emplace_back(def.name, bone);
    }
    // Swings the arm forward to nearly level; the lower arm and hand hang from this bone and move
    // with it.
    if (outfit == Outfit::Zombie) find("LeftUpperArm")->transform().SetLocalEulerAngles({-80, 0, 0});
    if (outfit == Outfit::Zombie) find("RightUpperArm")->transform().SetLocalEulerAngles({-80, 0, 0});
    return root;
}

GameObject* CharacterTemplates::Player(Scene& scene) {
    GameObject* root = scene.Create("Player");
    root->tag = "Player";
    root->layer = layers::kCharacter;
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = 70;
    // Without this, collisions could tip the upright capsule over.
    rb->SetFreezeRotation(true);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    // Half the height, which puts the bottom of the capsule at the root's origin, at foot level.
    capsule->SetCenter({0, 0.9f, 0});
    LowPoly::Marker(*root, "GroundCheck", {0, 0.1f, 0});
    LowPoly::Marker(*root, "BuoyancyPoint", {0, 1.2f, 0});
    LowPoly::Marker(*root, "CameraTarget", {0, 1.6f, 0});
    GameObject* holder = LowPoly::Marker(*root, "ModelHolder", {});
    GameObject* model = Humanoid(scene, Outfit::Player);
    model->transform().SetParent(&holder->transform(), false);
    LowPoly::Marker(*root, "HandTarget", {0.3f, 1.1f, 0.4f});
    LowPoly::Marker(*root, "RightHandHold", {0.25f, 0.95f, 0.15f});
    // The guns ride in the right hand; slot 1 the pistol, slot 2 the rifle.
    GameObject* weapons = LowPoly::Marker(*Bone(*model, "RightHand"), "WeaponHolder", {0, -0.1f, 0.04f});
    WeaponTemplates::Gun(scene, weapons->transform(), GunKind::Pistol, GunOwner::Player);
    WeaponTemplates::Gun(scene, weapons->transform(), GunKind::Rifle, GunOwner::Player);
    GameObject* icon = LowPoly::Marker(*root, "MapIconAnchor", {0, 30, 0});
    icon->layer = layers::kMapIcons;
    return root;
}

GameObject* CharacterTemplates::Npc(Scene& scene, Outfit outfit, int variant) {
    // Indexed by the outfit's numeric value, so the order must follow the Outfit enum.
    static const char* names[] = {"Player", "Pedestrian", "Police Officer", "Zombie", "Companion"};
    // Built whole before any part wakes: the NPC picks its skin from its kind when created.
    Scene::ConstructionScope scope(scene);
    GameObject* root = scene.Create(names[static_cast<int>(outfit)]);
    root->tag = outfit == Outfit::Police ? "CopNPC" : "NPC";
    root->layer = layers::kCharacter;
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = 70;
    LowPoly::Marker(*root, "Agent", {})->AddComponent<NavMeshAgent>();
    GameObject* holder = LowPoly::Marker(*root, "ModelHolder", {});
    GameObject* model = Humanoid(scene, outfit, variant);
    model->transform().SetParent(&holder->transform(), false);
    Skins(*model, outfit, variant);
    // Both guns sit before the chest, where the hands take their grips while aiming.
    GameObject* weapons = LowPoly::Marker(*Bone(*model, "Chest"), "WeaponHolder", {0.12f, 0.1f, 0.42f});
    // The chest bone is at 1.0 + 0.12 + 0.26 = 1.38 m, which puts the holder at 1.48 m, 0.42 m in
    // front of the bone.
    WeaponTemplates::Gun(scene, weapons->transform(), GunKind::Pistol, GunOwner::Npc);
    WeaponTemplates::Gun(scene, weapons->transform(), GunKind::Rifle, GunOwner::Npc);
    LowPoly::Marker(*root, "LeftHandHold", {-0.3f, 0.95f, 0.1f});
    LowPoly::Marker(*root, "OffMeshPos", {0, 0, 1});
    LowPoly::Marker(*root, "NPCTarget", {0, 0, 1});
    // Ten metres straight ahead of the Aim marker, at the same height of 1.3 m.
    LowPoly::Marker(*root, "NullTarget", {0, 1.3f, 10});
    LowPoly::Marker(*root, "LookTarget", {0, 1.6f, 10});
    LowPoly::Marker(*root, "Aim", {0, 1.3f, 0});
    // Also the kind a player outfit ends up with, as none of the branches below picks it out.
    NpcKind kind = NpcKind::Pedestrian;
    if (outfit == Outfit::Police) kind = NpcKind::Police;
    else if (outfit == Outfit::Zombie) kind = NpcKind::Zombie;
    else if (outfit == Outfit::Companion) kind = NpcKind::Companion;
    // Comes after the markers, guns and looks are in place, as it is handed the whole character.
    // The construction scope ends on return.
    CharacterSetup::ConfigureNpc(*root, kind);
    return root;
}

Template CharacterTemplates::PlayerTemplate() {
    return [](Scene& s) { return Player(s); };
}

// Outfit and variant are captured by value, so the template can be kept and run long after this
// call.
Template CharacterTemplates::NpcTemplate(Outfit outfit, int variant) {
    return [outfit, variant](Scene& s) { return Npc(s, outfit, variant); };
}

}  // namespace isles
