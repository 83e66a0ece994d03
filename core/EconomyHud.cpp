/*
 * Creates the economy's widgets once, while the scene is being set up, and stores pointers to them
 * in the components that will drive them. Build looks the components up on the host and hands each
 * group to a Builder method, which adds the widgets and then fills the component's fields. Control
 * comes back through the handler names given to the buttons as text, so a name here must match the
 * one a component answers to. Panels that open on demand are created hidden, and their component
 * gets the object to switch on later.
 */
#include "core/EconomyHud.h"

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "engine/audio/AudioClips.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "progression/CardMove.h"
#include "progression/CardsShow.h"
#include "progression/MoreMoney.h"
#include "progression/RewardedAdsPlacement.h"
#include "progression/Shop.h"
#include "progression/SponsorReel.h"
#include "progression/VehicleShop.h"

namespace isles {
namespace {

using namespace UiAnchor;

/// Where the card stage stands: far below the world, out of every other camera's view.
constexpr Vector3 kCardStage{0, -5000, 0};

// Carries what the section methods share, so each one only takes the components it wires. It holds
// references and a raw root pointer, so it must not outlive the Build call that creates it.
struct Builder {
    Scene& scene;
    GameObject& host;
    GameManager& man;
    Transform* root;
    UiBuilder ui;
    // Has to stay declared after ui: members are initialised in declaration order, and this
    // reference is taken from ui.theme().
    const UiTheme& theme;

    Builder(Scene& s, GameObject& h, GameManager& m, Transform* r) : scene(s), host(h), man(m), root(r), ui(s), theme(ui.theme()) {}

    // Sets the active state right at creation, so a panel passed false is hidden before its
    // children are added. Children can still be attached to it while it is inactive.
    Image* Panel(Transform* parent, const char* name, const UiPlace& place, bool active) {
        Image* p = ui.AddPanel(parent, name, place);
        p->gameObject().SetActive(active);
        return p;
    }
    Text* Label(Transform* parent, const char* name, const UiPlace& place, const std::string& text, int size) {
        Text* t = ui.AddLabel(parent, name, place, text, size);
        t->shadow = true;
        return t;
    }
    // A small light in a button's corner (the video-ready indicators).
    GameObject* Light(Button& b) {
        // The dot is a child of the button, so it moves and hides with it. It starts off, and the
        // caller keeps the returned object to switch it on when a video is ready.
        Image* dot = ui.AddRect(&b.transform(), "Ready", {TopRight, {-3, -3}, {10, 10}}, theme.positive, 5);
        dot->gameObject().SetActive(false);
        return &dot->gameObject();
    }
    // Returns the caption the button already owns, so a component can reword the button later
    // without a second label lying over it.
    Text* LabelOf(Button& b) { return b.gameObject().GetComponentInChildren<Text>(true); }

    void Coins(Shop& shop, MoreMoney& more, RewardedAdsPlacement& ad);
    void BuyPrompt(Shop& shop);
    void Showroom(VehicleShop& vs);
    void Cards(CardsShow& cards);
    void Reel(SponsorReel& reel);
};

// Takes three components because the panels lead into each other: the "not enough coins" panel
// opens the "more coins" panel, whose WATCH button carries the ready light of the video placement.
void Builder::Coins(Shop& shop, MoreMoney& more, RewardedAdsPlacement& ad) {
    Image* total = ui.AddPanel(root, "CoinTotal", {TopLeft, {12, -114}, {170, 30}});
    ui.AddIcon(&total->transform(), "CoinIcon", {Left, {16, 0}, {20, 20}}, Icon::Coin, theme.gold);
    shop.TotalMoneyText = ui.AddLabel(&total->transform(), "TotalMoneyText", {Left, {34, 0}, {96, 26}}, "0", theme.bodyText,
                                      TextAnchor::MiddleRight);
    // Uses the same handler name as GET COINS below, so both ways into the coin panel behave
    // alike.
    ui.AddIconButton(&total->transform(), "MoreCoins", {Right, {-6, 0}, {24, 24}}, Icon::Plus, "OpenMoreMoney");

    Image* no = Panel(root, "NoMoney", {Center, {}, {300, 160}}, false);
    Transform* n = &no->transform();
    Label(n, "Title", {Top, {0, -14}, {280, 28}}, "Not enough coins", theme.titleText);
    Label(n, "Need", {Center, {-40, 8}, {120, 24}}, "You need", theme.bodyText);
    // Empty until Shop writes the missing amount into it; the fixed words "You need" are a
    // separate label to its left.
    shop.MoreMoneyText = Label(n, "MoreMoneyText", {Center, {50, 8}, {110, 24}}, "", theme.bodyText);
    ui.AddButton(n, "GetCoins", {Bottom, {-70, 16}, {120, 36}}, "GET COINS", "OpenMoreMoney");
    ui.AddButton(n, "Close", {Bottom, {70, 16}, {120, 36}}, "OK", "CloseNoMoney");
    shop.NoMoney = &no->gameObject();

    Image* panel = Panel(root, "MoreMoneyObj", {Center, {}, {320, 160}}, false);
    Transform* m = &panel->transform();
    Label(m, "Title", {Top, {0, -14}, {300, 28}}, "More coins", theme.titleText);
    // The amount is only text here. Nothing in this method passes it to MoreMoney, so a changed
    // reward needs this sentence changed as well.
    Label(m, "Body", {Center, {0, 10}, {300, 40}}, "Watch a sponsor video for 50,000 coins", theme.bodyText);
    Button* watch = ui.AddButton(m, "Watch", {Bottom, {-70, 16}, {120, 36}}, "WATCH", "WatchAdForCoins");
    ui.AddButton(m, "Close", {Bottom, {70, 16}, {120, 36}}, "CLOSE", "CloseMoreMoney");
    more.MoreMoneyObj = &panel->gameObject();
    ad.AdReadyShow = Light(*watch);

    // The completion panel doubles its reward by video.
    if (GameObject* done = man.ChallengeCompleteHolder.get()) {
        Button* twice = ui.AddButton(&done->transform(), "DoubleReward", {BottomRight, {-8, 14}, {80, 36}}, "x2", "DoubleRewardB");
        ad.AdReadyShow2 = Light(*twice);
    }
}

// Buying takes two steps with a panel each: BUY on the price prompt calls AllowBuyVehicle, and
// only the confirm button of the second panel calls BuyVehicle. Both panels are anchored at the
// same spot above the bottom edge, so they would overlap if both were active.
void Builder::BuyPrompt(Shop& shop) {
    Image* prompt = Panel(root, "BuyPromt", {Bottom, {0, 104}, {240, 64}}, false);
    shop.PriceText = Label(&prompt->transform(), "BuyPriceText", {Left, {12, 0}, {110, 30}}, "", theme.titleText);
    ui.AddButton(&prompt->transform(), "Buy", {Right, {-12, 0}, {96, 40}}, "BUY", "AllowBuyVehicle");
    shop.BuyPromt = &prompt->gameObject();

    Image* part = Panel(root, "BuyPart", {Bottom, {0, 104}, {280, 64}}, false);
    Button* yes = ui.AddButton(&part->transform(), "Confirm", {Left, {16, 0}, {120, 40}}, "买", "BuyVehicle");
    // Shop gets the confirm button's own caption here, so writing to BuyText changes what the
    // button says.
    shop.BuyText = LabelOf(*yes);
    ui.AddButton(&part->transform(), "Cancel", {Right, {-16, 0}, {120, 40}}, "CANCEL", "CloseBuyVehicle");
    shop.BuyPart = &part->gameObject();
    // The source sits on the host and not on either panel, so it does not depend on which of them
    // is active.
    shop.TopUpSound = host.AddComponent<AudioSource>();
    shop.TopUpSound->clip = AudioClips::CoinChime();
}

// Wires two kinds of widgets: buttons that already stand on the HUD and are only looked up, and
// the showroom's own group, which is created here.
void Builder::Showroom(VehicleShop& vs) {
    // Found by object name among the widgets already under root, so renaming them on the HUD
    // breaks the link without an error: the toggle field is simply not set.
    if (Transform* open = root->Find("Shop")) vs.ShopToggle = &open->gameObject();
    if (Transform* small = root->Find("SmallMapHud"))
        if (Transform* map = small->Find("OpenMap")) vs.MapToggle = &map->gameObject();
    GameObject* ui0 = &ui.AddGroup(root, "ShopUi")->gameObject();
    Transform* s = &ui0->transform();
    ui.AddIconButton(s, "Prev", {Left, {40, 0}, {56, 56}}, Icon::ArrowLeft, "ShopPrev");
    ui.AddIconButton(s, "Next", {Right, {-40, 0}, {56, 56}}, Icon::ArrowRight, "ShopNext");
    vs.JumpBtn = &ui.AddButton(s, "Jump", {Bottom, {-80, 24}, {140, 36}}, "GO THERE", "JumpToLocation")->gameObject();
    Button* customise = ui.AddButton(s, "Customise", {Bottom, {80, 24}, {140, 36}}, "CUSTOMISE", "TogglePimp");
    vs.CustomiseBtn = &customise->gameObject();
    vs.CustToggleText = LabelOf(*customise);
    vs.CloseShow = &ui.AddIconButton(s, "CloseShow", {TopRight, {-16, -16}, {44, 44}}, Icon::Close, "ToggleShop")->gameObject();
    // The group goes inactive before the customise bar is added below. That works because the bar
    // only needs the transform as its parent, and it is then hidden along with the group.
    ui0->SetActive(false);
    vs.ShopUi = ui0;

    // A child of the showroom group, so closing the showroom hides the bar whatever its own state.
    // The bar itself starts off and has its own switch in PimpHud.
    Image* pimp = Panel(s, "PimpHud", {Bottom, {0, 70}, {420, 96}}, false);
    Transform* p = &pimp->transform();
    for (int i = 0; i < 4; ++i) {
        // The four buttons share one handler name, and the index passed as text tells them apart.
        // They stand 48 apart and are 40 wide, so x is 30, 78, 126 and 174 with a gap of 8 between
        // neighbours.
        Button* b = ui.AddIconButton(p, "Part", {TopLeft, {30.f + 48 * i, -26}, {40, 40}}, Icon::Gear, "RefreshMainPimpBtns",
                                     std::to_string(i));
        // Appended in index order, so the position in MainPimpBtns equals the number the button
        // sends. Building twice on the same component would append a second set and break that
        // match.
        vs.MainPimpBtns.emplace_back(b);
    }
    vs.PimpPartNoText = Label(p, "PimpPartNoText", {TopRight, {-150, -26}, {60, 26}}, "", theme.bodyText);
    vs.PimpPriceText = Label(p, "PimpPriceText", {TopRight, {-60, -26}, {110, 26}}, "", theme.bodyText);
    vs.BuyBtn = ui.AddButton(p, "PimpBuy", {Bottom, {-70, 10}, {120, 34}}, "BUY", "Buy");
    vs.SelectBtn = ui.AddButton(p, "PimpSelect", {Bottom, {70, 10}, {120, 34}}, "SELECT", "Select");
    vs.PimpHud = &pimp->gameObject();
}

// Works in two halves joined by one texture: a small 3D stage whose camera draws the cards into
// it, and a HUD panel that shows it as a picture. CardsShow gets both roots, because the stage and
// the panel are switched separately.
void Builder::Cards(CardsShow& cards) {
    // The stage: three cards before their own camera, which draws into the panel's picture.
    GameObject* stage = scene.Create("CardRenderHolder");
    stage->transform().SetPosition(kCardStage);
    // The proportions follow the picture on the panel: 600 by 280 is about 2.14 to 1, and the 400
    // by 186 view is about 2.15 to 1. Change one without the other and the cards look stretched.
    auto texture = std::make_shared<RenderTexture>(600, 280);
    GameObject* camObj = scene.Create("CardCamera", &stage->transform());
    camObj->transform().SetLocalPosition({0, 0, -6});
    auto* cam = camObj->AddComponent<Camera>();
    // The camera is given the shared pointer, while the picture further down only gets the
    // texture's id. The texture therefore has to be kept by the camera once this method returns.
    cam->targetTexture = texture;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::FromBytes(24, 30, 52);
    cam->fieldOfView = 30;
    // The cards stand 6 units in front of the camera, well inside this range, while the world is
    // thousands of units away and stays out of the picture.
    cam->farClipPlane = 20;
    cam->renderShadows = false;
    auto box = MeshFactory::Box({1.2f, 1.7f, 0.04f});
    // One back material and one box mesh serve all three cards, so changing this material changes
    // every back at once.
    auto back = std::make_shared<Material>(Color::FromBytes(120, 40, 190));
    back->pattern = TexturePattern::Checker;
    back->patternColor = Color::FromBytes(255, 206, 64);
    for (int i = 0; i < 3; ++i) {
        GameObject* card = scene.Create("BlockCard" + std::to_string(i), &stage->transform());
        // Places the cards at x = -1.6, 0 and 1.6. With a width of 1.2 each, that leaves 0.4
        // between neighbours.
        card->transform().SetLocalPosition({-1.6f + 1.6f * i, 0, 0});
        GameObject* face = scene.Create("Face", &card->transform());
        // The face lies on the side towards the camera, which is at z = -6, and the back lies 0.05
        // behind it. The small offset keeps the two boxes from filling the same space, so turning
        // the card shows one or the other.
        face->transform().SetLocalPosition({0, 0, -0.025f});
        // Each face gets a material of its own, unlike the backs, so a card can show its own
        // picture without changing the other two.
        auto* faceLook = face->AddComponent<MeshRenderer>(box, std::make_shared<Material>(Color::white()));
        GameObject* backSide = scene.Create("Back", &card->transform());
        backSide->transform().SetLocalPosition({0, 0, 0.025f});
        backSide->AddComponent<MeshRenderer>(box, back);
        GameObject* fx = scene.Create("Effects", &card->transform());
        fx->AddComponent<ParticleSystem>()->ApplyPreset(ParticlePreset::Sparks);
        fx->SetActive(false);
        auto* move = card->AddComponent<CardMove>();
        move->Effects = fx;
        move->RotSpeed = 150;
        // BlockCards and TheCardsMat are filled with the same index, so entry i of both belongs to
        // the same card.
        cards.BlockCards[i] = card;
        cards.TheCardsMat[i] = faceLook;
    }
    // Switched off last, as one object: the camera and the cards are children of the stage, so
    // nothing is drawn into the texture while no card is being shown.
    stage->SetActive(false);
    cards.CardRenderHolder = stage;

    Image* holder = Panel(root, "CardsHolder", {Center, {}, {440, 270}}, false);
    Transform* h = &holder->transform();
    Label(h, "Title", {Top, {0, -12}, {420, 28}}, "Card found!", theme.titleText);
    Image* view = ui.AddRect(h, "CardView", {Center, {0, 4}, {400, 186}}, Color::white(), 8);
    view->sprite = Sprite::FromTextureId(texture->overlayTextureId());
    ui.AddButton(h, "Close", {Bottom, {0, 10}, {120, 34}}, "OK", "CloseHolder");
    cards.Holder = &holder->gameObject();

    // The shade is a sibling of the panel and not its parent, so CardsShow gets two objects and
    // hiding one does not hide the other.
    Image* shade = ui.AddRect(root, "UnlockVehicleShow", {Center, {}, {2000, 2000}}, Color{0, 0, 0, 0.55f});
    shade->gameObject().SetActive(false);
    cards.UnlockVehicleShow = &shade->gameObject();
    Image* unlock = Panel(root, "UnlockVehicleShowUI", {Center, {}, {320, 220}}, false);
    Transform* u = &unlock->transform();
    Label(u, "Title", {Top, {0, -12}, {300, 30}}, "Vehicle unlocked!", theme.titleText);
    cards.UnlockCarSpriteShow = ui.AddIcon(u, "UnlockCarSprite", {Center, {0, 6}, {96, 96}}, Icon::Star, theme.gold);
    ui.AddButton(u, "Close", {Bottom, {0, 12}, {140, 36}}, "OK", "CloseUnlock");
    cards.UnlockVehicleShowUI = &unlock->gameObject();
}

// The reel gets a canvas of its own under the host, where the other sections add their panels to
// root. Only the group inside is switched off; the canvas object stays active.
void Builder::Reel(SponsorReel& reel) {
    Canvas* canvas = ui.CreateCanvas("SponsorReel", 40, &host.transform());
    Transform* c = &canvas->transform();
    GameObject* panel = &ui.AddGroup(c, "ReelPanel")->gameObject();
    Transform* p = &panel->transform();
    ui.AddRect(p, "Backdrop", {Center, {}, {2000, 2000}}, Color::FromBytes(10, 14, 30));
    ui.AddRect(p, "Band", {Center, {0, -20}, {2000, 150}}, Color::FromBytes(255, 158, 38, 60));
    Label(p, "Sponsor", {Top, {0, -30}, {600, 30}}, "ISLES MOTORS - presented by the showroom", theme.titleText);
    reel.SlideTitle = Label(p, "SlideTitle", {Center, {0, 20}, {600, 60}}, "", theme.bigText * 2);
    reel.SlideBody = Label(p, "SlideBody", {Center, {0, -50}, {600, 30}}, "", theme.titleText);
    reel.CountdownText = Label(p, "Countdown", {TopLeft, {40, -30}, {60, 40}}, "", theme.bigText);
    ui.AddIconButton(p, "CloseReel", {TopRight, {-20, -20}, {44, 44}}, Icon::Close, "CloseReel");
    panel->SetActive(false);
    reel.ReelPanel = panel;
    // Each pair is a title and a body, matching the SlideTitle and SlideBody labels above. The
    // assignment replaces the whole list.
    reel.Slides = {{"Drive it your way", "Every vehicle of the islands in one showroom"},
                   {"Paint, spoilers, wheels", "Customise what you own"}};
}

}  // namespace

// The components must be on the host before this call, since it only looks them up. A section
// whose component is missing is skipped, and the coin section needs Shop, MoreMoney and
// RewardedAdsPlacement together because it links their widgets.
void EconomyHud::Build(Scene& scene, GameObject& host, GameManager& manager, Transform& hudRoot) {
    Builder b(scene, host, manager, &hudRoot);
    auto* shop = host.GetComponent<Shop>();
    auto* more = host.GetComponent<MoreMoney>();
    auto* ad = host.GetComponent<RewardedAdsPlacement>();
    auto* vs = host.GetComponent<VehicleShop>();
    auto* cards = host.GetComponent<CardsShow>();
    auto* reel = host.GetComponent<SponsorReel>();
    if (shop && more && ad) b.Coins(*shop, *more, *ad);
    if (shop) b.BuyPrompt(*shop);
    if (vs) b.Showroom(*vs);
    if (cards) b.Cards(*cards);
    if (reel) b.Reel(*reel);
}

}  // namespace isles
