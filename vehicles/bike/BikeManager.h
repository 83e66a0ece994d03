#pragma once
/// Ties a motorbike to its rider: passes the hand brake to the hub while the player rides it,
/// and restarts the bike when the player comes back to it after a crash.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class BikeController;
class GameManagerFace;

class BikeManager : public Behaviour {
public:
    /// The player counts as back at the bike between these distances (m).
    static constexpr float MinReturnDistance = 5, MaxReturnDistance = 10;

    Ref<GameManagerFace> TheMan;
    Ref<BikeController> TheBike;

    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;

private:
    void Reset();

    Ref<GameObject> player_;
};

}  // namespace isles
