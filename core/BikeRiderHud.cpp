/*
 * Build creates a holder with four labels under the canvas and puts the component on the canvas
 * object itself. LateUpdate then follows the manager to the player, the vehicle and its bike,
 * shows or hides the holder, and refreshes sizes, texts and colours while riding. Sizes are worked
 * out again on each of those frames because they depend on the canvas scale.
 */
#include "core/BikeRiderHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/Player.h"
#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "vehicles/BikeController.h"

namespace isles {
namespace {

// A readout's place: its top-left corner as fractions of the screen from the top-left, its
// size and font in screen pixels.
struct Readout {
    const char* name;
    float x, y;
    Vector2 pixels;
    int fontPixels;
};

// On a 1920 by 1080 screen the speed's top-left corner lies 1680 pixels across and 972 down.
constexpr Readout kSpeed{"BikeSpeed", 0.875f, 0.9f, {120, 80}, 40};
constexpr Readout kGear{"BikeGear", 0.76f, 0.88f, {60, 80}, 40};
constexpr Readout kEsp{"BikeEsp", 0.885f, 0.86f, {60, 40}, 22};
constexpr Readout kRear{"BikeRear", 0.885f, 0.96f, {60, 40}, 14};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Position and style are fixed here; the box and font size are left to Size, which needs the
// canvas scale.
Text* MakeLabel(Transform& parent, const Readout& r, const char* text) {
    GameObject* go = parent.gameObject().scene().Create(r.name, &parent);
    auto* rt = go->AddComponent<RectTransform>();
    // Readout counts y down from the top but anchors count up from the bottom, so 0.9 becomes 0.1.
    // Equal anchors make the label a point whose extent comes from sizeDelta alone.
    rt->anchorMin = rt->anchorMax = {r.x, 1 - r.y};
    rt->pivot = UiAnchor::TopLeft;
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->color = Color::black();
    t->alignment = TextAnchor::UpperLeft;
    t->wrap = false;
    return t;
}

// Canvas units are scaleFactor pixels each: sizes in pixels become units at this screen size.
void Size(Text& t, const Readout& r, float scaleFactor) {
    auto* rt = t.gameObject().GetComponent<RectTransform>();
    // At a scale factor of 2, the speed's 120 by 80 pixels become 60 by 40 units and its font size
    // 40 becomes 20.
    rt->sizeDelta = r.pixels / scaleFactor;
    // The lower bound keeps a large scale factor from rounding the font size to 0.
    t.fontSize = std::max(1, static_cast<int>(std::lround(r.fontPixels / scaleFactor)));
}

}  // namespace

BikeRiderHud& BikeRiderHud::Build(Transform& canvasRoot, GameManager& manager) {
    Scene& scene = canvasRoot.gameObject().scene();
    GameObject* holder = scene.Create("BikeRiderHud", &canvasRoot);
    holder->AddComponent<RectTransform>()->Stretch();
    Transform& h = holder->transform();
    // On the canvas object rather than the holder, the component keeps updating while the holder
    // is inactive and can switch it back on.
    auto* hud = canvasRoot.gameObject().AddComponent<BikeRiderHud>();
    hud->Holder = holder;
    hud->SpeedText = MakeLabel(h, kSpeed, "0");
    hud->GearText = MakeLabel(h, kGear, "1");
    hud->EspText = MakeLabel(h, kEsp, "ESP");
    hud->RearText = MakeLabel(h, kRear, "REAR");
    hud->TheMan = &manager;
    holder->SetActive(false);
    return *hud;
}

void BikeRiderHud::LateUpdate() {
    GameManager* man = TheMan.get();
    // A null at any link of this chain, or a player on foot, ends as not riding and hides the
    // holder.
    const Player* player = man ? man->TheP.get() : nullptr;
    GameObject* vehicle = player && player->InVehicle ? player->TheVehicle.get() : nullptr;
    const BikeController* bike = vehicle ? vehicle->GetComponent<BikeController>() : nullptr;
    const bool riding = bike && bike->PlayerOn;
    if (Holder) Holder->SetActive(riding);
    if (!riding || !SpeedText || !GearText || !EspText || !RearText) return;
    const Canvas* canvas = gameObject().GetComponent<Canvas>();
    // Falls back to 1 when there is no canvas or its factor is not positive, since Size divides by
    // it.
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f;
    Size(*SpeedText, kSpeed, scale);
    Size(*GearText, kGear, scale);
    Size(*EspText, kEsp, scale);
    Size(*RearText, kRear, scale);
    // The speed shows whole km/h, halves away from zero.
    SpeedText->text = std::to_string(static_cast<long>(std::lround(bike->bikeSpeed)));
    // CurrentGear counts from 0, so the first gear shows as 1.
    GearText->text = std::to_string(bike->CurrentGear + 1);
    EspText->color = bike->ESP ? Color::green() : kGrey;
    RearText->color = bike->isReverseOn ? Color::red() : kGrey;
}

}  // namespace isles
