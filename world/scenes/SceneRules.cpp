/*
 * Checks a loaded scene against placement rules by tag, layer, transform and component name, and
 * describes each breach in a line of text. Check walks the scene's objects and only collects
 * lines; CheckAndLog puts them after the layout violations it is handed and logs the lot as
 * errors. Neither changes the scene, and what follows from a breach is left to the caller.
 */
#include "world/scenes/SceneRules.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "world/templates/Layers.h"

namespace isles {
namespace {

bool Any(std::string_view v, std::initializer_list<std::string_view> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

}  // namespace

const std::vector<std::string>& SceneRules::DemoOnlyComponents() {
    static const std::vector<std::string> names = {"ProtoVehicleSpawner", "Sleeper", "BoatSimulator", "carScript",
                                                    "CamerController", "ObjectSwitcher", "HelicopterSimulation",
                                                    "HullBoatSimulation"};
    return names;
}

std::vector<std::string> SceneRules::Check(const Scene& scene, bool demoScene) {
    std::vector<std::string> out;
    for (const auto& go : scene.objects()) {
        if (go->isDestroying()) continue;
        const std::string& tag = go->tag;
        if (Any(tag, {"Building", "Fence", "Bomb"}) && !layers::IsWorldGeometryLayer(go->layer))
            out.push_back(fmt::format("{} '{}' is on layer {}, not 0 or 3", tag, go->name, go->layer));
        // The layer is compared as text so that Any can serve here too. Whole strings are matched,
        // so layer 1 does not pass for 11 or 13.
        if (Any(tag, {"Car", "CopCar"}) && !Any(std::to_string(go->layer), {"0", "11", "13"}))
            out.push_back(fmt::format("vehicle '{}' is on layer {}", go->name, go->layer));
        if (Any(tag, {"Player", "NPC", "CopNPC"}) && go->layer != layers::kCharacter && go->layer != layers::kCharacterInVehicle)
            out.push_back(fmt::format("character '{}' is on layer {}", go->name, go->layer));
        if (tag == "GrappleHook") {
            const Transform& t = go->transform();
            // The angle gets a tolerance because a rotation that has been through arithmetic
            // seldom equals identity exactly.
            if (t.position() != Vector3{} || Quaternion::Angle(t.rotation(), Quaternion::identity()) > 0.01f || t.lossyScale() != Vector3::one())
                out.push_back(fmt::format("the grappling hook '{}' is not at the origin with identity rotation and unit scale", go->name));
        }
        // One line is added per component, so two listed ones on the same object count twice.
        if (!demoScene)
            for (const auto& c : go->components())
                if (std::find(DemoOnlyComponents().begin(), DemoOnlyComponents().end(), c->TypeName()) != DemoOnlyComponents().end())
                    out.push_back(fmt::format("demo component {} on '{}' in the game scene", c->TypeName(), go->name));
    }
    return out;
}

// Two layout violations and three from the scene give five logged errors and a return of 5.
int SceneRules::CheckAndLog(const Scene& scene, bool demoScene, const std::vector<std::string>& layoutViolations) {
    std::vector<std::string> all = layoutViolations;
    for (std::string& v : Check(scene, demoScene)) all.push_back(std::move(v));
    for (const std::string& v : all) Debug::LogErrorf("World rule broken: {}", v);
    return static_cast<int>(all.size());
}

}  // namespace isles
