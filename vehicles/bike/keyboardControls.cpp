/*
 * Start finds the hub by name, and Update refreshes it each frame from either the input axes or
 * the touch state. The lean, restart and stability keys are read in both layouts.
 */
#include "vehicles/bike/keyboardControls.h"

#include "common/PlayerFace.h"
#include "common/GameManagerFace.h"
#include "engine/core/Input.h"
#include "engine/scene/Scene.h"
#include "vehicles/bike/controlHub.h"

namespace isles {
namespace {

// Only forward is scaled: 1 becomes about 0.9, while -1 stays -1 for full braking.
float Throttle(float axis) { return axis < 0 ? axis : axis / keyboardControls::ThrottleDivisor; }

// +0.1 per frame while the first key is held, -0.1 while the second is, 0 with neither.
float Shift(float value, Key up, Key down) {
    const bool u = Input::GetKey(up), d = Input::GetKey(down);
    // Releasing both keys recentres at once; holding one reaches the limit in about ten frames,
    // and holding both leaves the value where it is.
    if (!u && !d) return 0;
    if (u) value += 0.1f;
    if (d) value -= 0.1f;
    return Mathf::Clamp(value, -1.f, 1.f);
}

}  // namespace

void keyboardControls::Start() {
    if (!ctrlHub) ctrlHub = gameObject().scene().Find("gameScenario");
    if (!outsideControls && ctrlHub) outsideControls = ctrlHub->GetComponent<controlHub>();
    if (!TheMan) TheMan = GameManagerFace::Find();
}

void keyboardControls::Update() {
    controlHub* hub = outsideControls.get();
    if (!hub) return;
    const GameManagerFace* gm = TheMan.get();
    if (!gm || !gm->IsAndroid) {
        // The 2 key bypasses the divisor and gives a full 1.
        hub->Vertical = Input::GetKey(Key::Alpha2) ? 1 : Throttle(Input::GetAxis("Vertical"));
        hub->Horizontal = Input::GetAxis("Horizontal");
    } else {
        hub->Horizontal = gm->TouchX;
        hub->reverse = gm->Reverse;
        if (!gm->IsBikeWheelie) {
            hub->Vertical = Throttle(gm->TouchY);
        } else {
            const GameObject* rider = gameObject().scene().FindWithTag("Player");
            const PlayerFace* p = rider ? rider->GetComponent<PlayerFace>() : nullptr;
            hub->Vertical = p && p->InVehicle ? gm->TouchY : 0;
        }
    }
    hub->VerticalMassShift = Shift(hub->VerticalMassShift, Key::F, Key::V);
    hub->HorizontalMassShift = Shift(hub->HorizontalMassShift, Key::E, Key::Q);
    if (Input::GetKeyDown(Key::Z)) hub->ESPMode = !hub->ESPMode;
    // While X is held, restartBike keeps its last value.
    if (!Input::GetKey(Key::X)) hub->restartBike = Input::GetKey(Key::R);
    hub->fullRestartBike = Input::GetKey(Key::RightShift);
    // True only on the frame of the press, so a held key asks for one toggle.
    if (!gm || !gm->IsAndroid) hub->reverse = Input::GetKeyDown(Key::C);
}

}  // namespace isles
