// GameManager: the HUD, rebuilt from state every frame.
#include <fmt/format.h>

#include "core/GameManager.h"
#include "engine/core/Format.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "helicopter/HelicopterController.h"
#include "aeroplane/AeroplaneController.h"
#include "aeroplane/AeroplaneUserControl2Axis.h"
#include "aeroplane/AeroplaneUserControl4Axis.h"
#include "vehicles/ArcadeCarController.h"
#include "vehicles/BikeController.h"
#include "vehicles/CustomCar.h"
#include "water/Floater.h"
#include "vehicles/SafePositions.h"

namespace isles {
namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
template <typename T>
void ShowOf(const Ref<T>& c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
void Fill(const Ref<Image>& img, float amount) {
    if (img) img->fillAmount = amount;
}

}  // namespace

// Looks the components up once per vehicle and keeps them in vehicle_, since the HUD asks every
// frame; a component added to the same object later goes unnoticed. The result points into
// vehicle_, so its contents change when the player's vehicle does.
const GameManager::VehicleInfo* GameManager::CurrentVehicle() {
    GameObject* go = TheP ? TheP->TheVehicle.get() : nullptr;
    if (!go) return nullptr;
    if (vehicle_.object.get() != go) {
        vehicle_ = {};
        vehicle_.object = go;
        vehicle_.manager = go->GetComponent<VehicleManagerOld>();
        vehicle_.safe = go->GetComponent<SafePositions>();
        vehicle_.plane2 = go->GetComponent<AeroplaneUserControl2Axis>();
        vehicle_.plane4 = go->GetComponent<AeroplaneUserControl4Axis>();
        vehicle_.aeroplane = go->GetComponent<AeroplaneController>();
        vehicle_.heli = go->GetComponent<HelicopterController>();
        vehicle_.floater = go->GetComponent<Floater>();
        vehicle_.bike = go->GetComponent<BikeController>();
        vehicle_.arcade = go->GetComponent<ArcadeCarController>();
        vehicle_.pack = go->GetComponent<PackCarController>();
        vehicle_.customCar = go->GetComponent<CustomCar>();
    }
    return &vehicle_;
}

// The order of the steps matters: timers and vehicle widgets come before the full-map return and
// keep updating with the map open, while buttons, control layout and player health do not.
void GameManager::Hud() {
    const float now = Time::time();
    const float dt = Time::deltaTime();
    const bool shop = ShopOpen();
    const bool inVehicle = TheP && TheP->InVehicle;
    if (Input::touchCount() > 0) TouchSeen = true;
    const bool touch = IsAndroid || TouchSeen;
    Show(PlayerTouchButtons, touch);

    // 1. Look controls.
    if (shop || IsMap) {
        Show(MoveAnalogControl, false);
        Show(PlayerPart, false);
        Show(MouseLookCanvas, !IsMap && touch);
    } else {
        Show(PlayerPart, !inVehicle);
        // The look stick is a touch control for walking; seated, a drag on the right half looks.
        Show(MouseLookCanvas, touch && !inVehicle);
    }
    // 2. The back button closes the full map (the screenshot check has already run).
    if (Input::GetKeyDown(Key::Escape) && IsMap) IsMap = false;

    // 3. Boost fill.
    if (BoostTimestamp > now) {
        IsBoosting = true;
        // Counts elapsed boost time, so the bar drains: 0.5 s into a 2 s boost it reads 1 - 0.25 =
        // 0.75.
        BoostTimeFill += dt;
        Fill(BoostFill, 1 - Mathf::SafeDivide(BoostTimeFill, BoostTime));
        // Pushed ahead on every boosting frame, so the cooldown runs from the end of the boost:
        // one ending at 52 s with CoolTime 10 cools until about 62.
        boostCooldownTimestamp = now + CoolTime;
    } else {
        IsBoosting = false;
        if (boostCooldownTimestamp > now) {
            CooldownFillTime += dt;
            Fill(BoostFill, Mathf::SafeDivide(CooldownFillTime, CoolTime));
        } else {
            Fill(BoostFill, 1);
        }
    }
    // 4. Repair cooldown.
    if (FixTimestamp > now) {
        // This bar fills while the cooldown runs, 15 s of 30 giving 0.5, and drops to 0 once it is
        // over.
        TimeFill += dt;
        Fill(FixImgFill, Mathf::SafeDivide(TimeFill, FixTime));
    } else {
        Fill(FixImgFill, 0);
    }
    // 5. Repair flash.
    if (ShowFixTimestamp > now) {
        ShowTimeFill += dt;
        // Elapsed seconds serve directly as the fill, so a flash counted from 0 is full after one
        // second.
        Fill(ShowFixImgFill, ShowTimeFill);
    } else {
        Fill(ShowFixImgFill, 0);
    }

    // TheVehicle and InVehicle are separate: the widgets need both, but the buttons in steps 10-11
    // follow v alone.
    const VehicleInfo* v = CurrentVehicle();
    // 6-7. Vehicle widgets.
    if (inVehicle && v)
        HudInVehicle(*v);
    else
        HudOnFoot();

    // 8. Map views; with the full map open the rest of the HUD keeps its state.
    Show(FullMapHud, IsMap);
    // The editor's bar takes the minimap's corner.
    Show(SmallMapHud, !IsMap && !IsCreative);
    if (IsMap) {
        if (MapScaleSlider) MapScale = MapScaleSlider->value();
        // The return below skips the later steps that would set these, so they are hidden here.
        Show(VehicleActionsPart, false);
        Show(VehiclePart, false);
        Show(VehicleTouchControl, false);
        Show(MoveAnalogControl, false);
        return;
    }

    // 9. Vehicle actions are offered next to or in a vehicle.
    Show(VehicleActionsPart, ((TheP && TheP->TempVeh) || inVehicle) && !shop);

    // 10-11. Vehicle-specific buttons.
    if (v) {
        if (TheShopImg) TheShopImg->sprite = PimpIcon;
        Show(HandbrakePart, true);
        Show(HandbrakeShow, HandBrake);
        Show(VehiclePart, !shop);
        Show(ReverseUI, v->aeroplane);
        if (v->aeroplane) Show(ReverseBikeEffect, Reverse);
        Show(WheeliePart, v->bike);
        if (v->bike) Show(WheelieShow, IsBikeWheelie);
    } else {
        if (TheShopImg) TheShopImg->sprite = ShopIcon;
        // Changes game state, not just a widget: without a vehicle the grapple ends. Doing it
        // before step 12 makes the off state show in the same frame.
        IsGrapple = false;
        Show(HandbrakePart, false);
        Show(VehiclePart, false);
    }
    // 12. Grapple.
    Show(GrappleUI, inVehicle);
    Show(GrappleOff, !IsGrapple);
    Show(GrappleOn, IsGrapple);

    // 13. Control layout.
    if (!shop && touch) {
        // A null v gives the walking layout. With a vehicle this call also runs TouchControl, so
        // hiding the layout skips that input step too.
        ControlLayout(v);
    } else {
        Show(VehicleTouchControl, false);
        Show(MoveAnalogControl, false);
    }

    // 14-15. Weapon, toggles and health.
    if (WeaponText) WeaponText->text = std::to_string(WhichWeapon);
    Show(RunShowImg, AndroidRun);
    if (AimShowImg) AimShowImg->SetEnabled(AndroidAim);
    if (HealthSlider && TheP) {
        // Written without notify, so that the refresh does not fire the slider's change handlers
        // as a drag would.
        HealthSlider->SetValueWithoutNotify(TheP->Health);
        if (healthText_)
            healthText_->text = fmt::format("{} / 100", Mathf::RoundToInt(HealthSlider->value()));
    }
}

void GameManager::HudInVehicle(const VehicleInfo& v) {
    const float now = Time::time();
    VehicleManagerOld* m = v.manager.get();
    const bool coupled = m && m->TheTrailer;
    // The panel shows for a trailer within reach or one already coupled, but stays hidden while
    // PrevChallenge is set.
    if (!PrevChallenge && (TrailerToBe || coupled)) {
        Show(TrailerUI, true);
        Show(EngagePart, static_cast<bool>(TrailerToBe));
    } else {
        Show(TrailerUI, false);
    }
    Show(DiseEngagePart, coupled);
    TrailerOn = coupled;

    if (m) {
        const bool alive = m->Health > 0;
        ShowOf(VehicleHealthSlider, alive);
        Show(EngineDeadWarning, !alive);
        if (VehicleHealthSlider) {
            // The slider takes a fraction: 150 of 200 gives 0.75, while the text reads 150/200 HP.
            VehicleHealthSlider->SetValueWithoutNotify(Mathf::SafeDivide(m->Health, m->MaxHealth));
            if (vehicleHealthText_)
                vehicleHealthText_->text = fmt::format("{}/{} HP", Mathf::RoundToInt(m->Health), Format::G7(m->MaxHealth));
        }
    }

    bool underWater = false;
    if (SafePositions* safe = v.safe.get()) {
        const float left = safe->timestamp - now;
        // The bar needs the vehicle below the water level and less than WaitTime - 2 seconds left:
        // with WaitTime 10 it is hidden at 9 s left, shown from just under 8, and gone when the
        // timestamp is reached.
        underWater = v.object->transform().position().y < safe->WaterLevel && safe->timestamp > now &&
                     left < safe->WaitTime - 2;
        if (underWater && EngineWaterSlider) EngineWaterSlider->SetValueWithoutNotify(left);
    }
    ShowOf(EngineWaterSlider, underWater);
    ShowOf(PlaneEngineSlider, v.plane4 || v.heli || v.aeroplane);
}

void GameManager::HudOnFoot() {
    TrailerOn = false;
    Show(TrailerUI, false);
    ShowOf(VehicleHealthSlider, false);
    if (PlaneEngineSlider) {
        // Zeroed before hiding, so the last vehicle's engine setting does not linger on the
        // slider.
        PlaneEngineSlider->SetValueWithoutNotify(0);
        ShowOf(PlaneEngineSlider, false);
    }
    ShowOf(EngineWaterSlider, false);
}

void GameManager::ControlLayout(const VehicleInfo* v) {
    if (!v) {
        Show(VehicleTouchControl, false);
        Show(MoveAnalogControl, true);
        return;
    }
    bool gas = false;
    // Either aeroplane user control or a helicopter controller selects the plane directions
    // without gas. An AeroplaneController alone gets the car directions, still without gas.
    if (v->plane2 || v->plane4 || v->heli) {
        Show(CarDirections, false);
        Show(PlaneDirections, true);
    } else {
        Show(CarDirections, true);
        Show(PlaneDirections, false);
        gas = !v->aeroplane;
    }
    if (GasHolder) {
        GasHolder->gameObject().SetActive(gas);
        const bool carAnchor = v->floater || v->bike || v->arcade || v->pack || v->customCar || v->aeroplane || v->heli;
        const Ref<RectTransform>& anchor = carAnchor ? CarGasPos : ChopperGasPos;
        if (anchor) {
            const Vector2 from = GasHolder->anchoredPosition, to = anchor->anchoredPosition;
            const Vector2 d = to - from;
            // The holder moves at most this far per frame: speed 20 at 0.05 s gives 1 unit. Within
            // one step it snaps to the anchor, which prevents overshoot and avoids normalising a
            // zero distance.
            const float step = GasTransitionSpeed * Time::deltaTime();
            GasHolder->anchoredPosition = d.magnitude() <= step ? to : from + d.normalized() * step;
        }
    }
    TouchControl();
    Show(VehicleTouchControl, true);
    Show(MoveAnalogControl, false);
}

}  // namespace isles
