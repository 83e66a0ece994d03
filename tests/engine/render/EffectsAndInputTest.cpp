/*
 * Checks particles, trails, lines and SDL input without opening a window. The effects tests step a
 * TestWorld by a fixed frame time, so emission counts and lifetimes can be worked out by hand. The
 * input tests push handmade SDL events through the backend into an InputState, where they are read
 * after BeginFrame. Positions follow the engine's convention of y growing upwards, while SDL's
 * grows downwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlInputBackend.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/detail/RenderBackend.h"
#include "support/TestWorld.h"

namespace isles::testing {
namespace {

TEST(ParticleSystem, BurstsLiveTheirLifetimeThenStop) {
    TestWorld w(0.05f);
    auto* ps = w.scene().Create("Sparks")->AddComponent<ParticleSystem>();
    ps->ApplyPreset(ParticlePreset::Sparks);
    ps->looping = false;
    w.Frames(1);
    EXPECT_EQ(ps->particleCount(), 40);
    EXPECT_TRUE(ps->isPlaying());
    // Copied by value, because the particle itself changes in the frames that follow.
    Vector3 first = ps->particles()[0].position;
    w.Frames(4);
    EXPECT_NE(ps->particles()[0].position, first) << "particles move";
    // About 1.75 seconds have now passed, longer than any spark of this preset lives.
    w.Seconds(1.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a finished one-shot stops";
}

TEST(ParticleSystem, RateOverTimeAndDistanceAndStop) {
    TestWorld w(0.1f);
    GameObject* go = w.scene().Create("Dust");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 10;
    // With a lifetime of 100 seconds nothing dies during the test, so the count equals the number
    // emitted.
    ps->startLifetimeMin = ps->startLifetimeMax = 100;
    w.Seconds(1.f);
    // 10 per second over ten frames of 0.1 s. The tolerance allows for rounding at the last frame.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->rateOverTime = 0;
    ps->rateOverDistance = 2;
    int before = ps->particleCount();
    for (int i = 0; i < 10; ++i) {
        // Ten steps of one metre at 2 per metre give 20 particles.
        go->transform().SetPosition({i + 1.f, 0, 0});
        w.Frames(1);
    }
    EXPECT_NEAR(ps->particleCount() - before, 20, 1) << "two per metre moved";
    ps->Stop();
    int n = ps->particleCount();
    // A jump of 40 metres would emit 80 particles if distance still counted.
    go->transform().SetPosition({50, 0, 0});
    w.Frames(3);
    EXPECT_EQ(ps->particleCount(), n) << "stopped systems emit nothing";
    EXPECT_FALSE(ps->isEmitting());
    // Passing true also removes the live particles, which a plain Stop leaves alone.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, SimulationSpeedScalesTimeAndZeroFreezes) {
    TestWorld w(0.1f);
    auto* ps = w.scene().Create("Dust")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 10;
    ps->startLifetimeMin = ps->startLifetimeMax = 100;
    ps->simulationSpeed = 3;
    w.Seconds(1.f);
    EXPECT_NEAR(ps->particleCount(), 30, 2) << "three seconds of emission in one";
    ps->simulationSpeed = 0;
    const int count = ps->particleCount();
    const Vector3 first = ps->particles()[0].position;
    const float age = ps->particles()[0].age;
    w.Seconds(1.f);
    EXPECT_EQ(ps->particleCount(), count) << "frozen: no emission";
    EXPECT_EQ(ps->particles()[0].position, first) << "frozen: nothing moves";
    EXPECT_EQ(ps->particles()[0].age, age) << "frozen: nothing ages";
}

TEST(ParticleSystem, SizeAndColourOverLife) {
    TestWorld w;
    auto* ps = w.scene().Create("P")->AddComponent<ParticleSystem>();
    ps->sizeOverLifeStart = 1;
    ps->sizeOverLifeEnd = 3;
    ps->colorOverLifeEnd = Color{1, 1, 1, 0};
    // Half of its life is over, so the size factor is halfway from 1 to 3. That 2 times the
    // particle's own size of 2 gives 4, and alpha is halfway to 0.
    Particle p;
    p.size = 2;
    p.lifetime = 2;
    p.age = 1;
    EXPECT_FLOAT_EQ(ps->SizeOf(p), 4);
    EXPECT_FLOAT_EQ(ps->ColorOf(p).a, 0.5f);
}

TEST(TrailAndLine, TrailDropsPointsAsItMovesAndForgetsOldOnes) {
    TestWorld w(0.1f);
    GameObject* go = w.scene().Create("T");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    // The steps are 1 apart, above the minimum of 0.5, and take 0.3 s in all, less than the 0.5 s
    // a point lives, so all three points remain.
    for (int i = 0; i < 3; ++i) {
        go->transform().SetPosition({i * 1.f, 0, 0});
        w.Frames(1);
    }
    EXPECT_EQ(trail->positionCount(), 3);
    // Only 0.1 from the last point, below minVertexDistance.
    go->transform().SetPosition({2.1f, 0, 0});
    w.Frames(1);
    EXPECT_EQ(trail->positionCount(), 3) << "too close for a new point";
    w.Seconds(1.f);
    EXPECT_EQ(trail->positionCount(), 1) << "only the current point stays";
}

TEST(TrailAndLine, LineRibbonIsBuiltInWorldSpace) {
    TestWorld w;
    GameObject* camGo = w.scene().Create("Cam");
    camGo->transform().SetPosition({0, 5, -10});
    auto* cam = camGo->AddComponent<Camera>();
    GameObject* go = w.scene().Create("Rope");
    go->transform().SetPosition({0, 5, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->positions = {{-1, 0, 0}, {1, 0, 0}};
    line->startWidth = line->endWidth = 0.5f;
    // Index 7 is past the two points and must change nothing.
    line->SetPosition(7, {9, 9, 9});
    // The local point {1, 0, 0} is shifted by the object's position {0, 5, 0}.
    EXPECT_EQ(line->WorldPositions()[1], (Vector3{1, 5, 0}));
    auto rs = RenderSystem::CreateNull();
    detail::DrawList list;
    rs->CollectView(*cam, RenderSystem::DescribeView(*cam, 320, 180), list);
    // Two points with a vertex on either edge make four.
    ASSERT_EQ(list.effects.blended.size(), 4u);
    float minY = 1e9f, maxY = -1e9f;
    for (auto& v : list.effects.blended) {
        // Camera and rope share the height 5, so the ribbon spreads vertically, from 4.75 to 5.25.
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    EXPECT_NEAR(maxY - minY, 0.5f, 1e-4f) << "the ribbon is as wide as the line, facing the camera";
    EXPECT_NEAR((maxY + minY) / 2, 5.f, 1e-4f);
}

// The backend keeps the address of input, so input is declared first and destroyed last. The null
// window is enough because events are handed over directly.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(320, 180); }
    void Push(SDL_Event e) { backend.HandleEvent(e); }
    InputState input;
    SdlInputBackend backend{nullptr, &input};
};

TEST_F(SdlInput, KeysByNameMouseBottomLeftAndText) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LSHIFT;
    Push(e);
    e.key.keysym.sym = SDLK_a;
    Push(e);
    // SDL_Event is a union, so e is reset before another kind of event is filled in.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 0;
    e.motion.xrel = 3;
    e.motion.yrel = 4;
    Push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 0;
    Push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "加");
    Push(e);
    input.BeginFrame(0.016f);
    EXPECT_TRUE(input.GetKey(Key::LeftShift));
    EXPECT_TRUE(input.GetKeyDown(Key::A));
    // Row 0 from the top becomes 180 - 1 - 0 = 179, and the vertical movement changes sign for the
    // same reason.
    EXPECT_EQ(input.mousePosition(), (Vector2{10, 179})) << "top row is y = height - 1";
    EXPECT_EQ(input.mouseDelta(), (Vector2{3, -4}));
    // The engine numbers the right button 1, unlike SDL's own constant.
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_EQ(input.inputString(), "加");
}

TEST_F(SdlInput, FingersAndMouseAsTouch) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 123456789;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    Push(e);
    input.BeginFrame(0.016f);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0) << "device finger ids become small indices";
    // Finger positions arrive as fractions: 0.25 * 320 = 80, and 180 - 0.25 * 180 = 135.
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{80, 135}));
    // e still carries the same touch and finger ids, which ties the release to the press.
    e.type = SDL_FINGERUP;
    Push(e);
    input.BeginFrame(0.016f);
    // An ended touch can be read for one frame and is dropped by the next BeginFrame.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    input.simulateTouchWithMouse = true;
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 80;
    Push(e);
    input.BeginFrame(0.016f);
    ASSERT_EQ(input.touchCount(), 1) << "the ended finger is gone and the mouse is one touch";
    // The mouse takes -1, which cannot clash with finger indices counted from 0.
    EXPECT_EQ(input.GetTouch(0).fingerId, -1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButton(0));
}

TEST_F(SdlInput, ControllerSticksAndButtons) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = 32767;
    Push(e);
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick axis is negative upwards, so Vertical must come out as +1.
    e.caxis.value = -32767;  // pushed up
    Push(e);
    e = {};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(e);
    input.BeginFrame(0.016f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 1.f, 1e-3f);
    EXPECT_NEAR(input.GetAxis("Vertical"), 1.f, 1e-3f);
    EXPECT_TRUE(input.GetButtonDown("Jump"));

    // Back inside the dead zone the keyboard drives the axis again.
    e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // 1000 of 32767 is about 0.03, which would exceed the tolerance if it leaked through. No key
    // is held, so the axis reads 0.
    e.caxis.value = 1000;
    Push(e);
    input.BeginFrame(0.016f);
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), 0.f, 1e-3f);
}

}  // namespace
}  // namespace isles::testing
