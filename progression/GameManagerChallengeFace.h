#pragma once
/// What a challenge reads and calls on the frame hub: the challenge being run, the one just
/// finished and the one whose entry the player stands at, the countdown and the completion
/// panel. GameManager is the one implementation.
#include "common/GameManagerFace.h"
#include "engine/scene/Ref.h"

namespace isles {

class Challenge;

class GameManagerChallengeFace : public GameManagerFace {
public:
    Ref<Challenge> TheChallenge, PrevChallenge, TempChallenge;
    /// The countdown and the run clock, seconds.
    float CounterTime = 0, DisplayCounterTime = 0, ChallengeTime = 0;

    /// Shows the completion panel with a reward and a time.
    virtual void ChallengeComplete(float RewardMoney, float TheT) = 0;
    /// Starts the 3-second countdown.
    virtual void AddChallengeTime() = 0;
    /// The completion panel's close button: player and car back at the entry, the run forgotten.
    virtual void CloseChallengeFinished() = 0;
};

}  // namespace isles
