#pragma once
/// The board at a challenge's entry: its three times and rewards and the stars earned, facing
/// the camera and shown only to a player standing close.
#include <array>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace isles {

class Challenge;

class ChallengeDetails : public Behaviour {
public:
    /// Earned-star marks, by tier.
    std::array<Ref<GameObject>, 3> ChallengeDone;
    std::array<Ref<Text>, 3> TimeDetails, PriceDetails;
    /// The board.
    Ref<GameObject> Details;
    Ref<Transform> TheP;
    /// The board shows within this distance of the player (m).
    float MinDist = 5;
    /// Last measured distance (m).
    float Dist = 0;
    /// The main camera.
    Ref<Transform> TheCam;

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    Ref<Challenge> challenge_;
};

}  // namespace isles
