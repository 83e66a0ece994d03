/*
 * Puts the grappling hook and the things it can catch into the scene. Build makes the hook object
 * first, then the two pull props, then walks the children of the Props group and marks those the
 * hook can drag. After that it marks whole groups and the map surface as targets. The pull props
 * must exist before the walk, since it is the walk that makes them draggable.
 */
#include "world/scenes/GrappleBuilder.h"

#include "characters/GrappleDetect.h"
#include "characters/GrapplingHook.h"
#include "characters/Player.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "vehicles/SimpleRopeLineRenderPositioning.h"
#include "worldmap/MapTapSurface.h"
#include "world/templates/LowPoly.h"
#include "world/templates/WorldObjectTemplates.h"

namespace isles {
namespace {

// Light steel, so the chain reads against asphalt and grass alike.
const Color kChain = Color::FromBytes(190, 192, 200);

// A rope drawn from `end` to `target` each frame.
void Rope(GameObject& end, Transform& target, float width) {
    auto* line = end.AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = width;
    line->startColor = line->endColor = kChain;
    end.AddComponent<SimpleRopeLineRenderPositioning>()->LineRenderStartTarget = &target;
}

}  // namespace

// Reuses the tagged object or makes one, then builds the parts under it and hands them to the
// component by pointer. The anchor, the chain and the pull rope all start inactive.
GrapplingHook* GrappleBuilder::Hook(Scene& s, Player& player) {
    GameObject* root = s.FindWithTag("GrappleHook");
    if (!root) {
        root = s.Create("GrappleHook");
        root->tag = "GrappleHook";
    }
    Scene::ConstructionScope scope(s);
    GameObject* anchor = s.Create("TargetPos", &root->transform());
    LowPoly::Part(*anchor, "Claw", Shape::Sphere, {}, {0.5f, 0.5f, 0.5f}, LowPoly::Glow(Color::FromBytes(255, 170, 40)));
    anchor->SetActive(false);
    GameObject* ray = s.Create("RayObj", &root->transform());
    GameObject* chain = s.Create("TheChain", &root->transform());
    GameObject* start = s.Create("StartPos", &chain->transform());
    GameObject* end = s.Create("EndPoint", &chain->transform());
    GameObject* ropeStart = s.Create("RopeStart", &chain->transform());
    GameObject* ropeEnd = s.Create("RopeEnd", &chain->transform());
    Rope(*ropeEnd, ropeStart->transform(), 0.16f);
    chain->SetActive(false);
    GameObject* pull = s.Create("ChainPull", &root->transform());
    GameObject* ropeEnd1 = s.Create("RopeEnd1", &pull->transform());
    // This rope runs to the anchor, which is not a child of ChainPull, so switching ChainPull off
    // hides the rope and leaves the marker as it is.
    Rope(*ropeEnd1, anchor->transform(), 0.08f);
    pull->SetActive(false);

    auto* hook = root->AddComponent<GrapplingHook>();
    hook->TargetPos = &anchor->transform();
    hook->RayObj = &ray->transform();
    hook->TheP = &player;
    // Read once here, so the player's camera must be set before this runs.
    hook->TheCam = player.TheCam;
    hook->StartPos = start;
    hook->EndPoint = &end->transform();
    hook->TheChain = chain;
    hook->RopeStart = &ropeStart->transform();
    hook->RopeEnd = &ropeEnd->transform();
    hook->RopeEnd1 = &ropeEnd1->transform();
    hook->ChainPull = pull;
    return hook;
}

namespace {

// A group that is not in the scene is passed over, and one that already has the component keeps
// it.
void Tappable(Scene& s, const char* group) {
    if (GameObject* g = s.Find(group, true))
        if (!g->GetComponent<GrappleDetect>()) g->AddComponent<GrappleDetect>();
}

}  // namespace

// A prop lacking either the body or the pull point is left untouched.
void GrappleBuilder::MovableProp(GameObject& prop) {
    Transform* pullPoint = prop.transform().Find("PullPoint");
    if (!prop.GetComponent<Rigidbody>() || !pullPoint) return;
    auto* detect = prop.AddComponent<GrappleDetect>();
    detect->IsObject = true;
    detect->PullPoint = &pullPoint->gameObject();
}

namespace {

// One prop light enough to drag and one too heavy to lift, beside the start on its level ground.
void PullProps(Scene& s, const WorldLayout& w) {
    GameObject* props = s.Find("Props", true);
    const struct {
        PropKind kind;
        float mass, side;
    } pair[] = {{PropKind::Crate, GrappleBuilder::kLightPropMass, 12}, {PropKind::Container, GrappleBuilder::kHeavyPropMass, 22}};
    for (const auto& p : pair) {
        GameObject* go = WorldObjectTemplates::Prop(s, p.kind, true);
        go->name = p.mass < GrappleBuilder::kHeavyPropMass ? "HookPropLight" : "HookPropHeavy";
        // The offset turns with the start pose, then the height is put back to the start's own.
        // With an unturned start at (100, 5, 200) the light prop lands at (112, 5, 208) and the
        // heavy one at (122, 5, 208).
        Vector3 at = w.playerStart.position + w.playerStart.rotation() * Vector3{p.side, 0, 8};
        at.y = w.playerStart.position.y;
        go->transform().SetParent(props ? &props->transform() : nullptr, false);
        // Set after the parenting, so this pose replaces whatever the prop had under the group.
        go->transform().SetPositionAndRotation(at, w.playerStart.rotation());
        go->GetComponent<Rigidbody>()->mass = p.mass;
    }
}

}  // namespace

void GrappleBuilder::Build(Scene& s, const WorldLayout& w, Player& player, MapTapSurface* mapSurface) {
    Hook(s, player);
    PullProps(s, w);
    if (GameObject* props = s.Find("Props", true))
        for (Transform* p : props->transform().children()) MovableProp(p->gameObject());
    for (const char* group : {"Ground", "Town", "Lamps", "Props", "Sites", "Fences", "SceneryGroups"}) Tappable(s, group);
    if (mapSurface && !mapSurface->gameObject().GetComponent<GrappleDetect>()) mapSurface->gameObject().AddComponent<GrappleDetect>();
}

}  // namespace isles
