/*
 * Runs a pickup through a cycle of idle spinning, collection, fly-away and return home. Collect
 * sets IsDead and the deadline, and ManualUpdate reads both to choose between moving the coin and
 * resetting it. Nothing moves or respawns unless a manager keeps calling ManualUpdate, which
 * depends on Register having found the hub.
 */
#include "common/Coin.h"

#include "common/CoinBalance.h"
#include "common/GameManagerFace.h"
#include "common/PlayerFace.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/GameObject.h"

namespace isles {

void Coin::Awake() {
    StartPos = transform().position();
    // Turns the offset into a world position: a coin at (10, 2, 0) with the default offset gets
    // (10, 7, 0). A second run would add the position again.
    TargetPos = TargetPos + StartPos;
    StartScale = transform().localScale();
    trigger_ = gameObject().GetComponent<SphereCollider>();
    Register();
}

void Coin::Start() {
    // A coin built before the GameController registers once the scene is complete.
    if (!TheMan) Register();
}

void Coin::Register() {
    if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = p->GetComponent<PlayerFace>();
    TheMan = GameManagerFace::Find();
    if (GameManagerFace* gm = TheMan.get()) gm->TheCoinScript.Add(this);
}

void Coin::ManualUpdate() {
    transform().Rotate(RotDir * 10.f * Time::deltaTime());
    // Disabled for the whole wait, so a flying coin cannot be touched.
    if (SphereCollider* t = trigger_.get()) t->SetEnabled(!IsDead);
    if (IsDead && timestamp > Time::time()) {
        transform().SetPosition(Vector3::MoveTowards(transform().position(), TargetPos, Movespeed * Time::deltaTime()));
        transform().SetLocalScale(
            Vector3::MoveTowards(transform().localScale(), TargetScale, Scalespeed * Time::deltaTime()));
        return;
    }
    // Reached once the deadline has passed: collected at 20 s with RespawnTime 5, the coin flies
    // while time is below 25 and is reset on the first step from 25 on.
    if (IsDead) {
        IsDead = false;
        transform().SetPosition(StartPos);
    }
    transform().SetLocalScale(StartScale);
    if (IsBoost) {
        bool creative = TheMan && TheMan->IsCreative;
        for (SphereCollider* c : gameObject().GetComponentsInChildren<SphereCollider>(true)) c->SetTrigger(!creative);
    }
}

void Coin::AddTime() { timestamp = Time::time() + RespawnTime; }

int Coin::Collect() {
    if (IsDead) return 0;
    CoinBalance::Add(CointAmount);
    IsDead = true;
    AddTime();
    return CointAmount;
}

void Coin::DeclareFields(FieldRegistry& f) {
    f.Field("CointAmount", CointAmount);
    f.Field("IsDead", IsDead);
    f.Field("timestamp", timestamp);
    f.Field("RespawnTime", RespawnTime);
    f.Field("IsBoost", IsBoost);
}

}  // namespace isles
