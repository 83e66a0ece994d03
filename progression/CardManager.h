#pragma once
/// A set of three collectible cards. A world set unlocks a vehicle: while the shop has made it
/// the hunted set, the map marker follows its next card. As the set of a creative adventure map
/// its cards are the map's goals and WhichPoint, the cards collected since the last reset,
/// drives the course.
#include <array>
#include <memory>
#include <string>

#include "common/GameManagerFace.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "progression/Card.h"

namespace isles {

class CreativeManagerFace;

class CardManager : public Behaviour {
public:
    std::array<Ref<Card>, 3> TheCards;
    /// Seconds between refreshes.
    float CheckRate = 1;
    /// Game time of the next refresh.
    float timestamp = 0;
    /// This set is the one being hunted.
    bool HuntMyCards = false;
    /// Where the hunted card is.
    Vector3 TargetCard;
    /// Index of the hunted card; -1 while no card is left.
    int HuntTarget = 0;
    /// The vehicle this set unlocks.
    Ref<GameObject> HuntVehicleCards;
    Ref<GameManagerFace> TheMan;
    /// The vehicle number the cards count for.
    int WhichVehicle = 0;
    /// The vehicle picture printed on the card faces.
    std::shared_ptr<Material> CarImg;
    /// The vehicle picture of the unlock panel.
    Sprite UnlockCarImg;
    /// The set of a creative adventure map.
    bool IsAdventureCards = false;
    /// That map's name.
    std::string MapName;
    Ref<CreativeManagerFace> CreativeMan;
    /// All three adventure cards are collected.
    bool ChallengeCompleted = false;
    /// Cards collected since the last reset.
    int WhichPoint = 0;

    /// Stores the collected cards, shows the ones still to find and picks the hunted one.
    void Refresh();
    /// The map's number: the float stored under the compact map name, to the nearest integer.
    int GetInt() const;
    /// Starts the map's cards afresh under its number; nothing while no map is named.
    void ResetPr();
    /// Index of the last card still to find, or -1.
    int LastActiveCard() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void Hunt();
    bool CardActive(int k) const;
};

}  // namespace isles
