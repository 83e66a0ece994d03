#pragma once
/// The board at a challenge's entry: its three times and rewards and the stars earned, facing
/// the camera and shown only to a player standing close. The course's name, times and rewards
/// are lettered on the board's face in the world.
#include <array>
#include <memory>
#include <string>

#include "engine/render/MeshRenderer.h"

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
    /// The board's face the lettering is painted on (a plane standing up, its front along +z);
    /// none leaves the board blank.
    Ref<MeshRenderer> Face;
    /// Pixels of the face's picture per metre of the face.
    float FacePixelsPerMetre = 128;
    /// The lines on the face: the course's name, then one per tier "★★★  45 S  +1,000".
    const std::vector<std::string>& faceLines() const { return faceLines_; }

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void PaintFace(const Challenge& c, const std::array<bool, 3>& earned);
    Ref<Challenge> challenge_;
    std::shared_ptr<OverlayTexture> picture_;
    std::vector<std::string> faceLines_;
    std::string painted_;
};

}  // namespace isles
