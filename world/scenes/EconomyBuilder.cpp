/*
 * Connects the placed vehicles to the game's economy: price tags, customisation parts, card sets,
 * the showroom camera and the sponsor slides. Build tags the vehicles first, because the later
 * steps read ownership and prices back from those tags. It also keeps a map from vehicle number to
 * object, which the customisation and card steps use to find their vehicles. Check walks a built
 * scene separately and reports broken numbering or mismatched lists as text, changing nothing.
 */
#include "world/scenes/EconomyBuilder.h"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/Optimisation.h"
#include "engine/core/Format.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiBuilder.h"
#include "progression/CardManager.h"
#include "progression/CardsShow.h"
#include "progression/PimpManager.h"
#include "progression/ShopCamera.h"
#include "progression/SponsorReel.h"
#include "progression/VehiclePriceExternal.h"
#include "progression/VehicleShop.h"
#include "progression/WorldLabel.h"
#include "vehicles/AutoShop.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/VehiclePrice.h"
#include "world/gen/VehicleCatalog.h"
#include "world/templates/Layers.h"
#include "world/templates/LowPoly.h"

namespace isles {
namespace {

// Matches on the display name, so a renamed object finds no spec and Build passes it over. The
// pointer leads into the catalogue's static table and stays valid.
const VehicleSpec* SpecNamed(const std::string& name) {
    for (const VehicleSpec& s : VehicleCatalog::All())
        if (s.name == name && !s.demoOnly) return &s;
    return nullptr;
}

// A missing group gives an empty list, so callers simply loop over nothing. The list is a copy, so
// later changes to the group do not disturb a loop over it.
std::vector<GameObject*> ChildrenOf(Scene& scene, const char* group) {
    std::vector<GameObject*> out;
    if (GameObject* g = scene.Find(group, true))
        for (Transform* c : g->transform().children()) out.push_back(&c->gameObject());
    return out;
}

// Derives the height from the map icon anchor by taking off 30: an anchor at y = 31.5 gives 1.5. A
// vehicle without the anchor counts as 2 high.
float TopOf(const GameObject& vehicle) {
    const Transform* icon = vehicle.transform().Find("MapIconAnchor");
    return icon ? icon->localPosition().y - 30 : 2;
}

// Turns the single Ownership value into three flags; a Bought vehicle leaves all of them false.
// The board hangs on the vehicle, while the text is created under the shared label group and
// follows the board through WorldLabel.
void PriceTag(Scene& scene, GameObject& vehicle, const VehicleSpec& spec, Transform* labels) {
    GameObject* tag = LowPoly::Marker(vehicle, vehicle.name + " PriceTag", {0, TopOf(vehicle) + 1.4f, 0});
    auto* price = tag->AddComponent<VehiclePrice>();
    price->WhichVehicle = spec.number;
    price->ThePrice = spec.price;
    price->DefaultVehicle = spec.ownership == Ownership::Default;
    price->IsRateVehicle = spec.ownership == Ownership::Rate;
    price->IsCollectibleVehicle = spec.ownership == Ownership::Cards;
    if (price->IsCollectibleVehicle) price->MaxCards = 3;
    // Default and Bought vehicles share the last colour; only card and rate vehicles stand out.
    Color board = price->IsCollectibleVehicle ? Color::FromBytes(140, 60, 200) : price->IsRateVehicle ? Color::FromBytes(60, 160, 90)
                                                                                                     : Color::FromBytes(230, 150, 30);
    GameObject* details = LowPoly::Part(*tag, "Details", Shape::Box, {}, {2.2f, 0.7f, 0.08f}, LowPoly::Glow(board));
    details->SetActive(false);
    price->Details = details;
    UiBuilder ui(scene);
    Text* label = ui.AddLabel(labels, spec.name + " Price", {UiAnchor::BottomLeft, {}, {140, 24}}, "", ui.theme().titleText);
    label->shadow = true;
    label->gameObject().AddComponent<WorldLabel>()->Target = &details->transform();
    price->PriceText = label;
}

// Colour, spoiler and wheel choices; choice 0 is the car as built and costs nothing.
void Customisable(GameObject& car) {
    Transform* body = car.transform().Find("Body");
    // Leaves before adding the PimpManager, so a car without a body gets no parts at all.
    if (!body) return;
    auto* pm = car.AddComponent<PimpManager>();
    // These markers sit at the car's origin, so only their rotation tells one look from another.
    auto look = [&](const char* name, Vector3 euler) { return &LowPoly::Marker(car, name, {}, euler)->transform(); };

    auto* paint = LowPoly::Marker(car, car.name + " Paint", {})->AddComponent<PimpPart>();
    paint->IdentityPimp = 1;
    paint->IsColorPimp = true;
    paint->TargetColorPartPimp = &body->gameObject();
    paint->WhichMatId = 0;
    const MeshRenderer* chassis = body->gameObject().GetComponentInChildren<MeshRenderer>(true);
    // The first entry is the car's own material, so picking choice 0 brings the original paint
    // back. The four colours pair by index with the four prices below.
    paint->ColorPimps = {chassis ? chassis->sharedMaterial : LowPoly::Paint(Color::white()), LowPoly::Paint(Color::FromBytes(200, 30, 40)),
                         LowPoly::Paint(Color::FromBytes(30, 30, 36)), LowPoly::Paint(Color::FromBytes(40, 200, 210))};
    paint->Prices = {0, 1500, 2500, 4000};
    paint->LookPos = look("PaintLook", {12, 140, 0});
    paint->RepImg = Sprite::FromIcon(Icon::Circle);

    auto* spoiler = LowPoly::Marker(car, car.name + " Spoiler", {})->AddComponent<PimpPart>();
    spoiler->IdentityPimp = 2;
    const float top = TopOf(car);
    // An empty marker stands for "no spoiler". It keeps PimpObj at three entries, in step with the
    // three prices, and makes choice 0 a real object like the others.
    spoiler->PimpObj.emplace_back(LowPoly::Marker(body->gameObject(), "NoSpoiler", {}));
    GameObject* lip = LowPoly::Part(body->gameObject(), "SpoilerLip", Shape::Box, {0, top * 0.62f, -1.9f}, {1.5f, 0.08f, 0.3f}, Color::FromBytes(20, 20, 24));
    GameObject* wing = LowPoly::Marker(body->gameObject(), "SpoilerWing", {0, top * 0.62f, -1.9f});
    LowPoly::Part(*wing, "Blade", Shape::Box, {0, 0.35f, 0}, {1.8f, 0.06f, 0.42f}, Color::FromBytes(20, 20, 24));
    LowPoly::Part(*wing, "StandL", Shape::Box, {-0.6f, 0.17f, 0}, {0.06f, 0.34f, 0.2f}, Color::FromBytes(20, 20, 24));
    LowPoly::Part(*wing, "StandR", Shape::Box, {0.6f, 0.17f, 0}, {0.06f, 0.34f, 0.2f}, Color::FromBytes(20, 20, 24));
    spoiler->PimpObj.emplace_back(lip);
    spoiler->PimpObj.emplace_back(wing);
    // The lip and wing start hidden, so the car begins in the state of choice 0.
    lip->SetActive(false);
    wing->SetActive(false);
    spoiler->Prices = {0, 2000, 3500};
    spoiler->LookPos = look("SpoilerLook", {18, 200, 0});
    spoiler->RepImg = Sprite::FromIcon(Icon::ArrowUp);

    auto* wheels = LowPoly::Marker(car, car.name + " Wheels", {})->AddComponent<PimpPart>();
    wheels->IdentityPimp = 3;
    wheels->IsWheelPimp = true;
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        Transform* w = car.transform().Find(name);
        Transform* rim = w ? w->Find("Rim") : nullptr;
        // A wheel or rim that is missing is skipped, so the part can end up with fewer than four
        // wheels.
        if (!rim) continue;
        auto* variants = w->gameObject().AddComponent<WheelPimp>();
        variants->TheWheels.emplace_back(&rim->gameObject());
        // The variants are siblings of the rim under the wheel, so they copy its local position
        // and scale to sit exactly where it does.
        const Vector3 at = rim->localPosition(), size = rim->localScale();
        for (Color c : {Color::FromBytes(230, 180, 40), Color::FromBytes(30, 30, 30)}) {
            GameObject* v = LowPoly::Part(w->gameObject(), "RimVariant", Shape::Cylinder, at, size, c, {0, 0, 90});
            v->SetActive(false);
            // Each wheel ends with three entries, its own rim and two variants, to match the three
            // prices. Check reports wheels whose count differs.
            variants->TheWheels.emplace_back(v);
        }
        wheels->TheWheels.emplace_back(variants);
    }
    wheels->Prices = {0, 1800, 3000};
    wheels->LookPos = look("WheelLook", {8, 90, 0});
    wheels->RepImg = Sprite::FromIcon(Icon::Ring);
    pm->ThePimps = {paint, spoiler, wheels};
}

void CardSets(Scene& scene, const WorldLayout& world, const std::map<int, GameObject*>& byNumber) {
    std::vector<GameObject*> sets = ChildrenOf(scene, "CardSets");
    Transform* watch = &scene.Create("CardVehicleWatch")->transform();
    // Scene groups and planned sets are paired by index, and the loop stops at the shorter list.
    for (size_t i = 0; i < sets.size() && i < world.cardSets.size(); ++i) {
        const VehicleSpec& spec = VehicleCatalog::Get(world.cardSets[i].vehicle);
        auto found = byNumber.find(spec.number);
        // If no vehicle with this number was placed, the set is still filled in, with a null
        // vehicle and no unlock object.
        GameObject* vehicle = found == byNumber.end() ? nullptr : found->second;
        auto* set = sets[i]->AddComponent<CardManager>();
        set->WhichVehicle = spec.number;
        set->HuntVehicleCards = vehicle;
        auto face = LowPoly::Patterned(Color::white(), Color::FromBytes(140, 60, 200), TexturePattern::Stripes, {1, 3});
        set->CarImg = face;
        set->UnlockCarImg = Sprite::FromIcon(Icon::Star);
        std::vector<Transform*> cards = sets[i]->transform().children();
        // Uses at most three children, which is also the MaxCards that PriceTag sets on card
        // vehicles.
        for (size_t k = 0; k < cards.size() && k < 3; ++k) set->TheCards[k] = cards[k]->gameObject().AddComponent<Card>();
        // Finds the tag that PriceTag added, so the tags must exist by now. The unlock object is
        // created under CardVehicleWatch instead of the vehicle, which keeps it apart from the
        // vehicle's own active state.
        if (VehiclePrice* price = vehicle ? vehicle->GetComponentInChildren<VehiclePrice>(true) : nullptr) {
            auto* external = scene.Create(spec.name + " Unlock", watch)->AddComponent<VehiclePriceExternal>();
            external->TheParent = price;
        }
    }
}

void OrbitCamera(Scene& scene, VehicleShop& shop) {
    GameObject* pivot = scene.Create("ShopCameraPivot");
    auto* orbit = pivot->AddComponent<ShopCamera>();
    orbit->TheShop = &shop;
    orbit->MinX = -5;
    orbit->MaxX = 55;
    GameObject* cam = scene.Create("ShopCamera", &pivot->transform());
    cam->tag = "MainCamera";
    cam->transform().SetLocalPosition({0, 2.5f, -9});
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 3000;
    // Clears the single bit of the map icon layer, so this camera draws every other layer.
    camera->cullingMask = ~(1u << layers::kMapIcons);
    orbit->Cam = &cam->transform();
    // Each kind gets two spots, the second 1.5 times as far and as high: Vehicle stands at height
    // 2.2 and 8 back, then at 3.3 and 12 back. Check complains about vehicles for which PresetFor
    // finds nothing.
    auto spots = [&](const char* kind, std::vector<Ref<Transform>>& out, float distance, float height) {
        for (int i = 0; i < 2; ++i)
            out.emplace_back(&LowPoly::Marker(*pivot, fmt::format("{}Pos{}", kind, i), {0, height * (1 + i * 0.5f), -distance * (1 + i * 0.5f)})->transform());
    };
    spots("Vehicle", orbit->VehiclePos, 8, 2.2f);
    spots("Boat", orbit->BoatPos, 12, 3.5f);
    spots("Plane", orbit->PlanePos, 18, 5);
    spots("Bike", orbit->BikePos, 5, 1.6f);
    // Switched off only once the camera and spots are in place; the shop receives the pivot
    // through both VehicleCam and TheCam.
    pivot->SetActive(false);
    shop.VehicleCam = pivot;
    shop.TheCam = pivot;
    if (GameObject* rig = scene.Find("CameraRig", true)) shop.DefaultCam = rig;
}

// The showroom's first car is the start car, and a new player owns it: a default-owned car
// swaps places (and list entries) with the car parked on the start spot.
void StartCarOwned(std::vector<Ref<GameObject>>& cars) {
    auto owned = [](const Ref<GameObject>& v) {
        const VehiclePrice* p = v ? v->GetComponentInChildren<VehiclePrice>(true) : nullptr;
        return p && p->DefaultVehicle;
    };
    // Nothing to do when the first car is already owned by default.
    if (cars.empty() || owned(cars.front())) return;
    auto it = std::find_if(cars.begin(), cars.end(), owned);
    // The second test matters because a null first entry also counts as not owned and would be
    // dereferenced below.
    if (it == cars.end() || !cars.front()) return;
    Transform& a = cars.front()->transform();
    Transform& b = (*it)->transform();
    // Both poses are read before either is written; otherwise the second car would be given the
    // pose it already has.
    const Vector3 pa = a.position(), pb = b.position();
    const Quaternion ra = a.rotation(), rb = b.rotation();
    a.SetPositionAndRotation(pb, rb);
    b.SetPositionAndRotation(pa, ra);
    // Swapping the entries as well keeps the first list entry on the start spot.
    std::iter_swap(cars.begin(), it);
}

// One slide per vehicle that has a price tag, in shop order. The ownership flags are tested before
// the price, so a vehicle that isn't for sale never shows a coin amount.
std::vector<std::pair<std::string, std::string>> Slides(const VehicleShop& shop) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& v : shop.TheVehicles) {
        const VehiclePrice* p = v ? v->GetComponentInChildren<VehiclePrice>(true) : nullptr;
        if (!p) continue;
        std::string line = p->DefaultVehicle ? "Yours from the first day"
                           : p->IsCollectibleVehicle ? "Find its three cards on the islands"
                           : p->IsRateVehicle ? "Free for rating the game"
                                              : Format::N0(static_cast<long long>(p->ThePrice)) + " coins at the showroom";
        out.emplace_back(v->name, line);
    }
    return out;
}

}  // namespace

void EconomyBuilder::Build(Scene& scene, GameCoreParts& parts, const WorldLayout& world) {
    UiBuilder ui(scene);
    Transform* labels = &ui.AddGroup(&parts.hud.canvas->transform(), "PriceTags")->transform();
    std::map<int, GameObject*> byNumber;
    for (GameObject* v : ChildrenOf(scene, "Vehicles")) {
        const VehicleSpec* spec = SpecNamed(v->name);
        // Trailers and objects whose name is not in the catalogue get no tag, no map entry and no
        // place in the shop.
        if (!spec || spec->kind == VehicleKind::Trailer) continue;
        PriceTag(scene, *v, *spec, labels);
        // emplace keeps the first vehicle with a given number. With several copies of a model,
        // only that one becomes customisable or is linked to a card set.
        byNumber.emplace(spec->number, v);
        auto& list = parts.shop->TheVehicles;
        // The shop may already list some vehicles, so each is added only if it is not there yet.
        if (std::find(list.begin(), list.end(), Ref<GameObject>(v)) == list.end()) list.emplace_back(v);
    }
    // Has to follow the loop, since a car's ownership is read from the tag added there.
    StartCarOwned(parts.shop->TheVehicles);
    for (VehicleModel m : {VehicleModel::Hatchback, VehicleModel::Sedan})
        if (auto it = byNumber.find(VehicleCatalog::Get(m).number); it != byNumber.end()) Customisable(*it->second);
    CardSets(scene, world, byNumber);
    for (GameObject* shop : ChildrenOf(scene, "AutoShops")) parts.optimisation->Autos.emplace_back(shop);
    OrbitCamera(scene, *parts.shop);
    if (auto* reel = parts.gameController->GetComponent<SponsorReel>()) {
        // Built after the swap, so the slides follow the final shop order. An empty result leaves
        // the reel's existing slides alone.
        auto slides = Slides(*parts.shop);
        if (!slides.empty()) reel->Slides = std::move(slides);
    }
}

// Collects every problem instead of stopping at the first; an empty result means none of these
// checks failed.
std::vector<std::string> EconomyBuilder::Check(const Scene& scene) {
    std::vector<std::string> out;
    std::map<int, std::set<std::string>> numbers;
    int maxParts = 0;
    const VehicleShop* shop = nullptr;
    const ShopCamera* orbit = nullptr;
    for (const auto& go : scene.objects()) {
        if (go->isDestroying()) continue;
        // Keeps the first shop, and below the first orbit camera, that the walk meets.
        if (!shop) shop = go->GetComponent<VehicleShop>();
        if (!orbit) orbit = go->GetComponent<ShopCamera>();
        if (const auto* p = go->GetComponent<VehiclePrice>()) {
            if (p->WhichVehicle < 10 || p->WhichVehicle > 99)
                out.push_back(fmt::format("vehicle number {} of '{}' is not two digits 10..99", p->WhichVehicle, go->name));
            // Groups by the name of the owning vehicle, so two objects both called "Sedan" count
            // as one model. A tag without a VehicleManagerOld above it is left out of this
            // comparison.
            if (const auto* vm = go->GetComponentInParent<VehicleManagerOld>()) numbers[p->WhichVehicle].insert(vm->gameObject().name);
        }
        if (const auto* pm = go->GetComponent<PimpManager>()) {
            maxParts = std::max(maxParts, static_cast<int>(pm->ThePimps.size()));
            std::set<int> ids;
            for (const auto& ref : pm->ThePimps) {
                const PimpPart* part = ref.get();
                if (!part) continue;
                // The range is tested first, so only valid digits enter the set. If two parts both
                // use 2, the second insert fails and that part is reported.
                if (part->IdentityPimp < 1 || part->IdentityPimp > 9 || !ids.insert(part->IdentityPimp).second)
                    out.push_back(fmt::format("part number {} on '{}' is not a unique digit 1..9", part->IdentityPimp, go->name));
                if (part->Choices() > 10) out.push_back(fmt::format("part {} on '{}' has more than 10 choices", part->IdentityPimp, go->name));
                // Prices are looked up by choice, so a list of another length would leave a choice
                // without a price or a price without a choice.
                if (static_cast<int>(part->Prices.size()) != part->Choices())
                    out.push_back(fmt::format("part {} on '{}' has {} prices for {} choices", part->IdentityPimp, go->name,
                                              part->Prices.size(), part->Choices()));
                for (const auto& w : part->TheWheels)
                    if (w && static_cast<int>(w->TheWheels.size()) != part->Choices())
                        out.push_back(fmt::format("wheel part {} on '{}' has wheels of unequal choices", part->IdentityPimp, go->name));
            }
        }
    }
    // Copies of one model share its number (owning the model owns every copy); two models may not.
    for (const auto& [number, models] : numbers)
        if (models.size() > 1) out.push_back(fmt::format("vehicle number {} is used by {} models", number, models.size()));
    // Waits until the walk is over, because the shop may come before the car with the most parts.
    if (shop && static_cast<int>(shop->MainPimpBtns.size()) < maxParts)
        out.push_back(fmt::format("the showroom has {} part buttons for up to {} parts", shop->MainPimpBtns.size(), maxParts));
    // Needs both the shop and the orbit camera; a scene lacking either skips this test without a
    // message.
    if (shop && orbit)
        for (const auto& v : shop->TheVehicles)
            if (const auto* vm = v ? v->GetComponent<VehicleManagerOld>() : nullptr; vm && !orbit->PresetFor(*vm))
                out.push_back(fmt::format("no showroom camera spot for '{}' (WhichCam {})", v->name, vm->WhichCam));
    return out;
}

}  // namespace isles
