#pragma once
// The challenge scene's floor, player, game core and car, with the car carrying a price tag
// and the scene holding helpers for the economy: card sets, a second priced vehicle and a
// scripted video provider.
#include <functional>
#include <string>

#include "ChallengeScene.h"
#include "common/CoinBalance.h"
#include "engine/scene/Fields.h"
#include "progression/CardManager.h"
#include "progression/CardsShow.h"
#include "progression/RewardedAdsPlacement.h"
#include "progression/Shop.h"
#include "progression/VehicleShop.h"
#include "vehicles/VehiclePrice.h"

namespace isles::testing {

/// A provider whose videos end when the test says so.
class ScriptedProvider : public RewardedVideoProvider {
public:
    bool ready = true;
    std::function<void(ShowResult)> pending;
    int shown = 0;
    void Initialize(const std::string&) override {}
    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return true; }
    bool IsReady(const std::string&) const override { return ready && !pending; }
    void Show(const std::string&, std::function<void(ShowResult)> done) override {
        ++shown;
        pending = std::move(done);
    }
    void End(ShowResult r) {
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done(r);
    }
};

/// A price tag on a vehicle object, set before its Awake.
inline VehiclePrice* Tag(Scene& s, GameObject& vehicle, int number, int price, bool cards = false) {
    Scene::ConstructionScope scope(s);
    auto* p = s.Create("PriceTag", &vehicle.transform())->AddComponent<VehiclePrice>();
    p->WhichVehicle = number;
    p->ThePrice = price;
    p->IsCollectibleVehicle = cards;
    if (cards) p->MaxCards = 3;
    return p;
}

/// Three cards for a vehicle, in a row from `at` along +x.
inline CardManager* CardSet(Scene& s, GameObject* vehicle, int number, Vector3 at) {
    Scene::ConstructionScope scope(s);
    GameObject* root = s.Create("Cards" + std::to_string(number));
    auto* set = root->AddComponent<CardManager>();
    set->WhichVehicle = number;
    set->HuntVehicleCards = vehicle;
    for (int k = 0; k < 3; ++k) {
        GameObject* c = s.Create("Card", &root->transform());
        c->transform().SetPosition(at + Vector3{10.f * k, 0, 0});
        set->TheCards[k] = c->AddComponent<Card>();
    }
    return set;
}

inline Shop* ShopOf(ChallengeScene& s) { return s.parts.gameController->GetComponent<Shop>(); }
inline CardsShow* PanelOf(ChallengeScene& s) { return s.parts.gameController->GetComponent<CardsShow>(); }

}  // namespace isles::testing
