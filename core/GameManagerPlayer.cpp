// GameManager: the photo routine, death and respawn, and the ammo read-out.
#include <filesystem>

#include <fmt/format.h>

#include "characters/GunManager.h"
#include "characters/Model.h"
#include "characters/WeaponManager.h"
#include "core/GameManager.h"
#include "common/PrefsKeys.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ScreenCapture.h"

namespace isles {
namespace {

// Respawn probe: from this far above the player straight down, against world geometry.
constexpr float kProbeHeight = 2000;
constexpr uint32_t kGroundLayers = (1u << 0) | (1u << 3);
constexpr float kMinRespawnHeight = 5;
constexpr float kPhotoToastSeconds = 2;

}  // namespace

std::string GameManager::NextScreenshotPath(int& number) {
    const std::string folder = Paths::DataFolder();
    number = std::max(0, Prefs::GetInt(std::string(PrefsKeys::Screenshot)));
    std::error_code ec;
    // After a progress reset the counter starts at 0 again: never overwrite an earlier shot.
    while (std::filesystem::exists(fmt::format("{}/Screenshot{}.png", folder, number), ec)) ++number;
    return fmt::format("{}/Screenshot{}.png", folder, number);
}

Routine GameManager::TakePhoto() {
    Ref<Canvas> canvas = HudCanvas;
    if (canvas) canvas->SetEnabled(false);
    if (MapCamera) {
        MapCamera->Disable = true;
        MapCamera->DisableCam();
    }
    int number = 0;
    const std::string path = NextScreenshotPath(number);
    Ref<GameManager> self(this);
    ScreenCapture::CaptureScreenshot(path, 2, [number, self](const CaptureResult& result) {
        if (!result.ok) {
            Debug::LogErrorf("Screenshot {} could not be written", result.path);
            return;
        }
        const std::string key(PrefsKeys::Screenshot);
        Prefs::SetInt(key, std::max(Prefs::GetInt(key), number + 1));
        if (GameManager* m = self.get()) ++m->photosSaved_;
    });
    if (ScreenshotSound) ScreenshotSound->Play();
    co_await WaitForSeconds{3};
    // Each photo shows the HUD again 3 s after its own capture, even while a later one waits.
    if (canvas) canvas->SetEnabled(true);
    if (MapCamera) MapCamera->Disable = false;
    if (photosSaved_ == 0 || !PhotoSavedToast) co_return;
    photosSaved_ = 0;
    Ref<GameObject> toast = PhotoSavedToast;
    toast->SetActive(true);
    co_await WaitForSeconds{kPhotoToastSeconds};
    if (toast) toast->SetActive(false);
}

void GameManager::WantedLevelManager() {
    if (!TheP) return;
    if (TheP->IsDead && !passed) {
        WantedStars = 0;
        passed = true;
        RespawnTimestamp = Time::time() + RespawnTime;
    } else if (passed && TheP->IsDead && Time::time() > RespawnTimestamp) {
        passed = false;
        Respawn();
    }
}

// Stands the player on the ground below their last x and z (never lower than 5 m), so a death
// on a hill does not put them inside the terrain to fall and die again.
void GameManager::Respawn() {
    Transform& root = TheP->transform();
    const Vector3 at = root.position();
    float height = kMinRespawnHeight;
    const Vector3 origin{at.x, std::max(at.y, 0.f) + kProbeHeight, at.z};
    for (const RaycastHit& hit : Physics::RaycastAll(origin, Vector3::down(), kProbeHeight * 2, kGroundLayers,
                                                    QueryTriggerInteraction::Ignore)) {
        Transform& t = hit.collider->transform();
        if (&t == &root || t.IsChildOf(root)) continue;
        height = std::max(kMinRespawnHeight, hit.point.y + 1);
        break;
    }
    const Vector3 target{at.x, height, at.z};
    if (TheP->TheModel)
        if (Model* model = TheP->TheModel->GetComponent<Model>(); model && model->Hips)
            model->Hips->SetPosition(target);
    root.SetPosition(target);
    TheP->IsRagdoll = false;
    TheP->Health = 100;
}

// The read-out follows the gun in hand: the model's entry for the selected slot.
void GameManager::RefreshWeaponInfo() {
    GameObject* model = TheP ? TheP->TheModel.get() : nullptr;
    if (weapon_.model.get() != model) {
        weapon_.model = model;
        weapon_.modelScript = model ? model->GetComponent<Model>() : nullptr;
    }
    const Model* m = weapon_.modelScript.get();
    const WeaponManager* w = weapon_.weapons.get();
    const int slot = w ? w->WhichWeapon : 0;
    GameObject* gun = m && slot >= 0 && slot < static_cast<int>(m->Guns.size()) ? m->Guns[slot].get() : nullptr;
    if (!weapon_.gun || &weapon_.gun->gameObject() != gun)
        weapon_.gun = gun ? gun->GetComponent<GunManager>() : (model ? model->GetComponentInChildren<GunManager>(true) : nullptr);
}

void GameManager::AmmoReadOut() {
    WeaponManager* w = Weapons();
    auto showReload = [this](bool on) {
        if (ReloadIMG) ReloadIMG->gameObject().SetActive(on);
    };
    if (!w || w->WhichWeapon == 0) {
        if (AmmoText) AmmoText->gameObject().SetActive(false);
        showReload(false);
        return;
    }
    RefreshWeaponInfo();
    GunManager* gun = weapon_.gun.get();
    if (AmmoText) {
        AmmoText->gameObject().SetActive(true);
        if (gun) AmmoText->text = fmt::format("{} | {}", gun->Bullets, gun->Mag);
    }
    Model* model = weapon_.modelScript.get();
    if (model && model->ShouldReload) {
        showReload(true);
        if (ReloadIMG) {
            const float fill = Mathf::SafeDivide(model->ReloadTimestamp - Time::time(), gun ? gun->ReloadTime : 0.f);
            ReloadIMG->fillAmount = Mathf::Clamp01(fill);
            if (weapon_.reloadText) weapon_.reloadText->text = Format::G7(ReloadIMG->fillAmount);
        }
    } else {
        showReload(false);
    }
}

}  // namespace isles
