/*
 * Builds a small scene in which one manager turns twelve cubes, and sums up what happened. The
 * manager is created before the cubes because each spinner looks it up by tag in Awake and
 * registers itself there. From then on the manager's Update calls ManualUpdate on the spinners
 * that are alive and enabled. Four cubes are set to expire, and the degrees they turned leave the
 * report with them.
 */
#include "app/DemoScene.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Fields.h"

namespace isles {

// A spinner that finds no manager stays unregistered and does not turn, since it has no Update of
// its own.
void Spinner::Awake() {
    if (GameObject* host = gameObject().scene().FindWithTag("GameController"))
        if (auto* manager = host->GetComponent<SpinnerManager>()) {
            TheManager = manager;
            manager->Register(this);
        }
}

void Spinner::ManualUpdate() {
    float step = DegreesPerSecond * Time::deltaTime();
    transform().Rotate(Vector3::up(), step, Space::World);
    // A running sum that does not wrap at 360: ten seconds at 90 degrees per second adds 900.
    TotalDegrees += step;
}

void Spinner::DeclareFields(FieldRegistry& f) {
    f.Field("DegreesPerSecond", DegreesPerSecond);
    f.Field("TotalDegrees", TotalDegrees);
}

void SpinnerManager::Awake() {
    BindHandler("PauseToggle", [this](const HandlerArg&) {
        IsPaused = !IsPaused;
        // The time scale is global, so a pause reaches beyond the spinners. Resuming sets it to 1
        // rather than to whatever it was before.
        Time::SetTimeScale(IsPaused ? 0.f : 1.f);
    });
}

void SpinnerManager::Update() {
    Updated = 0;
    // Walk in order, skipping and dropping spinners that were destroyed.
    std::erase_if(Spinners, [](const Ref<Spinner>& s) { return !s; });
    // ManualUpdate must not register spinners, because growing the vector would invalidate this
    // loop. Disabled spinners stay in the list but are not counted, so Updated can be lower than
    // Count.
    for (auto& s : Spinners) {
        if (!s->isActiveAndEnabled()) continue;
        s->ManualUpdate();
        ++Updated;
    }
}

void SpinnerManager::DeclareFields(FieldRegistry& f) {
    f.Field("Updated", Updated);
    f.Field("IsPaused", IsPaused);
    f.ReadOnly("Count", [this] { return FieldValue(static_cast<int>(Spinners.size())); });
}

void RegisterDemoScene(Engine& engine) {
    engine.RegisterScene(0, "demo", [](Scene& scene) {
        GameObject* controller = scene.Create("GameController");
        controller->tag = "GameController";
        controller->AddComponent<SpinnerManager>();

        GameObject* cam = scene.Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({4.5f, 7, -9});
        // Aims at the middle of the grid, whose cubes span x from 0 to 9 and z from 0 to 6.
        cam->transform().LookAt(Vector3{4.5f, 0, 3});
        GameObject* sun = scene.Create("Sun");
        sun->AddComponent<Light>();
        sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
        auto groundMaterial = std::make_shared<Material>();
        groundMaterial->color = Color::FromBytes(110, 180, 90);
        GameObject* ground = scene.Create("Ground");
        ground->AddComponent<MeshRenderer>(MeshFactory::Plane({40, 40}), groundMaterial);
        // One mesh serves all the cubes; the materials are separate because each has its own
        // colour.
        auto cube = MeshFactory::Box({1.2f, 1.2f, 1.2f});
        for (int i = 0; i < 12; ++i) {
            GameObject* go = scene.Create(fmt::format("Spinner{}", i));
            // Four columns by three rows, 3 units apart: i = 6 lands at x = 6, z = 3.
            go->transform().SetPosition({static_cast<float>(i % 4) * 3.f, 0.5f, static_cast<float>(i / 4) * 3.f});
            auto paint = std::make_shared<Material>();
            // The channels stay within a byte over the whole loop; the last cube, i = 11, gets 98,
            // 200, 214.
            paint->color = Color::FromBytes(230 - i * 12, 90 + i * 10, 60 + i * 14);
            go->AddComponent<MeshRenderer>(cube, paint);
            auto* s = go->AddComponent<Spinner>();
            s->DegreesPerSecond = Random::Range(30.f, 180.f);
            // A third of them expire after a few seconds of game time.
            if (i % 3 == 2) scene.Destroy(go, 2.0f + i * 0.1f);
        }
    });
}

std::string DescribeDemo(Engine& engine) {
    Scene& scene = engine.scene();
    auto* manager = scene.FindObjectOfType<SpinnerManager>();
    float total = 0;
    for (auto* s : scene.FindObjectsOfType<Spinner>()) total += s->TotalDegrees;
    return fmt::format(
        "demo: {} frames, {:.2f} s of game time, {} objects, {} spinners updated by their manager last frame, "
        "{:.0f} degrees turned by the survivors",
        engine.time().frameCount, engine.time().time, scene.objectCount(), manager ? manager->Updated : 0, total);
}

}  // namespace isles
