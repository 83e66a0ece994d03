/*
 * Collects the scene's identity, the prefs, the objects and the running challenge into one JSON
 * value. BuildStateDump walks the scene and the store, and the small helpers above it turn engine
 * values into JSON. WriteStateDump puts the resulting text into a file. Values with no JSON form,
 * or that do not exist at the moment, mostly appear as null, so their keys stay present for a
 * reader.
 */
#include "app/runner/StateDump.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FileIO.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "progression/Challenge.h"
#include "progression/GameManagerChallengeFace.h"

namespace isles {
namespace {

using nlohmann::json;

// JSON has no NaN or infinity, so such numbers become null.
json FiniteOrNull(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

// The case numbers follow the order of the alternatives in FieldValue. Adding one in the middle
// there shifts the rest, and std::get throws when the type does not match the index. An index
// without a case gives null.
json ToJson(const FieldValue& v) {
    switch (v.index()) {
        case 0: return std::get<bool>(v);
        case 1: return std::get<int>(v);
        case 2: return FiniteOrNull(std::get<float>(v));
        case 3: return FiniteOrNull(std::get<double>(v));
        case 4: return std::get<std::string>(v);
        case 5: { auto p = std::get<Vector2>(v); return json::array({FiniteOrNull(p.x), FiniteOrNull(p.y)}); }
        case 6: { auto p = std::get<Vector3>(v); return json::array({FiniteOrNull(p.x), FiniteOrNull(p.y), FiniteOrNull(p.z)}); }
        case 7: { auto c = std::get<Color>(v); return json::array({c.r, c.g, c.b, c.a}); }
        // Written as three Euler angles and not as four quaternion parts, like an object's own
        // rotation below.
        case 8: { auto e = std::get<Quaternion>(v).eulerAngles(); return json::array({e.x, e.y, e.z}); }
        default: return nullptr;
    }
}

json Vec(Vector3 p) { return json::array({FiniteOrNull(p.x), FiniteOrNull(p.y), FiniteOrNull(p.z)}); }

// The running challenge and the checkpoint it waits for; null when none runs.
json ActiveChallenge() {
    // A dynamic_cast of null is null, so a missing manager and one without the challenge interface
    // both end in the null return below.
    auto* gm = dynamic_cast<GameManagerChallengeFace*>(GameManagerFace::Find());
    const Challenge* c = gm ? gm->TheChallenge.get() : nullptr;
    if (!c || !c->IsActiveChallenge) return nullptr;
    const int next = c->WhichPoint;
    json out{{"name", c->gameObject().name}, {"nextCheckpoint", next}, {"checkpoints", c->CheckPoints.size()}};
    // The index can lie outside the list and a slot can be empty. With three checkpoints and next
    // at 3, the position is null while nextCheckpoint still says 3.
    if (next >= 0 && static_cast<size_t>(next) < c->CheckPoints.size() && c->CheckPoints[size_t(next)])
        out["nextCheckpointPosition"] = Vec(c->CheckPoints[size_t(next)]->position());
    else
        out["nextCheckpointPosition"] = nullptr;
    return out;
}

}  // namespace

std::string BuildStateDump(const Scene& scene, const PrefsStore& prefs) {
    json out;
    out["scene"] = {{"name", scene.name}, {"buildIndex", scene.buildIndex}};
    json prefsJson = json::array();
    prefs.ForEach([&](PrefType type, const std::string& key, const PrefValue& value) {
        // The type is stored beside the value because a JSON number alone would not tell an int
        // pref from a float one.
        json entry{{"key", key}};
        switch (type) {
            case PrefType::Int: entry["type"] = "int"; entry["value"] = std::get<int>(value); break;
            case PrefType::Float: entry["type"] = "float"; entry["value"] = FiniteOrNull(std::get<float>(value)); break;
            case PrefType::String: entry["type"] = "string"; entry["value"] = std::get<std::string>(value); break;
        }
        prefsJson.push_back(std::move(entry));
    });
    out["prefs"] = std::move(prefsJson);

    json objects = json::array();
    for (auto& go : scene.objects()) {
        // Objects on their way out and those the scene marks as hidden are left out, so the list
        // can be shorter than the scene's.
        if (go->isDestroying() || scene.hidden(*go)) continue;
        const Transform& t = go->transform();
        // The parent is given by name, so children of two parents with the same name look alike
        // here.
        json o{{"name", go->name},
               {"tag", go->tag.str()},
               {"layer", go->layer},
               {"active", go->activeSelf()},
               {"activeInHierarchy", go->activeInHierarchy()},
               {"parent", t.parent() ? json(t.parent()->gameObject().name) : json(nullptr)},
               {"position", Vec(t.position())},
               {"rotation", Vec(t.eulerAngles())}};
        json components = json::array();
        for (auto& c : go->components()) {
            // Each component fills a fresh registry with its fields, which are read at once while
            // the registry is alive. A component that declares none is left out.
            FieldRegistry registry;
            c->DeclareFields(registry);
            if (registry.entries().empty()) continue;
            json fields = json::object();
            for (auto& e : registry.entries()) fields[e.name] = ToJson(e.get());
            components.push_back({{"type", c->TypeName()}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
        }
        // Unlike the null values above, "components" and "velocity" are missing altogether when
        // the object has none.
        if (!components.empty()) o["components"] = std::move(components);
        if (const Rigidbody* body = go->GetComponent<Rigidbody>()) o["velocity"] = Vec(body->velocity);
        objects.push_back(std::move(o));
    }
    out["objects"] = std::move(objects);
    out["challenge"] = ActiveChallenge();
    // Invalid UTF-8 in names or prefs (they can come from outside) is replaced, not thrown.
    return out.dump(1, ' ', false, json::error_handler_t::replace);
}

// The whole text is built before the file is written, and a newline ends it.
bool WriteStateDump(const std::string& path, const Scene& scene, const PrefsStore& prefs) {
    if (!FileIO::WriteFileAtomically(path, BuildStateDump(scene, prefs) + "\n")) {
        Debug::LogErrorf("could not write the state dump to {}", path);
        return false;
    }
    return true;
}

}  // namespace isles
