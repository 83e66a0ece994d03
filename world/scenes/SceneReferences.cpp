/*
 * Reports scene references that were left unset, as a list of messages, without changing the
 * scene. Check looks up one live component of each known type and hands its fields to a Checker,
 * which turns each unset one into a "Class.field is not set" line unless Awaiting excuses it. The
 * result is meaningful only after the builders have done their wiring: MapCamera and TheMapCam on
 * the manager, for example, are filled in by MapViewsBuilder::Build.
 */
#include "world/scenes/SceneReferences.h"

#include <algorithm>
#include <initializer_list>

#include <fmt/format.h>

#include "characters/TheCam.h"
#include "core/CameraEffects.h"
#include "core/EnvEffects.h"
#include "core/GameManager.h"
#include "core/Optimisation.h"
#include "core/Settings.h"

namespace isles {
namespace {

// One row of a check table. `set` is worked out when the table is written, so it is a snapshot of
// the field and not a live link to it. `field` ends up in the message and in the comparison with
// Awaiting, so its spelling matters.
struct Reference {
    const char* field;
    bool set;
};

// A fixed array counts as one reference: a single empty slot makes the whole array unset, and the
// message names the array without saying which slot it was.
template <typename T, size_t N>
bool AllSet(const std::array<Ref<T>, N>& refs) {
    return std::all_of(refs.begin(), refs.end(), [](const Ref<T>& r) { return static_cast<bool>(r); });
}

// Collects messages into a vector owned by the caller, which must outlive the checker. Several
// Expect calls append to the same list, so messages keep the order of the calls and of the rows
// within them.
class Checker {
public:
    explicit Checker(std::vector<std::string>& out) : out_(out) {}
    void Expect(const char* cls, std::initializer_list<Reference> refs) {
        for (const Reference& r : refs) {
            const std::string name = fmt::format("{}.{}", cls, r.field);
            const auto& awaiting = SceneReferences::Awaiting();
            // The excuse list is searched only for a reference that is unset. The comparison is on
            // the full name, so class "TheCam" with field "Cam" is excused by "TheCam.Cam" and not
            // by "Cam" alone.
            if (!r.set && std::find(awaiting.begin(), awaiting.end(), name) == awaiting.end())
                out_.push_back(name + " is not set");
        }
    }

private:
    std::vector<std::string>& out_;
};

// Returns the first match in the scene's object order and passes over objects already being
// destroyed, so a leftover from a teardown is not checked in place of its successor. Further
// components of the same type are not looked at. The active state is not tested here.
template <typename T>
T* Find(const Scene& scene) {
    for (const auto& go : scene.objects())
        if (!go->isDestroying())
            if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
}

// The table is kept by hand: a new reference on GameManager is checked only once it has a row
// here. Single references are tested directly, while the star, water and lava arrays go through
// AllSet and need each slot filled.
void CheckGameManager(Checker& c, const GameManager& m) {
    c.Expect("GameManager", {
        {"TheOpt", bool(m.TheOpt)}, {"TheAd", bool(m.TheAd)}, {"ScreenshotSound", bool(m.ScreenshotSound)},
        {"MapCamera", bool(m.MapCamera)}, {"ReloadIMG", bool(m.ReloadIMG)}, {"TheP", bool(m.TheP)},
        {"AmmoText", bool(m.AmmoText)}, {"HealthSlider", bool(m.HealthSlider)}, {"RunShowImg", bool(m.RunShowImg)},
        {"WeaponText", bool(m.WeaponText)}, {"AimShowImg", bool(m.AimShowImg)},
        {"MoveAnalogControl", bool(m.MoveAnalogControl)}, {"VehicleTouchControl", bool(m.VehicleTouchControl)},
        {"GasHolder", bool(m.GasHolder)}, {"ChopperGasPos", bool(m.ChopperGasPos)}, {"CarGasPos", bool(m.CarGasPos)},
        {"GrappleUI", bool(m.GrappleUI)}, {"GrappleOn", bool(m.GrappleOn)}, {"GrappleOff", bool(m.GrappleOff)},
        {"ReverseUI", bool(m.ReverseUI)}, {"ReverseBikeEffect", bool(m.ReverseBikeEffect)},
        {"WheeliePart", bool(m.WheeliePart)}, {"WheelieShow", bool(m.WheelieShow)},
        {"HandbrakePart", bool(m.HandbrakePart)}, {"HandbrakeShow", bool(m.HandbrakeShow)},
        {"PlayerPart", bool(m.PlayerPart)}, {"VehiclePart", bool(m.VehiclePart)},
        {"VehicleActionsPart", bool(m.VehicleActionsPart)}, {"FullMapHud", bool(m.FullMapHud)},
        {"SmallMapHud", bool(m.SmallMapHud)}, {"TheMapCam", bool(m.TheMapCam)},
        {"MapScaleSlider", bool(m.MapScaleSlider)}, {"PauseObj", bool(m.PauseObj)},
        {"EngineWaterSlider", bool(m.EngineWaterSlider)}, {"CamResetBtn", bool(m.CamResetBtn)},
        {"TheMainCam", bool(m.TheMainCam)}, {"ChallengePrompt", bool(m.ChallengePrompt)},
        {"CounterStartText", bool(m.CounterStartText)}, {"CounterStartGoText", bool(m.CounterStartGoText)},
        {"ChallengeTimeText", bool(m.ChallengeTimeText)}, {"ChallengeCompleteHolder", bool(m.ChallengeCompleteHolder)},
        {"RewardText", bool(m.RewardText)}, {"ChallengeFinishedTimeText", bool(m.ChallengeFinishedTimeText)},
        {"CreativeChallengeRate", bool(m.CreativeChallengeRate)}, {"RuntimeStars", AllSet(m.RuntimeStars)},
        {"EndtimeStars", AllSet(m.EndtimeStars)}, {"ChallengeTimeTargetText", bool(m.ChallengeTimeTargetText)},
        {"PlaneEngineSlider", bool(m.PlaneEngineSlider)}, {"Water", AllSet(m.Water)}, {"Lava", AllSet(m.Lava)},
        {"VehicleHealthSlider", bool(m.VehicleHealthSlider)}, {"FixImgFill", bool(m.FixImgFill)},
        {"ShowFixImgFill", bool(m.ShowFixImgFill)}, {"RepairSound", bool(m.RepairSound)},
        {"BoostFill", bool(m.BoostFill)}, {"NitroSound", bool(m.NitroSound)},
        {"EngineDeadWarning", bool(m.EngineDeadWarning)}, {"CoinSound", bool(m.CoinSound)},
        {"TrailerUI", bool(m.TrailerUI)}, {"EngagePart", bool(m.EngagePart)}, {"DiseEngagePart", bool(m.DiseEngagePart)},
        {"PaymentSound", bool(m.PaymentSound)}, {"CarDirections", bool(m.CarDirections)},
        {"PlaneDirections", bool(m.PlaneDirections)}, {"FreeFixUi", bool(m.FreeFixUi)},
        {"MouseLookCanvas", bool(m.MouseLookCanvas)}, {"LaggageBtn", bool(m.LaggageBtn)},
        {"TheShopImg", bool(m.TheShopImg)}, {"HudCanvas", bool(m.HudCanvas)}, {"TheShop", bool(m.TheShop)},
        {"CreativeMain", bool(m.CreativeMain)},
    });
}

// The button groups are arrays and pass only when complete. PauseObj is also a field of
// GameManager; the class prefix keeps the two messages apart.
void CheckSettings(Checker& c, const Settings& s) {
    c.Expect("Settings", {
        {"SettingsHud", bool(s.SettingsHud)}, {"PauseHud", bool(s.PauseHud)}, {"QualityBtns", AllSet(s.QualityBtns)},
        {"FPSBtn", AllSet(s.FPSBtn)}, {"FOGBtn", AllSet(s.FOGBtn)}, {"GameViewBtn", AllSet(s.GameViewBtn)},
        {"OceanBtn", AllSet(s.OceanBtn)}, {"DistanceViewSlider", bool(s.DistanceViewSlider)},
        {"ObjDistanceViewSlider", bool(s.ObjDistanceViewSlider)}, {"VolumeSlider", bool(s.VolumeSlider)},
        {"SoundSlider", bool(s.SoundSlider)}, {"UISlider", bool(s.UISlider)},
        {"ViewDistanceText", bool(s.ViewDistanceText)}, {"ObjViewDistanceText", bool(s.ObjViewDistanceText)},
        {"FpsShowText", bool(s.FpsShowText)}, {"Tutorial", bool(s.Tutorial)}, {"PauseObj", bool(s.PauseObj)},
        {"TheEffects", bool(s.TheEffects)}, {"ResetPromt", bool(s.ResetPromt)}, {"TheOcean", bool(s.TheOcean)},
        {"HudScaler", bool(s.HudScaler)},
    });
}

// ChopperPos, BoatPos and trailerPos are lists of varying length, so they count as set once they
// hold at least one entry; the entries themselves are not examined.
void CheckCamera(Checker& c, const TheCam& t) {
    c.Expect("TheCam", {
        {"WallCheck", bool(t.WallCheck)}, {"BackCheck", bool(t.BackCheck)}, {"OrigiPos", bool(t.OrigiPos)},
        {"Cam", bool(t.Cam)}, {"MainLooker", bool(t.MainLooker)}, {"TheP", bool(t.TheP)},
        {"PistolPos", bool(t.PistolPos)}, {"MuzzleAim", bool(t.MuzzleAim)}, {"Muzzle", bool(t.Muzzle)},
        {"TheMuzzle", bool(t.TheMuzzle)}, {"WeaponIdle", bool(t.WeaponIdle)}, {"CarPos", bool(t.CarPos)},
        {"ChopperPos", !t.ChopperPos.empty()}, {"BikePos", bool(t.BikePos)}, {"BoatPos", !t.BoatPos.empty()},
        {"MainLight", bool(t.MainLight)}, {"trailerPos", !t.trailerPos.empty()},
        {"TheRightJoystick", bool(t.TheRightJoystick)},
    });
}

}  // namespace

// Names must be written as "Class.field", exactly as Expect composes them. The list is built once,
// on the first call, and returned by reference, so callers can keep that reference. While it is
// empty, each unset reference is reported.
const std::vector<std::string>& SceneReferences::Awaiting() {
    // Read only by features still to come; each leaves this list when its feature lands.
    static const std::vector<std::string> names = {};
    return names;
}

// A component type that is not in the scene adds no message, so an empty result means that the
// components found are fully wired, not that all six types are present. This lets the same check
// run on scenes that hold only some of them.
std::vector<std::string> SceneReferences::Check(const Scene& scene) {
    std::vector<std::string> out;
    Checker c(out);
    if (const GameManager* m = Find<GameManager>(scene)) CheckGameManager(c, *m);
    if (const Settings* s = Find<Settings>(scene)) CheckSettings(c, *s);
    if (const TheCam* t = Find<TheCam>(scene)) CheckCamera(c, *t);
    if (const EnvEffects* e = Find<EnvEffects>(scene)) c.Expect("EnvEffects", {{"WaterEffects", bool(e->WaterEffects)}, {"TheP", bool(e->TheP)}});
    if (const CameraEffects* e = Find<CameraEffects>(scene)) c.Expect("CameraEffects", {{"TheEffects", AllSet(e->TheEffects)}});
    // The lists need at least one entry, so this has to run after the scheduler's lists are
    // filled. A scene with an Optimisation but no challenges, for instance, reports
    // "Optimisation.TheChallenges is not set".
    if (const Optimisation* o = Find<Optimisation>(scene))
        c.Expect("Optimisation", {{"IsLManager", bool(o->IsLManager)}, {"TheP", bool(o->TheP)}, {"TheShop", bool(o->TheShop)},
                                  {"Vehicles", !o->Vehicles.empty()}, {"TheChallenges", !o->TheChallenges.empty()},
                                  {"Autos", !o->Autos.empty()}, {"TheBoost", !o->TheBoost.empty()}});
    return out;
}

}  // namespace isles
