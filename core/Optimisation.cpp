/*
 * Spreads slow housekeeping over timed passes instead of doing it each frame. A pass first fixes
 * one reference position, then walks the object lists, comparing distances to that position and
 * calling the manual updates of icons, shops, price tags and safe positions. Trailers and vehicles
 * go through cached component slots that Refresh rebuilds when their lists change. Objects that
 * must stay on at a distance are switched back on after the distance rule has run.
 */
#include "core/Optimisation.h"

#include "core/DistanceOptimisation.h"
#include "common/PrefsKeys.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Fields.h"

namespace isles {

Optimisation* Optimisation::Find() {
    // Without a running engine there is no scene to search, so callers must be ready for null.
    if (!Engine::HasCurrent()) return nullptr;
    GameObject* go = Engine::Current().scene().FindWithTag("Optimizer");
    return go ? go->GetComponent<Optimisation>() : nullptr;
}

bool Optimisation::CardOverride(int cards, int maxCards, int bought) {
    // With maxCards 5, five cards and bought 0 give true, and five cards once bought give false;
    // three cards give true in either case.
    return (cards >= maxCards && bought == 0) || cards == 3;
}

void Optimisation::Awake() {
    Scene& scene = gameObject().scene();
    TheP = scene.FindWithTag("Player");
    if (GameObject* gc = scene.FindWithTag("GameController")) TheShop = gc->GetComponent<VehicleShop>();
}

void Optimisation::ManualUpdate() {
    const float now = Time::time();
    if (!(timestamp < now)) return;
    // The next pass is timed from now, not from the missed deadline: a pass that runs at 12.3 with
    // RefreshRate 1 sets 13.3, so a long frame causes no burst of catch-up passes.
    timestamp = now + RefreshRate;
    // Brains must come first, because the distance checks below measure from the reference_ it
    // sets.
    Brains();
    AutoShopOpt();
    TrailerOpt();
    ChallengeOpt();
    CoinOpt();
    IconOpt();
    BoostOpt();
    if (IsLManager) IsLManager->Walk();
    // The shop list is rebuilt after AutoShopOpt has walked it, so a newly added shop gets its
    // first update on the next pass.
    AddAutos();
    VehicleOpt();
}

void Optimisation::Brains() {
    GameObject* ref = nullptr;
    // While the shop is open, distances are measured from the vehicle on show. A bad index or a
    // missing vehicle falls back to the object tagged "Player".
    if (TheShop && TheShop->IsShop) {
        const auto& shown = TheShop->TheVehicles;
        const int i = TheShop->WhichVehicle;
        if (i >= 0 && i < static_cast<int>(shown.size())) ref = shown[i].get();
    }
    if (!ref) ref = gameObject().scene().FindWithTag("Player");
    TheP = ref;
    // If no reference object is found, the position from the last pass stays in use.
    if (ref) reference_ = ref->transform().position();
}

float Optimisation::DistanceTo(const GameObject& go) {
    Dist = Vector3::Distance(reference_, go.transform().position());
    return Dist;
}

void Optimisation::Refresh(std::vector<VehicleSlot>& slots, const std::vector<Ref<GameObject>>& objects) {
    // Slots are compared with the list by size and position, so the component lookups are repeated
    // only after a change. A component added to an object already listed is not noticed until the
    // list itself changes.
    bool same = slots.size() == objects.size();
    for (size_t i = 0; same && i < objects.size(); ++i) same = slots[i].object == objects[i];
    if (same) return;
    slots.clear();
    for (const auto& ref : objects) {
        VehicleSlot s;
        s.object = ref;
        if (GameObject* go = ref.get()) {
            s.manager = go->GetComponent<VehicleManagerOld>();
            s.safe = go->GetComponent<SafePositions>();
            s.price = go->GetComponentInChildren<VehiclePrice>(true);
            s.trailer = go->GetComponent<Trailer>();
        }
        // A dead reference still gets a slot, which keeps slots and list the same length; the
        // passes skip it.
        slots.push_back(s);
    }
}

void Optimisation::AutoShopOpt() {
    for (const auto& ref : GeneralAutos) {
        GameObject* go = ref.get();
        if (!go) continue;
        AutoShop* shop = go->GetComponentInChildren<AutoShop>(true);
        if (MapIcon* icon = shop ? shop->TheIcon.get() : nullptr) icon->ManuallyUpdate();
        // Shops are kept on at any distance; only their updates are slowed to the pass rate.
        go->SetActive(true);
        if (shop) shop->UpdateManually();
    }
}

void Optimisation::TrailerOpt() {
    Refresh(trailers_, TheTrailers);
    for (const VehicleSlot& s : trailers_) {
        GameObject* go = s.object.get();
        if (!go) continue;
        Trailer* t = s.trailer.get();
        if (MapIcon* icon = t ? t->TheIcon.get() : nullptr) icon->ManuallyUpdate();
        if (s.safe) s.safe->ManualUpdate();
        go->SetActive(DistanceTo(*go) < MinDist);
        // A trailer that has a TargetVehicle and is its ship manager's ActiveCargo overrides the
        // distance rule just applied: at 450 with MinDist 300 it is switched off, then on again.
        if (t && t->TargetVehicle && t->ShipManager && t->ShipManager->ActiveCargo.get() == go) {
            OverrideDisable = true;
            go->SetActive(true);
        } else {
            OverrideDisable = false;
        }
    }
}

void Optimisation::ChallengeOpt() {
    for (const auto& ref : TheChallenges) {
        Challenge* c = ref.get();
        if (!c) continue;
        // Distance is taken from the entry marker when there is one, since the challenge object
        // itself may stand elsewhere.
        const GameObject& marker = c->EnterChallengeHolder ? *c->EnterChallengeHolder : c->gameObject();
        const float d = DistanceTo(marker);
        if (MapIcon* icon = c->TheIcon.get()) icon->ManuallyUpdate();
        // A running challenge stays on however far the player goes from its entry.
        c->gameObject().SetActive(d < kChallengeDist || c->IsActiveChallenge);
    }
}

void Optimisation::CoinOpt() {
    // A destroyed entry is removed and the rest of the walk waits for the next pass.
    for (size_t i = 0; i < TheCoins.size(); ++i) {
        GameObject* go = TheCoins[i].get();
        if (!go) {
            // Erasing shifts the later entries down, so the walk stops here. With entries 2 and 5
            // dead, this pass updates 0 and 1 and removes 2; the next one reaches the other, now
            // at index 4.
            TheCoins.erase(TheCoins.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        if (auto* d = go->GetComponent<DistanceOptimisation>()) d->ManualUpdate();
    }
    // A map unload destroys the creative coins; a dead first entry empties the list.
    if (!CreativeCoins.empty() && !CreativeCoins.front()) CreativeCoins.clear();
    for (size_t i = 0; i < CreativeCoins.size(); ++i) {
        GameObject* go = CreativeCoins[i].get();
        if (!go) {
            CreativeCoins.erase(CreativeCoins.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        if (auto* d = go->GetComponentInChildren<DistanceOptimisation>(true)) d->ManualUpdate();
    }
}

void Optimisation::IconOpt() {
    for (const auto& ref : TheIcons)
        if (MapIcon* icon = ref.get()) icon->ManuallyUpdate();
}

void Optimisation::BoostOpt() {
    for (const auto& ref : TheBoost)
        if (GameObject* go = ref.get()) go->SetActive(DistanceTo(*go) < kBoostDist);
}

// Destroyed dynamic shops are pruned first, so the counts compared are of live shops only.
void Optimisation::AddAutos() {
    std::erase_if(DynamicAutos, [](const Ref<GameObject>& r) { return !r; });
    size_t liveAutos = 0, liveGeneral = 0;
    for (const auto& r : Autos) liveAutos += r ? 1 : 0;
    for (const auto& r : GeneralAutos) liveGeneral += r ? 1 : 0;
    // Two things force a rebuild: a live total that differs, such as 3 fixed plus 1 dynamic
    // against 3 listed, or a dead entry still in GeneralAutos. The second test catches a destroyed
    // shop that lowers both live counts alike.
    if (DynamicAutos.size() + liveAutos == liveGeneral && liveGeneral == GeneralAutos.size()) return;
    GeneralAutos.clear();
    for (const auto& r : Autos)
        if (r) GeneralAutos.push_back(r);
    for (const auto& r : DynamicAutos) {
        AutoShop* shop = r->GetComponentInChildren<AutoShop>(true);
        // The object holding the AutoShop is listed rather than the root. An entry without one is
        // listed as it is, so the counts still match and the list is not rebuilt on each pass.
        GeneralAutos.push_back(shop ? Ref<GameObject>(&shop->gameObject()) : r);
    }
    Debug::Log("ShouldAdd");
}

void Optimisation::VehicleOpt() {
    Refresh(vehicles_, Vehicles);
    for (const VehicleSlot& s : vehicles_) {
        GameObject* go = s.object.get();
        if (!go) continue;
        if (MapIcon* icon = s.manager ? s.manager->TheIcon.get() : nullptr) icon->ManuallyUpdate();
        if (s.safe) s.safe->ManualUpdate();
        if (s.price) s.price->ManualUpdate();
        const float d = DistanceTo(*go);
        // SetActive is called only on a change, and a vehicle at exactly MinDist keeps its current
        // state.
        if (d < MinDist && !go->activeSelf())
            go->SetActive(true);
        else if (d > MinDist && go->activeSelf())
            go->SetActive(false);
        // This has to follow the distance rule, because it can switch a distant vehicle back on.
        TheOverRide(s);
    }
}

// Only a vehicle with a price tag recomputes and obeys the shared flag: one without a tag
// follows the distance rule alone, so the flag of the previous vehicle (or the last trailer)
// cannot keep it switched on.
void Optimisation::TheOverRide(const VehicleSlot& s) {
    VehiclePrice* price = s.price.get();
    if (!price) return;
    cardsCollected = Prefs::GetInt(PrefsKeys::VehicleCards(price->WhichVehicle));
    const int bought = Prefs::GetInt(PrefsKeys::VehicleBought(price->WhichVehicle));
    OverrideDisable = CardOverride(cardsCollected, price->MaxCards, bought);
    if (OverrideDisable) s.object->SetActive(true);
}

void Optimisation::DeclareFields(FieldRegistry& f) {
    f.Field("RefreshRate", RefreshRate);
    f.Field("MinDist", MinDist);
    f.Field("timestamp", timestamp);
    f.Field("OverrideDisable", OverrideDisable);
    f.ReadOnly("Vehicles", [this] { return FieldValue(static_cast<int>(Vehicles.size())); });
    f.ReadOnly("TheCoins", [this] { return FieldValue(static_cast<int>(TheCoins.size())); });
}

}  // namespace isles
