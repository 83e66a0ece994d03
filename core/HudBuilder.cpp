/*
 * Builds the player's on-screen interface in code and hands the pieces to the objects that run it.
 * Build makes the canvas, then has a short-lived Hud helper add one area after another under the
 * same root. Widgets that change during play are stored in GameManager or Settings, and others
 * come back in HudWidgets. Buttons carry their handlers as strings, so the compiler does not
 * notice when a string and a method name drift apart. Areas added later lie over earlier ones,
 * which makes the order of the calls in Build part of the layout.
 */
#include "core/HudBuilder.h"

#include "core/BikeRiderHud.h"
#include "core/GameManager.h"
#include "core/Settings.h"
#include "core/SliderReadout.h"
#include "engine/ui/Button.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "worldmap/MapDisc.h"
#include "worldmap/MapTapSurface.h"

namespace isles {
namespace {

using namespace UiAnchor;

// Canvas units: the screen is 450 high and about 800 wide.
struct Hud {
    // Members are initialised in the order they are declared, so ui has to stay above theme, which
    // is read from it.
    Hud(Scene& s, GameManager& m, Settings& st) : scene(s), ui(s), man(m), set(st), theme(ui.theme()) {}
    Scene& scene;
    UiBuilder ui;
    GameManager& man;
    Settings& set;
    const UiTheme& theme;

    // Makes an empty parent whose children can be shown or hidden together. The result serves both
    // as that switch and as the parent for what is added next.
    GameObject* Group(Transform* parent, const char* name, bool active = true) {
        GameObject* go = &ui.AddGroup(parent, name)->gameObject();
        go->SetActive(active);
        return go;
    }
    // A toggle button with an "on" light in its corner.
    GameObject* Toggle(Transform* parent, const char* name, const UiPlace& place, Icon icon, const char* handler,
                       Ref<GameObject>* light) {
        Button* b = ui.AddIconButton(parent, name, place, icon, handler);
        Image* dot = ui.AddRect(&b->transform(), "On", {TopRight, {-4, -4}, {10, 10}}, theme.positive, 5);
        // The light is handed out and not switched here, so whoever holds the reference has to
        // keep it in step with the state. Null is accepted when the caller has no use for it.
        if (light) *light = &dot->gameObject();
        return &b->gameObject();
    }
    // Makes a read-only gauge that starts full: the range is 0 to max and the first value is max.
    // Dragging is turned off and the handle hidden, both of which Status undoes for
    // PlaneEngineSlider. The label covers the same area as the bar.
    Slider* Bar(Transform* parent, const char* name, const UiPlace& place, float max, Color fill, const char* label) {
        Slider* s = ui.AddSlider(parent, name, place, 0, max, max, fill);
        s->interactable = false;
        if (Image* handle = s->handleRect ? s->handleRect->gameObject().GetComponent<Image>() : nullptr)
            handle->gameObject().SetActive(false);
        Text* t = ui.AddLabel(&s->transform(), "Text", {Center, {0, 0}, {place.size.x, place.size.y}}, label, theme.smallText);
        t->shadow = true;
        return s;
    }
    // The settings rows keep the chosen option unpressable: it shows lit, the others dimmed,
    // rather than the greyed look of a control that cannot be used.
    static void ChoiceLook(Button& b) {
        // The look depends on interactable, which has to be false on the chosen button. No option
        // is chosen while the HUD is built, so until that happens a row shows its options at the
        // dim 0.62, against 1.1 for a lit one.
        b.colors.normal = Color{0.62f, 0.62f, 0.62f, 0.9f};
        b.colors.highlighted = Color{0.85f, 0.85f, 0.85f, 1};
        b.colors.disabled = Color{1.1f, 1.1f, 1.1f, 1};
    }
    Text* Label(Transform* parent, const char* name, const UiPlace& place, const std::string& text, int size,
                TextAnchor align = TextAnchor::MiddleCenter) {
        Text* t = ui.AddLabel(parent, name, place, text, size, align);
        t->shadow = true;
        return t;
    }

    // The parts that take out also fill HudWidgets; the others store what they keep in man or set.
    void Status(Transform* root);
    void Maps(Transform* root, HudWidgets& out);
    void OnFoot(Transform* root, HudWidgets& out);
    void Driving(Transform* root);
    void VehicleActions(Transform* root);
    void Challenge(Transform* root);
    void Pause(Transform* root);
    void SettingsPanel(Transform* root, HudWidgets& out);
    void ControlsPanel(Transform* root);
};

void Hud::Status(Transform* root) {
    Image* panel = ui.AddPanel(root, "Status", {TopLeft, {12, -12}, {220, 96}});
    Transform* p = &panel->transform();
    ui.AddIcon(p, "HeartIcon", {TopLeft, {10, -10}, {18, 18}}, Icon::Heart, theme.danger);
    man.HealthSlider = Bar(p, "HealthSlider", {TopLeft, {34, -10}, {176, 18}}, 100, theme.danger, "100 / 100");
    // This bar and the ENGINE DEAD label below share one rectangle, so showing both at once would
    // draw one over the other. Both start hidden.
    man.VehicleHealthSlider = Bar(p, "VehicleHealthSlider", {TopLeft, {34, -34}, {176, 16}}, 1, theme.info, "");
    man.VehicleHealthSlider->gameObject().SetActive(false);
    man.EngineDeadWarning = &Label(p, "EngineDeadWarning", {TopLeft, {34, -34}, {176, 16}}, "ENGINE DEAD", theme.smallText)->gameObject();
    man.EngineDeadWarning->SetActive(false);
    man.EngineWaterSlider = Bar(p, "EngineWaterSlider", {TopLeft, {34, -56}, {176, 12}}, 5, theme.info, "WATER");
    man.EngineWaterSlider->gameObject().SetActive(false);
    // The one bar a player drags: full reverse to full power, with its handle.
    man.PlaneEngineSlider = Bar(p, "PlaneEngineSlider", {TopLeft, {34, -70}, {176, 18}}, 1, theme.accent, "ENGINE");
    // Bar made the range 0 to 1 with the value at 1. The range is widened to take in reverse and
    // the value set to 0, the middle, without notifying, so building the HUD does not count as a
    // move of the lever.
    man.PlaneEngineSlider->SetRange(-1, 1);
    man.PlaneEngineSlider->SetValueWithoutNotify(0);
    man.PlaneEngineSlider->interactable = true;
    if (man.PlaneEngineSlider->handleRect) man.PlaneEngineSlider->handleRect->gameObject().SetActive(true);
    man.PlaneEngineSlider->gameObject().SetActive(false);
    set.FpsShowText = Label(root, "FpsShowText", {Top, {0, -8}, {120, 18}}, "", theme.smallText);
    set.FpsShowText->gameObject().SetActive(false);
}

void Hud::Maps(Transform* root, HudWidgets& out) {
    // The 3D pointer's distance label, kept over the pointer on screen.
    out.pointerDistance = Label(root, "PointerDistance", {BottomLeft, {}, {140, 22}}, "", theme.bodyText);
    // The label travels over the view, so it must not catch taps meant for what lies under it.
    out.pointerDistance->raycastTarget = false;
    out.pointerDistance->gameObject().SetActive(false);

    GameObject* small = Group(root, "SmallMapHud");
    Image* frame = ui.AddPanel(&small->transform(), "MiniMapFrame", {TopRight, {-12, -12}, {132, 132}});
    // Half of 132, which turns the square panel into a circle. The disc of 122 inside it leaves a
    // rim 5 wide all round.
    frame->cornerRadius = 66;
    RectTransform* disc = ui.AddNode(&frame->transform(), "MiniMap", {Center, {}, {122, 122}});
    out.miniMap = disc->gameObject().AddComponent<MapDisc>();
    // The disc opens the full map, as the button beside it does.
    disc->gameObject().AddComponent<Button>()->onClick = "ToggleMap";
    ui.AddIconButton(&small->transform(), "OpenMap", {TopRight, {-12, -150}, {40, 40}}, Icon::MapPin, "ToggleMap");
    man.SmallMapHud = small;

    // The full-map camera draws the whole screen; the surface under the buttons takes the taps.
    GameObject* full = Group(root, "FullMapHud", false);
    // Stretch replaces the 100 by 100 given here, so the surface fills its parent. It is added
    // before the buttons so that they stay on top and get their own taps.
    RectTransform* surface = ui.AddNode(&full->transform(), "FullMap", {Center, {}, {100, 100}});
    surface->Stretch();
    out.fullMap = surface->gameObject().AddComponent<MapTapSurface>();
    Label(&full->transform(), "Hint", {Top, {0, -16}, {420, 22}}, "Tap the map to set a marker", theme.smallText);
    ui.AddIconButton(&full->transform(), "CloseMap", {TopRight, {-16, -16}, {44, 44}}, Icon::Close, "ToggleMap");
    ui.AddButton(&full->transform(), "ClearMarker", {Bottom, {-150, 12}, {120, 34}}, "CLEAR", "ClearMarker");
    man.MapScaleSlider = ui.AddSlider(&full->transform(), "MapScaleSlider", {Bottom, {60, 20}, {240, 20}}, 0.25f, 3, 1, theme.info);
    man.FullMapHud = full;
}

void Hud::OnFoot(Transform* root, HudWidgets& out) {
    // The look area is 400 wide at the right edge, so on a screen 800 wide it begins at x 400 and
    // the stick, offset by 60, at about 460. Hiding this node hides the stick with it.
    man.MouseLookCanvas = &ui.AddNode(root, "MouseLookCanvas", {Right, {0, 0}, {400, 450}})->gameObject();
    // Left of the vehicle buttons and above the walking buttons, below the map corner.
    out.lookStick = ui.AddJoystick(&man.MouseLookCanvas->transform(), "LookStick", {BottomLeft, {60, 170}, {130, 130}});
    GameObject* move = Group(root, "MoveAnalogControl");
    // Has the same place and the same two axes as FlightStick in Driving. Code that reads the axes
    // need not know which stick is in use, but the two would lie on top of each other if shown
    // together.
    Joystick* stick = ui.AddJoystick(&move->transform(), "MoveStick", {BottomLeft, {40, 40}, {130, 130}});
    stick->horizontalAxis = "Horizontal";
    stick->verticalAxis = "Vertical";
    man.MoveAnalogControl = move;

    GameObject* part = Group(root, "PlayerPart");
    Transform* p = &part->transform();
    GameObject* touchButtons = Group(p, "TouchButtons");
    Transform* tb = &touchButtons->transform();
    ui.AddHoldButton(tb, "Shoot", {BottomRight, {-40, 40}, {84, 84}}, Icon::Bullet, "ShootDown", "ShootUp");
    Toggle(tb, "Run", {BottomRight, {-140, 40}, {56, 56}}, Icon::Runner, "ToggleRun", &man.RunShowImg);
    // Toggle hands out a GameObject, but AimShowImg holds the Image on it, so the light goes
    // through a local first. RunShowImg takes the object directly.
    Ref<GameObject> aimLight;
    Toggle(tb, "Aim", {BottomRight, {-230, 40}, {56, 56}}, Icon::Crosshair, "ToggleAim", &aimLight);
    man.AimShowImg = aimLight->GetComponent<Image>();
    man.PlayerTouchButtons = touchButtons;
    Button* weapon = ui.AddButton(p, "ChangeWeapon", {BottomRight, {-128, 98}, {50, 30}}, "", "ChangeWeapon");
    // The button's own caption is empty; this child label carries the text, and the manager keeps
    // it so that it can be changed.
    man.WeaponText = Label(&weapon->transform(), "WeaponText", {Center, {}, {50, 30}}, "0", theme.bodyText);
    man.AmmoText = Label(p, "AmmoText", {BottomRight, {-40, 232}, {120, 24}}, "", theme.bodyText, TextAnchor::MiddleRight);
    man.AmmoText->gameObject().SetActive(false);
    Image* reload = ui.AddRect(p, "ReloadIMG", {Center, {0, -60}, {48, 48}}, theme.accent, 24);
    // The Filled type lets a part of the image be drawn through fillAmount. The corner radius of
    // 24 is half of 48, so the shape is a disc.
    reload->type = ImageType::Filled;
    Label(&reload->transform(), "ReloadText", {Center, {}, {48, 48}}, "", theme.smallText);
    reload->gameObject().SetActive(false);
    man.ReloadIMG = reload;
    man.PlayerPart = part;
}

void Hud::Driving(Transform* root) {
    // The group is hidden, but inside it the car arrows are on and the flight stick is off, so
    // showing the group by itself gives the car layout.
    GameObject* touch = Group(root, "VehicleTouchControl", false);
    Transform* t = &touch->transform();
    GameObject* car = Group(t, "CarDirections");
    ui.AddHoldButton(&car->transform(), "Left", {BottomLeft, {30, 40}, {80, 80}}, Icon::ArrowLeft, "LeftDown", "LeftUp");
    ui.AddHoldButton(&car->transform(), "Right", {BottomLeft, {124, 40}, {80, 80}}, Icon::ArrowRight, "RightDown", "RightUp");
    man.CarDirections = car;
    GameObject* plane = Group(t, "PlaneDirections", false);
    Joystick* stick = ui.AddJoystick(&plane->transform(), "FlightStick", {BottomLeft, {40, 40}, {130, 130}});
    stick->horizontalAxis = "Horizontal";
    stick->verticalAxis = "Vertical";
    man.PlaneDirections = plane;
    // An empty node that marks a place for the pedals. GasHolder below is created with the same
    // rectangle as this and ChopperGasPos, so the pedals start on both spots at once.
    man.CarGasPos = ui.AddNode(t, "CarGasPos", {BottomRight, {-30, 40}, {180, 90}});
    // Both pedal spots sit below the vehicle action row.
    man.ChopperGasPos = ui.AddNode(t, "ChopperGasPos", {BottomRight, {-30, 40}, {180, 90}});
    // The width of 180 takes the 80 brake at its left edge and the 86 gas pedal at its right, with
    // 14 between them. Both are children of the holder, so they follow when it moves.
    RectTransform* gas = ui.AddNode(t, "GasHolder", {BottomRight, {-30, 40}, {180, 90}});
    ui.AddHoldButton(&gas->transform(), "Brake", {BottomLeft, {0, 0}, {80, 80}}, Icon::ArrowDown, "DeccelerateDown", "DeccelerateUp");
    ui.AddHoldButton(&gas->transform(), "Gas", {BottomRight, {0, 0}, {86, 86}}, Icon::ArrowUp, "AcceDown", "AcceUp");
    man.GasHolder = gas;
    man.GasTransitionSpeed = 600;
    man.VehicleTouchControl = touch;

    GameObject* part = Group(root, "VehiclePart", false);
    Transform* p = &part->transform();
    // These three toggles sit on a grid of 64, a button of 56 and a gap of 8: Reverse is 64 above
    // Handbrake, and Wheelie 64 to the left of Reverse. The manager keeps both the button, so that
    // it can be hidden, and its light.
    man.HandbrakePart = Toggle(p, "Handbrake", {BottomRight, {-220, 40}, {56, 56}}, Icon::Handbrake, "HandbrakeToggle", &man.HandbrakeShow);
    man.ReverseUI = Toggle(p, "Reverse", {BottomRight, {-220, 104}, {56, 56}}, Icon::Reverse, "ToggleReverse", &man.ReverseBikeEffect);
    man.WheeliePart = Toggle(p, "Wheelie", {BottomRight, {-284, 104}, {56, 56}}, Icon::Wheelie, "WheelieToggle", &man.WheelieShow);
    man.CamResetBtn = &ui.AddIconButton(p, "CamReset", {TopRight, {-108, -150}, {40, 40}}, Icon::Camera, "CamReset")->gameObject();
    man.VehiclePart = part;
}

void Hud::VehicleActions(Transform* root) {
    GameObject* part = Group(root, "VehicleActionsPart", false);
    Transform* p = &part->transform();
    // Two short rows under the map buttons at the right edge, clear of the pedals below and of
    // a prompt in the middle of the screen.
    ui.AddHoldButton(p, "Enter", {TopRight, {-16, -194}, {64, 64}}, Icon::Door, "EnterDown", "EnterUp");
    Button* fix = ui.AddIconButton(p, "FixCar", {TopRight, {-88, -200}, {52, 52}}, Icon::Wrench, "FixCar");
    // A dark disc over the wrench, 26 being half of 52. A fill of 0 leaves the icon uncovered at
    // the start. ShowFixImgFill covers the same area on top of it, with a fill amount of its own.
    man.FixImgFill = ui.AddRect(&fix->transform(), "FixImgFill", {Center, {}, {52, 52}}, Color{0, 0, 0, 0.55f}, 26);
    man.FixImgFill->type = ImageType::Filled;
    man.FixImgFill->fillAmount = 0;
    man.ShowFixImgFill = ui.AddRect(&fix->transform(), "ShowFixImgFill", {Center, {}, {52, 52}}, theme.positive, 26);
    man.ShowFixImgFill->type = ImageType::Filled;
    man.ShowFixImgFill->fillAmount = 0;
    Button* boost = ui.AddIconButton(p, "Boost", {TopRight, {-16, -266}, {52, 52}}, Icon::Bolt, "BoostVehicle");
    man.BoostFill = ui.AddRect(&boost->transform(), "BoostFill", {Center, {}, {52, 52}}, Color{theme.info.r, theme.info.g, theme.info.b, 0.6f}, 26);
    man.BoostFill->type = ImageType::Filled;
    ui.AddIconButton(p, "ResetUpside", {TopRight, {-76, -266}, {52, 52}}, Icon::FlipUpright, "ResetUpside");
    // The tow button: back to the safe point's repair shop.
    ui.AddIconButton(p, "RepairPickup", {TopRight, {-136, -266}, {52, 52}}, Icon::TowHook, "RepairPickup");
    // Parented to root and not to VehicleActionsPart, so hiding the vehicle buttons leaves it on
    // screen.
    Button* shop = ui.AddIconButton(root, "Shop", {TopRight, {-60, -150}, {40, 40}}, Icon::Coin, "ToggleShop");
    man.TheShopImg = shop->gameObject().GetComponent<Image>();
    // Both sprites are made once and kept beside the button's image, which starts out with the
    // coin.
    man.ShopIcon = Sprite::FromIcon(Icon::Coin);
    man.PimpIcon = Sprite::FromIcon(Icon::Gear);

    GameObject* trailer = Group(root, "TrailerUI", false);
    // The pair is centred on the screen: 130 wide at -70 and 70, the buttons reach from -135 to -5
    // and from 5 to 135, which leaves 10 between them.
    man.EngagePart = &ui.AddButton(&trailer->transform(), "Engage", {Top, {-70, -110}, {130, 36}}, "HITCH", "EngageTrailer")->gameObject();
    man.DiseEngagePart = &ui.AddButton(&trailer->transform(), "DisEngage", {Top, {70, -110}, {130, 36}}, "UNHITCH", "DisEngageTrailer")->gameObject();
    man.TrailerUI = trailer;
    man.LaggageBtn = &ui.AddButton(root, "Drop", {Top, {0, -154}, {130, 36}}, "DROP LOAD", "Drop")->gameObject();
    man.LaggageBtn->SetActive(false);
    GameObject* grapple = Group(root, "GrappleUI", false);
    // Takes the free corner of the grid in VehiclePart: left of Handbrake and below Wheelie.
    Button* g = ui.AddIconButton(&grapple->transform(), "Grapple", {BottomRight, {-284, 40}, {56, 56}}, Icon::GrappleHook, "GrappleToggle");
    // Unlike Toggle's single light there are two here, one for each state, in the same corner.
    // Whoever changes the state has to hide one and show the other.
    man.GrappleOff = &ui.AddRect(&g->transform(), "Off", {TopRight, {-4, -4}, {10, 10}}, theme.textMuted, 5)->gameObject();
    man.GrappleOn = &ui.AddRect(&g->transform(), "On", {TopRight, {-4, -4}, {10, 10}}, theme.positive, 5)->gameObject();
    man.GrappleUI = grapple;

    // FixCar opens this panel when the coins fall short, and CloseFreeFixUI closes it. It hangs
    // from root, so hiding the vehicle buttons does not take it away.
    Image* freeFix = ui.AddPanel(root, "FreeFixUi", {Center, {}, {300, 150}});
    Label(&freeFix->transform(), "Title", {Top, {0, -14}, {280, 60}}, "Watch a video for a free repair?", theme.bodyText);
    ui.AddButton(&freeFix->transform(), "Watch", {Bottom, {-70, 16}, {120, 36}}, "WATCH", "ShowAd");
    ui.AddButton(&freeFix->transform(), "Close", {Bottom, {70, 16}, {120, 36}}, "NO", "CloseFreeFixUI");
    freeFix->gameObject().SetActive(false);
    man.FreeFixUi = &freeFix->gameObject();
    man.VehicleActionsPart = part;
}

void Hud::Challenge(Transform* root) {
    // Narrow enough to sit between the sticks and the vehicle buttons on a small screen.
    Image* prompt = ui.AddPanel(root, "ChallengePrompt", {Bottom, {0, 150}, {216, 112}});
    man.ChallengePromptTitle = Label(&prompt->transform(), "ChallengePromptTitle", {Top, {0, -8}, {206, 30}}, "Challenge", theme.titleText);
    man.ChallengePromptTimes = Label(&prompt->transform(), "ChallengePromptTimes", {Top, {0, -40}, {206, 20}}, "", theme.smallText);
    ui.AddButton(&prompt->transform(), "Start", {Bottom, {0, 10}, {140, 34}}, "START", "EnterChallenge");
    prompt->gameObject().SetActive(false);
    man.ChallengePrompt = &prompt->gameObject();
    // This text and the GO! text share one place, so the first has to be hidden when the second is
    // shown.
    man.CounterStartText = Label(root, "CounterStartText", {Center, {0, 40}, {200, 80}}, "", theme.bigText * 2);
    man.CounterStartGoText = Label(root, "CounterStartGoText", {Center, {0, 40}, {200, 80}}, "GO!", theme.bigText * 2);
    man.CounterStartText->gameObject().SetActive(false);
    man.CounterStartGoText->gameObject().SetActive(false);
    man.ChallengeTimeText = Label(root, "ChallengeTimeText", {Top, {0, -30}, {200, 30}}, "", theme.titleText);
    man.ChallengeTimeTargetText = Label(root, "ChallengeTimeTargetText", {Top, {0, -58}, {200, 20}}, "", theme.smallText);
    man.ChallengeTimeText->gameObject().SetActive(false);
    man.ChallengeTimeTargetText->gameObject().SetActive(false);
    for (int i = 0; i < 3; ++i) {
        // The offsets come out as -24, 0 and 24, so stars 20 wide stand 4 apart. The .f makes the
        // sum a float; an int computed from i would be a narrowing error inside the braces. These
        // stars are children of root and are hidden one by one, while EndtimeStars go with their
        // panel.
        man.RuntimeStars[i] = ui.AddIcon(root, "RuntimeStar", {Top, {-24.f + 24 * i, -80}, {20, 20}}, Icon::Star, theme.gold);
        man.RuntimeStars[i]->gameObject().SetActive(false);  // a running challenge shows them
    }
    Image* done = ui.AddPanel(root, "ChallengeCompleteHolder", {Center, {}, {320, 220}});
    Transform* d = &done->transform();
    Label(d, "Title", {Top, {0, -12}, {300, 32}}, "Challenge complete", theme.titleText);
    for (int i = 0; i < 3; ++i)
        man.EndtimeStars[i] = ui.AddIcon(d, "EndStar", {Top, {-50.f + 50 * i, -54}, {40, 40}}, Icon::Star, theme.gold);
    man.ChallengeFinishedTimeText = Label(d, "Time", {Center, {0, -10}, {300, 26}}, "", theme.bodyText);
    man.RewardText = Label(d, "Reward", {Center, {0, -38}, {300, 26}}, "", theme.bodyText);
    ui.AddButton(d, "Close", {Bottom, {0, 14}, {140, 36}}, "OK", "CloseChallengeFinished");
    done->gameObject().SetActive(false);
    man.ChallengeCompleteHolder = &done->gameObject();
    Image* rate = ui.AddPanel(root, "CreativeChallengeRate", {Center, {}, {300, 140}});
    Label(&rate->transform(), "Title", {Top, {0, -12}, {280, 30}}, "Rate this map", theme.titleText);
    rate->gameObject().SetActive(false);
    man.CreativeChallengeRate = &rate->gameObject();
}

void Hud::Pause(Transform* root) {
    ui.AddIconButton(root, "Pause", {TopRight, {-156, -12}, {40, 40}}, Icon::Pause, "PauseToggle");
    ui.AddIconButton(root, "Screenshot", {TopRight, {-156, -60}, {40, 40}}, Icon::Camera, "TakeScreenshot");
    Image* toast = ui.AddPanel(root, "PhotoSavedToast", {Bottom, {0, 110}, {200, 36}});
    // Lets taps through the message to whatever lies under it.
    toast->raycastTarget = false;
    Label(&toast->transform(), "Text", {Center, {}, {200, 36}}, "Photo saved", theme.bodyText);
    toast->gameObject().SetActive(false);
    man.PhotoSavedToast = &toast->gameObject();
    GameObject* pause = Group(root, "PauseObj", false);
    ui.AddRect(&pause->transform(), "Shade", {Center, {}, {2000, 2000}}, Color{0, 0, 0, 0.55f});
    Image* panel = ui.AddPanel(&pause->transform(), "PauseHud", {Center, {}, {280, 344}});
    Transform* p = &panel->transform();
    Label(p, "Title", {Top, {0, -16}, {260, 36}}, "PAUSED", theme.titleText);
    // The first string is the caption. The second is the handler and also becomes the name of the
    // button's node.
    const std::pair<const char*, const char*> buttons[] = {
        {"RESUME", "PauseToggle"}, {"SETTINGS", "OpenSettingsHud"}, {"CONTROLS", "OpenControlsHud"},
        {"RESTART", "RestartGame"}, {"RESET PROGRESS", "OpenReset"}, {"QUIT", "QuitGme"}};
    // Six buttons start at -64 in steps of 44, so the last is at -284 and ends at -320 in a panel
    // 344 high. A seventh would end at -364, outside the panel.
    float y = -64;
    for (const auto& [label, handler] : buttons) {
        ui.AddButton(p, handler, {Top, {0, y}, {200, 36}}, label, handler);
        y -= 44;
    }
    man.PauseObj = pause;
    // Settings gets the whole group and, on the next line, the inner panel alone. The panel can
    // therefore give way to another one while the shade stays up.
    set.PauseObj = pause;
    set.PauseHud = &panel->gameObject();

    // RESET PROGRESS in the menu calls OpenReset; the handler ResetProgres sits behind the DELETE
    // button of this prompt.
    Image* reset = ui.AddPanel(root, "ResetPromt", {Center, {}, {300, 150}});
    Label(&reset->transform(), "Title", {Top, {0, -14}, {280, 60}}, "Delete all progress?", theme.bodyText);
    ui.AddButton(&reset->transform(), "Yes", {Bottom, {-70, 16}, {120, 36}}, "DELETE", "ResetProgres");
    ui.AddButton(&reset->transform(), "No", {Bottom, {70, 16}, {120, 36}}, "CANCEL", "CloseReset");
    reset->gameObject().SetActive(false);
    set.ResetPromt = &reset->gameObject();

    // The welcome is modal: a shade keeps the controls behind it from taking the first touches.
    GameObject* welcome = Group(root, "Tutorial", false);
    ui.AddRect(&welcome->transform(), "Shade", {Center, {}, {2000, 2000}}, Color{0, 0, 0, 0.1f});
    Image* tutorial = ui.AddPanel(&welcome->transform(), "WelcomePanel", {Center, {}, {420, 250}});
    Label(&tutorial->transform(), "Title", {Top, {0, -14}, {400, 30}}, "Welcome to the islands", theme.titleText);
    Label(&tutorial->transform(), "Body", {Center, {0, 24}, {380, 80}},
          "Walk up to any vehicle and press enter to drive it. Collect coins, find cards and beat the challenges.",
          theme.bodyText);
    Label(&tutorial->transform(), "Keys", {Center, {0, -34}, {380, 40}},
          "W A S D move, Return or Y gets in and out, R / F set the engine, Escape pauses.", theme.smallText);
    ui.AddButton(&tutorial->transform(), "Ok", {Bottom, {-80, 14}, {140, 36}}, "LET'S GO", "DisableTutorial");
    // Uses the same handler as CONTROLS in the pause menu. ControlsPanel is built after this
    // welcome, so its panel lies over it.
    ui.AddButton(&tutorial->transform(), "Controls", {Bottom, {80, 14}, {140, 36}}, "CONTROLS", "OpenControlsHud");
    set.Tutorial = welcome;
}

void Hud::SettingsPanel(Transform* root, HudWidgets& out) {
    Image* panel = ui.AddPanel(root, "SettingsHud", {Center, {}, {520, 470}});
    Transform* p = &panel->transform();
    Label(p, "Title", {Top, {0, -12}, {500, 30}}, "SETTINGS", theme.titleText);
    // Running top edge of the next line. Five sliders of 32 bring it to -212 and six rows of 36
    // follow, so Ghosts starts at -392 and ends at -420. The Back button begins at -424, which
    // leaves no room for another row.
    float y = -52;
    // Adds one slider line and moves y down by 32. Inside the lambda out is the slider reference
    // and hides the method's own out. The slider starts at its minimum, and a null valueText means
    // that no number is added here.
    auto slider = [&](const char* label, float min, float max, Ref<Slider>& out, Ref<Text>* valueText) {
        Label(p, label, {TopLeft, {20, y}, {130, 22}}, label, theme.bodyText, TextAnchor::MiddleLeft);
        out = ui.AddSlider(p, label, {TopLeft, {150, y - 2}, {250, 18}}, min, max, min, theme.accent);
        if (valueText) *valueText = Label(p, "Value", {TopLeft, {410, y}, {90, 22}}, "", theme.smallText);
        y -= 32;
    };
    // Puts a number beside the slider just added. That slider has already moved y on, so 32 is
    // added back: Music is placed at -52, y becomes -84, and the number lands at -52 again. Call
    // it straight after its slider, which must be filled in by then.
    auto readout = [&](const Ref<Slider>& source, SliderReadout::Style style) {
        Text* value = Label(p, "Value", {TopLeft, {410, y + 32}, {90, 22}}, "", theme.smallText);
        auto* r = value->gameObject().AddComponent<SliderReadout>();
        r->source = source;
        r->style = style;
    };
    slider("Music", 0, 1, set.VolumeSlider, nullptr);
    readout(set.VolumeSlider, SliderReadout::Style::Percent);
    slider("Sound", 0, 1, set.SoundSlider, nullptr);
    readout(set.SoundSlider, SliderReadout::Style::Percent);
    slider("UI scale", 0.5f, 1.5f, set.UISlider, nullptr);
    readout(set.UISlider, SliderReadout::Style::Factor);
    // The number texts of these two go to Settings, in place of a SliderReadout that follows the
    // slider.
    slider("View distance", 300, 5000, set.DistanceViewSlider, &set.ViewDistanceText);
    slider("Objects", 100, 2000, set.ObjDistanceViewSlider, &set.ObjViewDistanceText);
    // Adds a caption and its buttons from left to right at x 150, 262 and 374, each 104 wide with
    // a gap of 8. The buttons are written one after another from out on without a bounds check, so
    // the array must have room for as many as there are items.
    auto row = [&](const char* label, std::initializer_list<std::pair<const char*, const char*>> items, Ref<Button>* out) {
        Label(p, label, {TopLeft, {20, y}, {130, 28}}, label, theme.bodyText, TextAnchor::MiddleLeft);
        float x = 150;
        for (const auto& [text, handler] : items) {
            *out = ui.AddButton(p, handler, {TopLeft, {x, y}, {104, 28}}, text, handler);
            ChoiceLook(**out);
            ++out;
            x += 112;
        }
        y -= 36;
    };
    row("Quality", {{"LOW", "LowQuality"}, {"MEDIUM", "MediumQuality"}, {"HIGH", "HighQuality"}}, set.QualityBtns.data());
    row("Look", {{"NORMAL", "NormalGameView"}, {"VIGNETTE", "VignetteGameView"}, {"STYLIZED", "StylizedGameView"}},
        set.GameViewBtn.data());
    // The second button of each pair is the "on" state.
    row("Fog", {{"OFF", "StopFog"}, {"ON", "ShowFog"}}, set.FOGBtn.data());
    row("FPS", {{"OFF", "CloseFps"}, {"ON", "ShowFps"}}, set.FPSBtn.data());
    // The ocean manager takes 0 for the plain shoreline look, 1 for the authored one.
    Label(p, "Sea", {TopLeft, {20, y}, {130, 28}}, "Sea", theme.bodyText, TextAnchor::MiddleLeft);
    // Built by hand because row passes no argument to a handler, and these two share UpdateWater
    // and differ in the argument. The index in OceanBtn equals that argument, and the x values
    // match those of row.
    set.OceanBtn[0] = ui.AddButton(p, "PlainSea", {TopLeft, {150, y}, {104, 28}}, "PLAIN", "UpdateWater", "0");
    set.OceanBtn[1] = ui.AddButton(p, "DetailedSea", {TopLeft, {262, y}, {104, 28}}, "DETAILED", "UpdateWater", "1");
    for (const Ref<Button>& b : set.OceanBtn) ChoiceLook(*b);
    y -= 36;
    // Row writes into Ref slots, while HudWidgets is given plain pointers, so a local array sits
    // between them. Index 0 is OFF and index 1 is ON.
    std::array<Ref<Button>, 2> ghosts;
    row("Ghosts", {{"OFF", "HideGhosts"}, {"ON", "ShowGhosts"}}, ghosts.data());
    out.ghostButtons = {ghosts[0].get(), ghosts[1].get()};
    ui.AddButton(p, "Back", {Bottom, {0, 12}, {140, 34}}, "BACK", "OpenPauseHud");
    // The last string is the argument that goes with the handler, as for the two sea buttons.
    ui.AddButton(p, "Demo", {BottomRight, {-16, 12}, {140, 34}}, "DEMO SCENE", "LoadNextScene", "demo");
    panel->gameObject().SetActive(false);
    set.SettingsHud = &panel->gameObject();
}

void Hud::ControlsPanel(Transform* root) {
    Image* panel = ui.AddPanel(root, "ControlsHud", {Center, {}, {500, 400}});
    Transform* p = &panel->transform();
    Label(p, "Title", {Top, {0, -12}, {480, 30}}, "CONTROLS", theme.titleText);
    const std::pair<const char*, const char*> keys[] = {
        {"W A S D / arrows", "walk, drive; pitch and roll in the air"},
        {"Mouse", "look around"},
        {"Return or Y", "get in and out of a vehicle"},
        {"R / F, Page Up / Down", "engine power: boats, aircraft, helicopters"},
        {"Q / E", "yaw (aircraft, helicopters)"},
        {"Space", "jump; handbrake in a car"},
        {"Left Shift", "run"},
        {"Left Ctrl / 0 1 2", "shoot / choose a weapon"},
        {"Escape", "pause; closes the map"},
        {"F12", "photo"},
    };
    // Ten lines of 28 run from -50 to -302, and the last ends at -328. An eleventh would reach
    // -356 and run into the Back button, whose top edge is at -354.
    float y = -50;
    for (const auto& [key, action] : keys) {
        Label(p, "Key", {TopLeft, {20, y}, {190, 26}}, key, theme.bodyText, TextAnchor::MiddleLeft);
        Label(p, "Action", {TopLeft, {214, y}, {270, 26}}, action, theme.smallText, TextAnchor::MiddleLeft);
        y -= 28;
    }
    ui.AddButton(p, "Back", {Bottom, {0, 12}, {140, 34}}, "BACK", "OpenPauseHud");
    panel->gameObject().SetActive(false);
    set.ControlsHud = &panel->gameObject();
}

}  // namespace

HudWidgets HudBuilder::Build(Scene& scene, GameObject& host, GameManager& manager, Settings& settings) {
    // Needed just for this call. What it builds hangs under the canvas and is reached afterwards
    // through the references stored in manager, settings and out.
    Hud hud(scene, manager, settings);
    HudWidgets out;
    out.canvas = hud.ui.CreateCanvas("Hud", 10, &host.transform());
    Transform* root = &out.canvas->transform();
    manager.HudCanvas = out.canvas;
    settings.HudScaler = out.canvas->gameObject().GetComponent<CanvasScaler>();
    // Keep the order when adding a part: the play controls come first, then the pause menu and
    // welcome, then the settings and controls panels that have to appear over them.
    hud.Status(root);
    hud.Maps(root, out);
    hud.OnFoot(root, out);
    hud.Driving(root);
    hud.VehicleActions(root);
    hud.Challenge(root);
    out.ghostSplit = hud.Label(root, "GhostSplitText", {UiAnchor::Top, {0, -106}, {200, 30}}, "", hud.theme.titleText);
    out.ghostSplit->gameObject().SetActive(false);
    hud.Pause(root);
    hud.SettingsPanel(root, out);
    hud.ControlsPanel(root);
    BikeRiderHud::Build(*root, manager);
    // A blue tint over the view while the player's car is under water; it takes no taps.
    Image* tint = hud.ui.AddRect(root, "WaterEffects", {UiAnchor::Center, {}, {4000, 4000}}, Color::FromBytes(20, 70, 120, 110));
    // Without this the rectangle, which is larger than the screen and added last, would take the
    // taps meant for the controls under it.
    tint->raycastTarget = false;
    tint->gameObject().SetActive(false);
    out.waterEffects = &tint->gameObject();
    return out;
}

}  // namespace isles
