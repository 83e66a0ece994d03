#pragma once
/// A timed drive through an ordered list of checkpoints, placed in the world or built from a
/// creative map: entry detection, the star state of the run, checkpoint progress, the finish
/// with its once-per-tier rewards, and the creative course set-up. GameManager's challenge step
/// runs the countdown, the clock and the HUD.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "common/MapIcon.h"

namespace isles {

class CreativeManagerFace;
class GameManagerChallengeFace;
class Player;

class Challenge : public Behaviour {
public:
    /// Built from a creative map.
    bool IsCreativeChallenge = false;
    /// The challenge number; it names the persistent keys.
    int WhichChallenge = 0;
    /// The course's name, shown on the prompt.
    std::string CourseName;
    /// The course, in order (positions only: the objects stay inactive).
    std::vector<Ref<Transform>> CheckPoints;
    /// Index of the next checkpoint to reach.
    int WhichPoint = 0;
    /// Where the player returns after a run.
    Ref<Transform> EnterChallengeObj;
    /// The entry marker where the player accepts the challenge.
    Ref<GameObject> EnterChallengeHolder;
    /// To the entry point while idle, to the current checkpoint while running (m).
    float PlayerDist = 0;
    Ref<Player> TheP;
    Ref<GameManagerChallengeFace> TheMan;
    /// The run-time objects of the course, shown only during a run.
    Ref<GameObject> ChallengeHolder;
    /// The start line.
    Ref<Transform> StartPos;
    /// Markers on the current checkpoint, the one after it, and the finish.
    Ref<Transform> FirstPos, SecondPos, LastPos;
    /// A checkpoint counts as reached within this distance (m).
    float CheckPointMinDist = 5;
    /// Always false.
    bool ChallengeFinished = false;
    /// Three-star, two-star and one-star times (s), ascending.
    std::array<float, 3> ChallengeTime{0, 0, 0};
    /// Coins for each tier, by the same index.
    std::array<float, 3> Reward{0, 0, 0};
    /// The tier being paid.
    int WhichReward = 0;
    float StartTime = 0, EndTime = 0;
    /// The vehicle of the current run.
    Ref<GameObject> VehicleChallenge;
    /// The effect at the finish.
    Ref<GameObject> Fireworks;
    /// Tiers still reachable during the run.
    bool IsOneStar = false, IsTwoStar = false, IsThreeStar = false;
    /// The title label.
    Ref<Text> ChallengeDetailsText;
    /// The entry marker shows within this distance (m).
    float OptDist = 300;
    Ref<MapIcon> TheIcon;
    /// A run is in progress or its completion panel is open.
    bool IsActiveChallenge = false;
    /// The reward the last completion paid (the doubling video reads it).
    float RewardCoinsAwarded = 0;
    /// Below this height a vehicle counts as fallen (m).
    float MinHeight = -20;
    /// The checkpoint blocks and the other blocks of a creative map.
    std::vector<Ref<GameObject>> CreativePoints, CreativeObjs;
    /// The creative map's name.
    std::string NameChallenge;
    /// 0 checkpoint challenge, 1 adventure, other values the other creative game types.
    int WhichGameType = 0;
    /// The start of non-checkpoint game types.
    Ref<Transform> AdventStartPos;
    Ref<CreativeManagerFace> CreaMan;
    /// The checkpoint flash effect and its instance.
    Template CheckpointEffectPref;
    Ref<GameObject> CheckpointEffect;
    float CheckpointEffectTimestamp = 0;

    /// Tears down the previous creative course and deactivates the challenge.
    void ResetCreativeChallenge();
    /// Builds the course from CreativePoints; false (and the challenge left deactivated) when
    /// there is none. LowestPos is accepted and not used.
    bool UpdatCheckPoints(float LowestPos);
    /// Puts the run's vehicle and the player back at the entry point after a failed run.
    void ResetObjs();

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void FindPartners();
    void Title();
    void UpdateStars(float clock);
    void FirstFrame();
    void ChallengeCheckpoint();
    void EndRun(bool inVehicle);
    void PayTier(int k);
    void Markers();
    bool PlayerInVehicle() const;
};

}  // namespace isles
