/*
 * Turns bare scene objects into working characters by adding components and wiring their
 * references together. Player and NPC setup share the same root work: raise the root, prepare the
 * body, add a ground probe, then configure the model under "ModelHolder". Order matters, since the
 * root must be raised before the probe is placed, and the Player component must exist before its
 * model is configured. The camera rig is built around a finished player, so it comes last. AI
 * drivers take a shorter path and get just an NPC component linked to their car.
 */
#include "characters/CharacterSetup.h"

#include "characters/CharacterAnimator.h"
#include "characters/FollowTargetCamera.h"
#include "characters/HipPhysics.h"
#include "characters/IKControl.h"
#include "characters/Look.h"
#include "characters/Model.h"
#include "characters/ModelNPC.h"
#include "characters/NPC.h"
#include "characters/Player.h"
#include "characters/TheCam.h"
#include "characters/WeaponManager.h"
#include "common/RayCast.h"
#include "common/RaycastMajor.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/VehicleSetup.h"
#include "water/Floater.h"

namespace isles {
namespace {

// Player scene values: a 4 m/s walk (12 m/s running), a jump that lifts the feet 1.2 m, over a
// waist-high wall (the force acts for one physics step against gravity and the extra 10 m/s²),
// the ground probe reaching 0.2 m below the feet.
constexpr float kWalkSpeed = 4;
// With a 0.02 s physics step, 24400 / 70 × 0.02 gives about 7 m/s. Against 9.81 + 10 m/s² that
// rises 7² / (2 × 19.81), about 1.2 m. A change to kMass changes the jump height too.
constexpr float kJumpForce = 24400;
constexpr float kMass = 70;
// The probe starts 0.8 m below the root and casts 1 m, so it ends 1.8 m below the root.
constexpr Vector3 kGroundProbe{0, -0.8f, 0};

GameObject* Child(GameObject& parent, const char* name) {
    Transform* t = parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

// Searches the whole tree, the root included, with a stack instead of recursion. The last child
// pushed is visited first, which decides the winner when two objects share a name.
Transform* Descendant(GameObject& root, const char* name) {
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name == name) return t;
        for (Transform* c : t->children()) stack.push_back(c);
    }
    return nullptr;
}

Transform* Marker(GameObject& root, const char* name) {
    GameObject* go = Child(root, name);
    return go ? &go->transform() : nullptr;
}

// The probe under the root, cast straight down to 0.2 m below the feet.
RaycastMajor* GroundProbe(GameObject& root) {
    GameObject* probeObj = Child(root, "GroundCheck");
    // A probe object already in the template is reused, and its position and rotation are
    // overwritten below.
    if (!probeObj) probeObj = root.scene().Create("GroundCheck", &root.transform());
    probeObj->transform().SetLocalPosition(kGroundProbe);
    // The probe casts along its forward axis: pitched down.
    probeObj->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    auto* probe = probeObj->AddComponent<RaycastMajor>();
    probe->Dist = 1;
    probe->CheckPos = {&probeObj->transform()};
    return probe;
}

// Guns[0] is the unarmed entry, then the guns under "WeaponHolder" in order.
template <typename M>
void CollectGuns(GameObject& model, M& m) {
    m.Guns.clear();
    // The null entry keeps gun numbers in step with the list: index 1 is the first child of the
    // holder. A model without a holder ends up with the unarmed entry alone.
    m.Guns.push_back(nullptr);
    if (Transform* weapons = Descendant(model, "WeaponHolder"))
        for (Transform* gun : weapons->children()) m.Guns.push_back(&gun->gameObject());
}

Transform* Spot(Scene& scene, GameObject& parent, const char* name, Vector3 local) {
    GameObject* go = scene.Create(name, &parent.transform());
    go->transform().SetLocalPosition(local);
    return &go->transform();
}

// The template stands the root on the feet; the controller wants it at the body's middle.
void RaiseRoot(GameObject& root, CapsuleCollider* capsule) {
    Transform& t = root.transform();
    t.SetPosition(t.position() + Vector3{0, CharacterSetup::kRootHeight, 0});
    // Children and capsule move down by as much as the root moved up, so nothing visible shifts.
    // Raised by h, a child at local height 1 sits at h + (1 - h) = 1. A second call would raise
    // the root again, so callers must run this once per character.
    for (Transform* child : t.children()) child->SetLocalPosition(child->localPosition() - Vector3{0, CharacterSetup::kRootHeight, 0});
    if (capsule) capsule->SetCenter(capsule->center() - Vector3{0, CharacterSetup::kRootHeight, 0});
}

// The root every character shares: raised onto its feet, an upright body of kMass, a weapon
// selector and buoyancy.
Rigidbody* CharacterBody(GameObject& root, CapsuleCollider* capsule) {
    RaiseRoot(root, capsule);
    auto* rb = root.GetComponent<Rigidbody>();
    if (!rb) rb = root.AddComponent<Rigidbody>();
    rb->mass = kMass;
    // With rotation frozen, collisions cannot tip the character over.
    rb->SetFreezeRotation(true);
    if (!root.GetComponent<WeaponManager>()) root.AddComponent<WeaponManager>();
    auto* floater = root.GetComponent<Floater>();
    if (!floater) floater = root.AddComponent<Floater>();
    floater->IsCharacter = true;
    return rb;
}

}  // namespace

Player* CharacterSetup::ConfigurePlayer(GameObject& root) {
    // Returning the existing component makes a repeated call do nothing, which also protects the
    // root from being raised twice.
    if (Player* existing = root.GetComponent<Player>()) return existing;
    auto* capsule = root.GetComponent<CapsuleCollider>();
    CharacterBody(root, capsule);

    // The probe is placed after the root is raised; placed earlier, it would be moved down along
    // with the other children.
    RaycastMajor* probe = GroundProbe(root);

    GameObject* sets = root.scene().Create("AnimatorSets", &root.transform());
    auto* onFoot = sets->AddComponent<Animator>(CharacterAnimator::OnFoot());
    auto* biker = sets->AddComponent<Animator>(CharacterAnimator::Biker());
    // Both animators are switched off here and only handed to the player, as its on-foot and bike
    // sets.
    onFoot->SetEnabled(false);
    biker->SetEnabled(false);

    // This must come before ConfigureHumanoidModel, which looks for a Player among the parents to
    // choose between Model and ModelNPC. Added later, the model would get the NPC variant and the
    // Model lookup below would find nothing.
    auto* p = root.AddComponent<Player>();
    p->speed = kWalkSpeed;
    p->JumpForce = kJumpForce;
    p->GroundCheck = probe;
    p->PlayerAnim = onFoot;
    p->BikeAnim = biker;
    p->ModelHolder = Child(root, "ModelHolder");
    if (GameObject* hand = Child(root, "HandTarget")) p->HandTarget = &hand->transform();
    if (GameObject* hold = Child(root, "RightHandHold")) p->RightHandHold = &hold->transform();

    GameObject* model = p->ModelHolder && p->ModelHolder->transform().childCount() > 0
                            ? &p->ModelHolder->transform().GetChild(0)->gameObject()
                            : nullptr;
    // A player without a model is still returned, with its movement fields set but no model, guns
    // or animated body.
    if (!model) return p;
    ConfigureHumanoidModel(*model);
    Model* m = model->GetComponent<Model>();
    p->TheModelN = m;
    p->TheModel = model;
    CollectGuns(*model, *m);
    return p;
}

NPC* CharacterSetup::ConfigureNpc(GameObject& root, NpcKind kind) {
    if (NPC* existing = root.GetComponent<NPC>()) return existing;
    auto* capsule = root.GetComponent<CapsuleCollider>();
    Rigidbody* rb = CharacterBody(root, capsule);
    rb->isKinematic = false;
    RaycastMajor* probe = GroundProbe(root);
    if (Transform* aim = Marker(root, "Aim")) aim->gameObject().AddComponent<Look>();

    auto* npc = root.AddComponent<NPC>();
    // At most one flag becomes true; any other kind leaves all three false and gives an ordinary
    // NPC.
    npc->IsCop = kind == NpcKind::Police;
    npc->IsZombie = kind == NpcKind::Zombie;
    npc->IsCompanion = kind == NpcKind::Companion;
    npc->GroundCheck = probe;
    npc->MinDist = 5;
    npc->MinCarDoorDist = 5;
    npc->WhichWeaponAttack = 1;
    // Markers are optional: a template that lacks one leaves the field null.
    npc->NullTarget = Marker(root, "NullTarget");
    npc->NPCTarget = Marker(root, "NPCTarget");
    npc->OffMeshPos = Marker(root, "OffMeshPos");
    npc->LeftHandHold = Marker(root, "LeftHandHold");
    npc->ModelHolder = Child(root, "ModelHolder");
    GameObject* model = npc->ModelHolder && npc->ModelHolder->transform().childCount() > 0
                            ? &npc->ModelHolder->transform().GetChild(0)->gameObject()
                            : nullptr;
    if (!model) return npc;
    npc->ActualHand = Descendant(*model, "LeftHand");
    for (Transform* bone : model->GetComponentsInChildren<Transform>(true)) {
        const std::string& name = bone->gameObject().name;
        // Names are matched by prefix, so "CopSkin2" goes to the police list and "Skin2" to the
        // civilian one. Inactive objects are collected as well, because the search above includes
        // them.
        if (name.rfind("CopSkin", 0) == 0) npc->CopSkins.emplace_back(&bone->gameObject());
        else if (name.rfind("Skin", 0) == 0) npc->Skins.emplace_back(&bone->gameObject());
    }
    ConfigureHumanoidModel(*model);
    ModelNPC* m = model->GetComponent<ModelNPC>();
    npc->TheModelN = m;
    npc->TheModel = model;
    m->LookTarget = Marker(root, "LookTarget");
    CollectGuns(*model, *m);
    return npc;
}

void CharacterSetup::ConfigureHumanoidModel(GameObject& model) {
    // The Animator doubles as the sign that a model is already set up. A model arriving with one
    // gets nothing added here, so it must already carry its own Model or ModelNPC, which the
    // callers use without a check.
    if (model.GetComponent<Animator>()) return;
    model.AddComponent<Animator>(CharacterAnimator::OnFoot());
    Transform* hips = model.transform().Find("Hips");
    if (hips) hips->gameObject().AddComponent<HipPhysics>();
    auto findBone = [&](const char* name) -> Transform* {
        std::vector<Transform*> stack{&model.transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject().name == name) return t;
            for (Transform* c : t->children()) stack.push_back(c);
        }
        return nullptr;
    };
    struct Limb {
        // A pointer to a member lets the loop set a different flag on each pass.
        bool IKControl::*flag;
    };
    for (Limb l : {Limb{&IKControl::IsLeftHand}, Limb{&IKControl::IsRightHand}, Limb{&IKControl::IsRightLeg}, Limb{&IKControl::IsLeftLeg}}) {
        // Every limb gets an IKControl of its own, so a model carries four, each with one flag
        // set.
        auto* ik = model.AddComponent<IKControl>();
        ik->*(l.flag) = true;
    }
    if (model.GetComponentInParent<Player>()) {
        auto* m = model.AddComponent<Model>();
        m->Hips = hips;
        m->Head = findBone("Head");
        m->Spine = findBone("Spine");
    } else {
        auto* m = model.AddComponent<ModelNPC>();
        m->Hips = hips;
        m->Head = findBone("Head");
        m->Neck = findBone("Neck");
        m->Spine = findBone("Spine");
    }
}

TheCam* CharacterSetup::ConfigureCameraRig(Scene& scene, Player& player, GameObject* camera) {
    GameObject* rig = scene.Create("CameraRig");
    // Only the player's heading is copied, with a fixed 10° pitch, so the rig starts level from
    // side to side whatever the player's tilt.
    rig->transform().SetPositionAndRotation(player.transform().position(),
                                            Quaternion::Euler(10, player.transform().eulerAngles().y, 0));
    auto* cam = rig->AddComponent<TheCam>();
    cam->TheP = &player;
    // The spots are local to the rig, with negative z behind it: this one lies 4.5 m back and 0.9
    // m up.
    cam->OrigiPos = Spot(scene, *rig, "OrigiPos", {0, 0.9f, -4.5f});
    cam->PistolPos = Spot(scene, *rig, "PistolPos", {0.6f, 0.5f, -1.8f});
    cam->WeaponIdle = Spot(scene, *rig, "WeaponIdle", {0.4f, 0.8f, -3.2f});
    cam->CarPos = Spot(scene, *rig, "CarPos", {0, 2.2f, -7.5f});
    cam->BikePos = Spot(scene, *rig, "BikePos", {0, 1.6f, -5});
    // Where a vehicle type has two spots, the nearer comes first and the farther second.
    cam->ChopperPos = {Spot(scene, *rig, "ChopperPos0", {0, 4, -14}), Spot(scene, *rig, "ChopperPos1", {0, 6, -20})};
    cam->BoatPos = {Spot(scene, *rig, "BoatPos0", {0, 3.5f, -11}), Spot(scene, *rig, "BoatPos1", {0, 5, -18})};
    cam->trailerPos = {&Spot(scene, *rig, "TrailerPos0", {0, 5, -20})->gameObject(),
                       &Spot(scene, *rig, "TrailerPos1", {0, 7, -28})->gameObject()};
    cam->Muzzle = Spot(scene, *rig, "Muzzle", {0.3f, 0.2f, 0.7f});
    cam->MuzzleAim = Spot(scene, *rig, "MuzzleAim", {0.6f, 0.5f, 0.4f});
    cam->TheMuzzle = cam->Muzzle;
    Transform* look = Spot(scene, *rig, "LookTarget", {0, 0.6f, 20});
    // The look target reaches the model only if the player already has one, so ConfigurePlayer has
    // to run first.
    if (Model* m = player.TheModelN.get()) m->LookTarget = look;

    if (!camera) {
        camera = scene.Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
    }
    camera->transform().SetParent(&rig->transform(), false);
    // The camera starts at the on-foot spot, replacing whatever local position it had before being
    // attached to the rig.
    camera->transform().SetLocalPosition(cam->OrigiPos->localPosition());
    camera->transform().SetLocalRotation(Quaternion::identity());
    cam->Cam = &camera->transform();
    // Each probe casts along its own forward axis: the line of sight, behind, to the right.
    auto probe = [&](const char* name, float yaw, float dist) {
        GameObject* obj = scene.Create(name, &camera->transform());
        obj->transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
        auto* ray = obj->AddComponent<RayCast>();
        ray->Dist = dist;
        ray->CheckEachStep = true;
        return ray;
    };
    // Yaw picks the direction relative to the camera: 0 looks ahead, 180 behind and 90 to the
    // right. The short 0.6 m probes notice only what is close to the camera.
    cam->MainLooker = probe("MainLooker", 0, 5);
    cam->MainLooker->Target = &player.transform();
    cam->BackCheck = probe("BackCheck", 180, 0.6f);
    cam->WallCheck = probe("WallCheck", 90, 0.6f);

    auto follower = [&](float force) {
        auto* f = rig->AddComponent<FollowTargetCamera>();
        f->PositionFolowForce = force;
        // Rotation follows at half the position force, so the vehicle follower's 8 turns with 4.
        f->RotationFolowForce = force * 0.5f;
        f->Target = &player.transform();
        // All three followers sit on the same rig and start disabled, so none of them moves it
        // until one is enabled.
        f->SetEnabled(false);
        return f;
    };
    cam->VehicleCamera = follower(8);
    cam->AircraftCamera = follower(3);
    cam->HeliCamera = follower(4);

    cam->MainLight = RenderSettings::sun;
    // If no sun is set, the first light found in the scene stands in. With no light at all,
    // MainLight stays null and OverWater keeps its default.
    if (!cam->MainLight)
        for (Light* l : scene.FindObjectsOfType<Light>()) {
            cam->MainLight = l;
            break;
        }
    if (cam->MainLight) cam->OverWater = cam->MainLight->color;
    // The link goes both ways: the rig knows its player through TheP, and the player gets the
    // rig's transform.
    player.TheCam = &rig->transform();
    return cam;
}

NPC& CharacterSetup::ConfigureAiDriver(GameObject& car, const std::vector<Ref<Transform>>& route, Transform* agentParent) {
    VehicleManagerOld& m = ConfigureAiRoute(car, route, agentParent);
    // The driver is created as a child of the car, so it travels with it from the start.
    GameObject* driver = car.scene().Create(car.name + " Driver", &car.transform());
    driver->tag = "NPC";
    // This NPC does not go through ConfigureNpc, so no model, ground probe or body is set up for
    // it here.
    NPC* npc = driver->AddComponent<NPC>();
    // The driver came with its car: it boards at once instead of stepping out to board again.
    npc->PrevCar = &car;
    m.AIDriver = npc;
    return *npc;
}

}  // namespace isles
