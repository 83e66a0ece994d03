/*
 * Assembles two scenes in code: the game core on a GameController and an Optimizer object, and the
 * loading screen. SetUpGameCore adds the components first, then the HUD, then the parts that look
 * up or point to what already exists, so its order matters. The pointers it collects go back to
 * the caller in GameCoreParts. GameManager receives the ad, shop and optimisation pointers because
 * it calls some of those parts itself every frame.
 */
#include "core/GameCoreSetup.h"

#include "core/AppControls.h"
#include "core/CameraEffects.h"
#include "core/EnvEffects.h"
#include "core/EnvOptimisation.h"
#include "core/GameManager.h"
#include "core/IslandManager.h"
#include "core/LoadScene.h"
#include "core/MusicManager.h"
#include "core/Optimisation.h"
#include "core/Settings.h"
#include "common/Transition.h"
#include "core/UIManager.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffect.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "core/EconomyHud.h"
#include "progression/CardsShow.h"
#include "progression/EconomySettings.h"
#include "progression/MoreMoney.h"
#include "progression/Shop.h"
#include "progression/SponsorReel.h"
#include "progression/RewardedAdsPlacement.h"
#include "progression/VehicleShop.h"
#include "progression/ghost/GhostRace.h"

namespace isles {
namespace {

// The loop flag also decides whether the sound starts by itself: the looping music does, while
// one-shot effects wait for a Play call.
AudioSource* Sound(GameObject& host, std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto* s = host.AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    s->playOnAwake = loop;
    return s;
}

// The Transition component sits on the host and only the holder below the canvas is switched off,
// so the component stays active while the wipe is hidden.
Transition* BuildTransition(Scene& scene, GameObject& host) {
    UiBuilder ui(scene);
    auto* t = host.AddComponent<Transition>();
    Canvas* canvas = ui.CreateCanvas("TransitionCanvas", 50, &host.transform());
    GameObject* holder = &ui.AddGroup(&canvas->transform(), "TransitionHolder")->gameObject();
    Image* wipe = ui.AddRect(&holder->transform(), "Wipe", {UiAnchor::Center, {}, {2000, 2000}}, Color::FromBytes(12, 16, 28));
    // A filled image is drawn only as far as its fill amount says, which is what lets the wipe
    // cover the screen sideways. With a plain image the amount would have no effect.
    wipe->type = ImageType::Filled;
    wipe->fillMethod = FillMethod::Horizontal;
    holder->SetActive(false);
    t->TransitionHolder = holder;
    t->Bg = {wipe};
    return t;
}

// The shop, the coin panel and the rewarded videos, with the economy's settings.
void SetUpEconomy(Scene& scene, GameObject& gc, GameManager& man, RewardedAdsPlacement& ad, const HudWidgets& hud) {
    const EconomySettings settings = EconomySettings::Load(EconomySettings::DefaultPath());
    gc.AddComponent<Shop>()->StorePage = settings.storePage;
    gc.AddComponent<MoreMoney>();
    auto* reel = gc.AddComponent<SponsorReel>();
    reel->Enabled = settings.sponsorReel;
    // The reel is handed over as provider even when the settings turn it off; its Enabled flag
    // carries that choice.
    ad.Provider = reel;
    ad.TheId = settings.adGameId;
    // Comes last because the builder finds Shop, MoreMoney and SponsorReel by looking on the
    // GameController. Added after this call, they would get no widgets.
    EconomyHud::Build(scene, gc, man, hud.canvas->transform());
}

}  // namespace

GameCoreParts SetUpGameCore(Scene& scene, Camera* mainCamera) {
    // Has to cover the whole function, because components are added first and get their fields
    // later. GameManager::Awake, for example, reads Water, Lava and TheShop, so it must not run
    // halfway through.
    Scene::ConstructionScope scope(scene);
    GameCoreParts out;
    GameObject* gc = scene.Create("GameController");
    gc->tag = "GameController";
    out.gameController = gc;
    // The shop, the ad placement and CardsShow go on before the HUD steps, since EconomyHud::Build
    // looks for them on this object.
    out.shop = gc->AddComponent<VehicleShop>();
    out.ad = gc->AddComponent<RewardedAdsPlacement>();
    gc->AddComponent<CardsShow>();
    GameManager& man = *gc->AddComponent<GameManager>();
    out.manager = &man;
    out.settings = gc->AddComponent<Settings>();
    // Must run before SetUpEconomy, which puts its widgets on this canvas and looks up existing
    // HUD buttons by name.
    out.hud = HudBuilder::Build(scene, *gc, man, *out.settings);
    SetUpEconomy(scene, *gc, man, *out.ad, out.hud);
    auto* ghosts = gc->AddComponent<GhostRace>();
    ghosts->TheMan = &man;
    ghosts->SplitText = out.hud.ghostSplit;
    ghosts->GhostBtn = {out.hud.ghostButtons[0], out.hud.ghostButtons[1]};
    out.transition = BuildTransition(scene, *gc);
    out.accounts = gc->AddComponent<UIManager>();
    out.app = gc->AddComponent<AppControls>();
    out.envEffects = gc->AddComponent<EnvEffects>();
    // GameManager calls ManualUpdate on this pointer every frame and skips it when null, so the
    // placement relies on being set here.
    man.TheAd = out.ad;
    man.TheShop = out.shop;

    // Each effect has its own child object with one source, so the sounds can be placed or
    // switched independently.
    man.ScreenshotSound = Sound(*scene.Create("ScreenshotSound", &gc->transform()), AudioClips::ScreenshotShutter());
    man.CoinSound = Sound(*scene.Create("CoinSound", &gc->transform()), AudioClips::CoinChime());
    man.PaymentSound = Sound(*scene.Create("PaymentSound", &gc->transform()), AudioClips::Payment());
    man.RepairSound = Sound(*scene.Create("RepairSound", &gc->transform()), AudioClips::Repair());
    man.NitroSound = Sound(*scene.Create("NitroSound", &gc->transform()), AudioClips::Nitro());

    GameObject* musicObj = scene.Create("Music", &gc->transform());
    auto* music = musicObj->AddComponent<MusicManager>();
    music->TheMan = &man;
    // The only sound here made with loop set to true, so it begins by itself. The filter is put on
    // the same object, while the race sounds below get objects of their own.
    music->DefaultMusic = Sound(*musicObj, AudioClips::MusicLoop(), true);
    music->DefaultMusicFilter = musicObj->AddComponent<AudioLowPassFilter>();
    music->DefaultMusicFilter->cutoffFrequency = 1200;
    // Only sound 0 is made with true; sounds 1 to 3 share the other form of the beep.
    for (int i = 0; i < 4; ++i)
        music->RaceSound[i] = Sound(*scene.Create("RaceSound" + std::to_string(i), &gc->transform()),
                                    AudioClips::CountdownBeep(i == 0));
    out.music = music;

    // Without a camera the component goes on the GameController, so Settings still gets a valid
    // pointer, only with an empty effect list.
    GameObject* effectsHost = mainCamera ? &mainCamera->gameObject() : gc;
    auto* effects = effectsHost->AddComponent<CameraEffects>();
    if (mainCamera) {
        auto* vignette = effectsHost->AddComponent<PostEffect>(PostEffectKind::Vignette);
        auto* stylized = effectsHost->AddComponent<PostEffect>(PostEffectKind::Stylized);
        // Both effects start off and are listed as vignette first, stylized second. Code that
        // picks an effect by index depends on that order.
        vignette->SetEnabled(false);
        stylized->SetEnabled(false);
        effects->TheEffects = {vignette, stylized};
    }
    out.settings->TheEffects = effects;
    out.cameraEffects = effects;

    // A root object and not a child of the GameController, with a tag by which it can be found.
    GameObject* optimizer = scene.Create("Optimizer");
    optimizer->tag = "Optimizer";
    out.optimizer = optimizer;
    out.optimisation = optimizer->AddComponent<Optimisation>();
    out.envOptimisation = optimizer->AddComponent<EnvOptimisation>();
    out.islands = optimizer->AddComponent<IslandManager>();
    out.optimisation->IsLManager = out.islands;
    // Lets GameManager drive the scheduler: its DriveObjects calls ManualUpdate on TheOpt once per
    // frame.
    man.TheOpt = out.optimisation;
    return out;
}

// Builds a scene that stands by itself, with its own camera, canvas and LoadScene component, and
// needs nothing from SetUpGameCore. The backdrop is made of plain rectangles, and the moving parts
// are handed to LoadScene as pointers.
void BuildLoadScreen(Scene& scene) {
    Scene::ConstructionScope scope(scene);
    UiBuilder ui(scene);
    const UiTheme& theme = ui.theme();
    auto* cam = scene.Create("LoadingCamera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::FromBytes(18, 38, 66);
    Canvas* canvas = ui.CreateCanvas("LoadingCanvas");
    Transform* root = &canvas->transform();
    ui.AddRect(root, "Sky", {UiAnchor::Center, {}, {2000, 2000}}, Color::FromBytes(28, 86, 140));
    ui.AddRect(root, "Sea", {UiAnchor::Bottom, {0, 0}, {2000, 150}}, Color::FromBytes(18, 120, 170));
    ui.AddRect(root, "Island", {UiAnchor::Bottom, {0, 110}, {360, 90}}, Color::FromBytes(236, 206, 130), 45);
    Text* title = ui.AddLabel(root, "Title", {UiAnchor::Center, {0, 90}, {600, 70}}, "ISLES", theme.bigText * 2);
    title->fontStyle = FontStyle::Bold;
    title->shadow = true;

    auto* load = canvas->gameObject().AddComponent<LoadScene>();
    // A build index, not a name, so the order of the scenes in the build must keep the game at 1.
    load->scene = 1;
    load->TheCanvas = canvas;
    load->loadingText = ui.AddLabel(root, "Loading", {UiAnchor::Center, {0, 34}, {300, 30}}, "", theme.titleText);
    load->ProgressText = ui.AddLabel(root, "Progress", {UiAnchor::Center, {0, 8}, {200, 24}}, "0%", theme.bodyText);
    Image* track = ui.AddRect(root, "ProgressTrack", {UiAnchor::Center, {0, -14}, {320, 10}}, Color::FromBytes(12, 30, 54), 5);
    Image* bar = ui.AddRect(&track->transform(), "ProgressBar", {UiAnchor::Center, {}, {320, 10}}, Color::FromBytes(255, 200, 30), 5);
    // The bar is as large as its track and grows by fill amount from the left, so 0 is empty and
    // 0.5 covers 160 of the 320 units. Its size never has to change.
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = FillOrigin::Left;
    bar->fillAmount = 0;
    load->ProgressBar = bar;
    Image* band = ui.AddPanel(root, "NewsBand", {UiAnchor::Bottom, {0, 24}, {760, 36}});
    // Three markers for the news line, at x = -900, 0 and 900. The text is 740 wide and the band
    // 760, so at 0 it spans -370 to 370 and fits, while at 900 it begins at 530, past the band's
    // edge at 380.
    load->StartPos = ui.AddNode(&band->transform(), "StartPos", {UiAnchor::Center, {-900, 0}, {10, 10}});
    load->TargetPos = ui.AddNode(&band->transform(), "TargetPos", {UiAnchor::Center, {0, 0}, {10, 10}});
    load->BeginPos = ui.AddNode(&band->transform(), "BeginPos", {UiAnchor::Center, {900, 0}, {10, 10}});
    // Starts at the same place as BeginPos, outside the band. The text label is its child, so
    // moving this node carries the words along.
    load->NewsInfo = ui.AddNode(&band->transform(), "NewsInfo", {UiAnchor::Center, {900, 0}, {740, 30}});
    load->NewsInfoText = ui.AddLabel(&load->NewsInfo->transform(), "NewsText", {UiAnchor::Center, {}, {740, 30}}, "",
                                     theme.bodyText);
    load->Speed = 300;
    load->TheMessages = {
        "Collect all three cards of a vehicle to unlock it.",
        "Finish a challenge within the fastest time for three stars.",
        "Repair shops fix your vehicle for free.",
        "Boost pickups refill your nitro.",
        "Open the map to set a marker.",
    };
}

}  // namespace isles
