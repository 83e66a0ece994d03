/*
 * Builds the objects a creative map run works with and stores them in the CreativeManager's
 * fields, so the manager finds them ready instead of creating them. The course, the card set, the
 * free-play holder and the rating panel are each built and then switched off, so a fresh scene
 * shows none of them. SetUpCreativeRun calls the helpers in turn, links the free-play runner to
 * the scene's optimiser objects if they exist, and last binds the handler names that UI buttons
 * call.
 */
#include "creative/CreativeRunSetup.h"

#include "core/EnvOptimisation.h"
#include "core/Optimisation.h"
#include "creative/CreativeManager.h"
#include "creative/FreePlayCreative.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/UiBuilder.h"
#include "progression/CardManager.h"
#include "progression/Challenge.h"

namespace isles {
namespace {

// Uses the template when there is one and an empty object otherwise. The name is set afterwards in
// both cases, since an instantiated look need not carry the name asked for.
GameObject* Make(Scene& s, const Template& look, const char* name, Transform* parent) {
    GameObject* go = look ? s.Instantiate(look, {}, Quaternion::identity(), parent) : s.Create(name, parent);
    go->name = name;
    return go;
}

void Course(Scene& s, CreativeManager& man, const CreativeRunLooks& looks) {
    GameObject* root = s.Create("CreativeChallenge");
    auto* c = root->AddComponent<Challenge>();
    c->IsCreativeChallenge = true;
    c->CreaMan = &man;
    GameObject* entry = Make(s, looks.entryMarker, "EnterChallengeHolder", &root->transform());
    c->EnterChallengeHolder = entry;
    // The entry point rides with the marker, which the course puts above the player's vehicle.
    c->EnterChallengeObj = &s.Create("EnterChallengeObj", &entry->transform())->transform();
    // Start line, markers and fireworks go in a holder of their own with its own active flag. The
    // entry marker stays outside it, directly under the root, so it can show while the course is
    // still hidden.
    GameObject* holder = s.Create("ChallengeHolder", &root->transform());
    c->ChallengeHolder = holder;
    Transform* ht = &holder->transform();
    c->StartPos = &s.Create("StartPos", ht)->transform();
    c->FirstPos = &Make(s, looks.checkpointMarker, "FirstPos", ht)->transform();
    c->SecondPos = &Make(s, looks.checkpointMarker, "SecondPos", ht)->transform();
    c->LastPos = &Make(s, looks.finishMarker, "LastPos", ht)->transform();
    GameObject* fireworks = s.Create("Fireworks", ht);
    fireworks->AddComponent<ParticleSystem>()->ApplyPreset(ParticlePreset::Fireworks);
    fireworks->SetActive(false);
    c->Fireworks = fireworks;
    // Captures nothing, so the manager's course can call it for a new effect long after this
    // function has returned.
    c->CheckpointEffectPref = [](Scene& sc) {
        GameObject* fx = sc.Create("CheckpointEffect");
        fx->AddComponent<ParticleSystem>()->ApplyPreset(ParticlePreset::Sparks);
        return fx;
    };
    holder->SetActive(false);
    man.CourseObjectsHolder = &s.Create("CourseObjects", &root->transform())->transform();
    root->SetActive(false);
    man.CreativeChallenge = c;
}

void Cards(Scene& s, CreativeManager& man, const CreativeRunLooks& looks) {
    GameObject* set = s.Create("AdventureCards");
    auto* cards = set->AddComponent<CardManager>();
    cards->IsAdventureCards = true;
    cards->CreativeMan = &man;
    // The Card component is added on top of whatever look was given, so a plain object works as a
    // card too.
    for (int k = 0; k < 3; ++k) cards->TheCards[k] = Make(s, looks.card, "AdventureCard", &set->transform())->AddComponent<Card>();
    set->SetActive(false);
    man.AdventureCards = cards;
}

void RatePanel(Scene& s, CreativeManager& man, Transform* hud) {
    UiBuilder ui(s);
    Image* panel = ui.AddPanel(hud, "RuntimeRate", {UiAnchor::Right, {-120, 0}, {200, 150}});
    Transform* p = &panel->transform();
    ui.AddLabel(p, "Title", {UiAnchor::Top, {0, -16}, {180, 26}}, "Rate this map", ui.theme().bodyText);
    man.RuntimeRateBtnToggle = &ui.AddButton(p, "RateToggle", {UiAnchor::Bottom, {0, 16}, {140, 36}}, "RATE", "OpenRate")->gameObject();
    // Takes the same bottom spot as the RATE toggle, so it starts hidden. In its 180 width the two
    // 80-wide buttons span 6 to 86 and 94 to 174.
    RectTransform* buttons = ui.AddNode(p, "RuntimeRateBtns", {UiAnchor::Bottom, {0, 16}, {180, 36}});
    // Side by side: a place's position is the edge on its anchor's side.
    ui.AddButton(&buttons->transform(), "Like", {UiAnchor::Left, {6, 0}, {80, 36}}, "LIKE", "RateMap", "1");
    ui.AddButton(&buttons->transform(), "Dislike", {UiAnchor::Right, {-6, 0}, {80, 36}}, "DISLIKE", "RateMap", "-1");
    buttons->gameObject().SetActive(false);
    man.RuntimeRateBtns = &buttons->gameObject();
    panel->gameObject().SetActive(false);
    man.RuntimeRate = &panel->gameObject();
}

}  // namespace

void SetUpCreativeRun(Scene& scene, CreativeManager& man, const CreativeRunLooks& looks, Transform* hudParent) {
    Course(scene, man, looks);
    Cards(scene, man, looks);
    GameObject* freePlay = scene.Create("FreePlayHolder");
    auto* runner = freePlay->AddComponent<FreePlayCreative>();
    runner->TheMan = &man;
    freePlay->SetActive(false);
    man.FreePlayHolder = freePlay;
    // Without a HUD the manager's RuntimeRate fields are left as they were.
    if (hudParent) RatePanel(scene, man, hudParent);
    if (GameObject* opt = scene.FindWithTag("Optimizer")) {
        man.TheOpt = opt->GetComponent<Optimisation>();
        if (auto* env = opt->GetComponent<EnvOptimisation>()) env->TheFree = runner;
    }
    HandlerRegistry& h = scene.handlers();
    // The handlers hold the manager by reference and are registered under its address, so it has
    // to outlive their use.
    h.Bind(&man, "RunLocalMap", [&man](const HandlerArg&) { man.RunLocalMap(); });
    h.Bind(&man, "RunDownloadedMap", [&man](const HandlerArg& a) { man.RunDownloadedMap(a.Int() != 0); });
    h.Bind(&man, "UnLoadExtraMap", [&man](const HandlerArg&) { man.UnLoadExtraMap(); });
    h.Bind(&man, "OpenRate", [&man](const HandlerArg&) { man.OpenRate(); });
}

}  // namespace isles
