#pragma once
/// A test world with the UI system, a 1280x720 screen, a HUD canvas, pointer helpers and a
/// behaviour that records the handlers buttons call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace isles::testing {

/// Binds handler names and records each call as "name:arg".
class HandlerLog : public Behaviour {
public:
    void Listen(const std::string& name) {
        BindHandler(name, [this, name](const HandlerArg& a) { calls.push_back(a.empty() ? name : name + ":" + a.text()); });
    }
    std::vector<std::string> calls;
};

inline void ExpectRect(const UiRect& got, const UiRect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Screen::SetSize(1280, 720);
        ui = world.engine().AddSystem(std::make_unique<UiSystem>());
        canvas = build.CreateCanvas("HUD");
        log = world.scene().Create("Handlers")->AddComponent<HandlerLog>();
    }
    ~UiFixture() override { Screen::SetSize(1280, 720); }

    Transform* hud() { return &canvas->transform(); }
    InputState& input() { return world.input(); }
    void Frame() { world.Frames(1); }

    void MouseDown(Vector2 p) {
        input().SetMousePosition(p);
        input().SetMouseButton(0, true);
        Frame();
    }
    void MouseTo(Vector2 p) {
        input().SetMousePosition(p);
        Frame();
    }
    void MouseUp() {
        input().SetMouseButton(0, false);
        Frame();
    }
    void Click(Vector2 p) {
        MouseDown(p);
        MouseUp();
    }
    /// Screen centre of a widget after the latest layout.
    static Vector2 Centre(const Component* c) { return c->gameObject().GetComponent<RectTransform>()->screenRect().center(); }

    TestWorld world;
    UiBuilder build{world.scene()};
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
    HandlerLog* log = nullptr;
};

}  // namespace isles::testing
