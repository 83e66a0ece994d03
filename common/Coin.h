#pragma once
/// A coin pickup (also the respawn logic of boost pickups). It registers with GameManager, which
/// drives it while its group is shown; whoever touches it calls Collect, after which it flies up
/// and shrinks, then returns home once RespawnTime has passed.
#include "common/ManualUpdatable.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameManagerFace;
class PlayerFace;
class SphereCollider;

class Coin : public ManualUpdatable {
public:
    /// Coins paid to whoever collects it.
    int CointAmount = 1000;
    /// Collected and waiting to respawn.
    bool IsDead = false;
    /// Game time at which it respawns.
    float timestamp = 0;
    float RespawnTime = 5;
    /// The coin group object this coin belongs to, if any (it gates the update).
    Ref<GameObject> CoinHolder;
    Vector3 StartPos;
    /// The fly-away offset; at creation it becomes an absolute position (home + offset).
    Vector3 TargetPos{0, 5, 0};
    float Movespeed = 5;
    float Scalespeed = 5;
    Vector3 TargetScale;
    Vector3 StartScale;
    Ref<PlayerFace> TheP;
    Ref<GameManagerFace> TheMan;
    /// This is a boost pickup (its collider turns solid while creative mode is open).
    bool IsBoost = false;
    /// Spin axis and rate (times 10 degrees per second).
    Vector3 RotDir{0, 10, 0};

    void Awake() override;
    void Start() override;
    void ManualUpdate() override;
    /// Starts the respawn wait: timestamp = now + RespawnTime.
    void AddTime();
    /// The pay-out on touch: "TotalMoney" += CointAmount, then IsDead and AddTime. Returns the
    /// coins paid; a coin already collected pays 0 and changes nothing.
    int Collect();
    void DeclareFields(FieldRegistry& f) override;

private:
    void Register();
    Ref<SphereCollider> trigger_;
};

}  // namespace isles
