#pragma once
/// A set of three collectible cards. As the set of a creative adventure map its cards are the
/// map's goals and WhichPoint, the cards collected since the last reset, drives the course.
#include <array>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "progression/Card.h"

namespace isles {

class CreativeManagerFace;

class CardManager : public Behaviour {
public:
    std::array<Ref<Card>, 3> TheCards;
    /// The vehicle number the cards count for.
    int WhichVehicle = 0;
    /// The set of a creative adventure map.
    bool IsAdventureCards = false;
    /// That map's name.
    std::string MapName;
    Ref<CreativeManagerFace> CreativeMan;
    /// All three adventure cards are collected.
    bool ChallengeCompleted = false;
    /// Cards collected since the last reset.
    int WhichPoint = 0;

    /// The map's number: the float stored under the compact map name, to the nearest integer.
    int GetInt() const;
    /// Starts the map's cards afresh under its number; nothing while no map is named.
    void ResetPr();

    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
