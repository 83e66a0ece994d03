// Running a saved map: its objects are loaded into the world and handed to the creative
// challenge, the adventure card set, the free-play holder, or left as they are (zombie war),
// and the player starts where the map does.
#include <optional>

#include "characters/Player.h"
#include "core/GameManager.h"
#include "core/Optimisation.h"
#include "common/PrefsKeys.h"
#include "common/CreativeBlock.h"
#include "creative/CreativeManager.h"
#include "creative/FreePlayCreative.h"
#include "creative/RunStart.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "progression/CardManager.h"
#include "progression/Challenge.h"

namespace isles {
namespace {

// These are the values a map file holds as its game type. Saved maps depend on them, so
// renumbering would make existing files run as another kind of game.
constexpr int kChallengeMap = 0, kAdventureMap = 1, kZombieWarMap = 2, kFreePlayMap = 3;

// An object without a CreativeBlock gives an empty id, which matches none of the ids tested below
// and is treated as an ordinary object.
std::string NameIdOf(const GameObject& go) {
    const auto* block = go.GetComponent<CreativeBlock>();
    return block ? block->NameId : std::string();
}

// The stem comes from the online list: it must stay a plain file name in the map folder.
std::optional<MapData> ReadStem(const std::string& stem) {
    // Gives no value for a refused name, an unreadable file or too many objects, and logs which it
    // was. The stem and the full file name are both tested, since the added ending could make an
    // acceptable stem unacceptable.
    const std::string file = stem + "MyMap.txt";
    if (!MapFile::IsSafeNamePart(stem) || !MapFile::IsSafeNamePart(file)) {
        Debug::LogWarning("Refused map file name " + file);
        return std::nullopt;
    }
    MapText text = MapFile::ReadInFolder(file);
    if (text.status != MapReadStatus::Ok) {
        Debug::LogWarning("No readable map file " + file);
        return std::nullopt;
    }
    MapData map = MapFile::Read(text.bytes);
    // An oversized map is turned down whole; spawning just a part could leave out the start or the
    // checkpoints.
    if (map.tooManyObjects) {
        Debug::LogWarning("The map " + file + " has too many objects");
        return std::nullopt;
    }
    return map;
}

}  // namespace

// Gives a map the same number on every run. The first call draws one and stores it, later calls
// read it back; 0 stands for not drawn yet, which the range from 100 up cannot produce. A stored
// 1234.6 is returned as 1235.
int CreativeManager::MapNumber() const {
    const std::string key = PrefsKeys::CreativeMapNumber(LoadedMap);
    // A name that is also a persisted key must never read or write that key.
    if (PrefsKeys::CollidesWithKeys(key)) return 0;
    if (Prefs::GetFloat(key) == 0) Prefs::SetFloat(key, Random::Range(100.f, 10000.f));
    return Mathf::RoundToInt(Prefs::GetFloat(key));
}

// The course lists of challenge and adventure maps. Checkpoints and card positions go under the
// course's run-time holder (they are positions only); the blocks go where the player sees and
// hits them from the start of the run.
static void SortIntoCourse(CreativeManager& man, Challenge& c, GameObject& go, const std::string& id, int type) {
    bool point = false;
    if (type == kAdventureMap) {
        // Card positions are points and go to CreativePoints, which UpdatCheckPoints and
        // StartCourse rely on. Everything else is a course object, and StartPos is remembered as
        // the start as well.
        if (id == "AdventureCards") {
            c.CreativePoints.emplace_back(&go);
            point = true;
        } else {
            c.CreativeObjs.emplace_back(&go);
            if (id == "StartPos") c.AdventStartPos = &go.transform();
        }
        if (CardManager* cards = man.AdventureCards.get()) {
            // The card set is given its map and manager before it is reset and switched on, so it
            // never becomes active with those of an earlier map.
            cards->MapName = man.LoadedMap;
            cards->CreativeMan = &man;
            cards->ResetPr();
            cards->gameObject().SetActive(true);
        }
    } else if (type == kChallengeMap) {
        point = id == "CheckPoint";
        (point ? c.CreativePoints : c.CreativeObjs).emplace_back(&go);
    }
    // Points always go to the challenge's holder. Other objects go to CourseObjectsHolder and fall
    // back to the challenge's holder when that is not set; with neither, the object keeps its
    // parent.
    Transform* parent = point || !man.CourseObjectsHolder ? (c.ChallengeHolder ? &c.ChallengeHolder->transform() : nullptr)
                                                          : man.CourseObjectsHolder.get();
    if (parent) go.transform().SetParent(parent, true);
}

// Steps after the course is built: the challenge takes the map's type, name, times and number.
static void StartCourse(CreativeManager& man, Challenge& c, float t, bool built) {
    c.IsCreativeChallenge = true;
    c.WhichGameType = man.MapType;
    c.CreaMan = &man;
    // A course without checkpoints or card positions stays off: it would end on its first frame.
    if (built) c.gameObject().SetActive(true);
    c.NameChallenge = man.LoadedMap;
    // The prompt names the course the player is about to drive.
    c.CourseName = man.LoadedMap;
    // Three time limits, 5 apart: a map time of 60 gives 60, 65 and 70.
    c.ChallengeTime = {t, t + 5, t + 10};
    if (man.MapType == kAdventureMap && man.AdventureCards) {
        // Moves up to three cards, each 2 units above its point. With only two points, the third
        // card is not moved.
        const size_t n = std::min<size_t>(3, c.CreativePoints.size());
        for (size_t k = 0; k < n; ++k)
            if (Card* card = man.AdventureCards->TheCards[k].get(); card && c.CreativePoints[k])
                card->transform().SetPosition(c.CreativePoints[k]->transform().position() + Vector3{0, 2, 0});
    }
    c.WhichChallenge = man.MapNumber();
}

void CreativeManager::ClearLastCourse() {
    Challenge* c = CreativeChallenge.get();
    // A course the player is in right now is left alone; resetting it would take it away in the
    // middle of the run.
    if (!c || (TheMan && TheMan->InChallenge && TheMan->TheChallenge.get() == c)) return;
    c->ResetCreativeChallenge();
}

void CreativeManager::RunLocalMap() {
    if (!CreativeChallenge) return;
    OpenResult opened = MapLibrary::Open(LoadedMap, ActiveUserName);
    if (opened.status != MapLibraryStatus::Ok) {
        // The last course is cleared even though no new one follows, so that it cannot be started
        // under the name of the map that failed to open.
        CreativeChallenge->ResetCreativeChallenge();
        Debug::LogWarning("The map " + LoadedMap + " could not be read");
        return;
    }
    RunMap(opened.map);
}

void CreativeManager::RunMap(const MapData& map) {
    Challenge* c = CreativeChallenge.get();
    if (!c) return;
    // Ratings of an own map go under its own owner.
    LoadedMapOwner = ActiveUserName;
    // The saved file decides here whether the map is a course, with challenge as the fallback.
    // Zombie war and free play leave by this way, and RunDownloadedMap reads the file again
    // itself, so the passed map is not used for them.
    OpenResult head = MapLibrary::Open(LoadedMap, ActiveUserName);
    const int type = head.status == MapLibraryStatus::Ok ? head.map.mapType.value_or(kChallengeMap) : kChallengeMap;
    // Maps with no course run the way online ones do; only courses become a challenge.
    if (type == kZombieWarMap || type == kFreePlayMap) return RunDownloadedMap(true);
    c->ResetCreativeChallenge();
    Show(MapDialog, false);
    CloseDownloadMaps();
    CloseMyMaps();
    CloseCreateNew();
    // Old objects must be gone before SpawnMapObjects runs below, or this call would remove the
    // new course too.
    DeleteAllSpawnedObjs();
    Show(Main, false);
    Show(CreateUI, true);

    MapType = map.mapType.value_or(kChallengeMap);
    const float t = map.challengeTime.value_or(ChallengTime);
    // Called for its side effect: an adventure map gets its stored number before any of its
    // objects are spawned.
    if (MapType == kAdventureMap) MapNumber();
    for (GameObject* go : SpawnMapObjects(map, CourseObjectsHolder.get())) SortIntoCourse(*this, *c, *go, NameIdOf(*go), MapType);

    // Must follow the loop, which fills the point list. The result tells whether there is a course
    // to run, and both switching it on and moving the player depend on it.
    const bool built = c->UpdatCheckPoints(LowestPos);
    StopCreating();
    if (TheMan) TheMan->IsCreative = false;
    StartCourse(*this, *c, t, built);
    if (built) RunStart::PlaceAtCourseStart(*c);
}

// The flag reads the other way round from its name. RunMap passes true for the user's own map,
// read from LoadedMap and ActiveUserName; the online browser passes false, and the file is then
// DownloadMapName.
void CreativeManager::RunDownloadedMap(bool IsDownloaded) {
    Challenge* c = CreativeChallenge.get();
    FreePlayCreative* freePlay = FreePlayHolder ? FreePlayHolder->GetComponent<FreePlayCreative>() : nullptr;
    if (Optimisation* opt = TheOpt.get()) opt->DynamicAutos.clear();
    // Course, free play and zombie war are all cleared whatever the new type is, because the map
    // before may have been of another kind.
    if (c) c->ResetCreativeChallenge();
    if (freePlay) freePlay->ResetFreePlay();
    Scene& scene = gameObject().scene();
    for (const auto& go : ZombieWarObjs)
        if (go) scene.Destroy(go.get());
    ZombieWarObjs.clear();

    if (IsDownloaded) Show(MapDialog, false);
    CloseDownloadMaps();
    CloseMyMaps();
    CloseCreateNew();
    if (!IsDownloaded) Show(DownloadedMapDialog, false);
    DeleteAllSpawnedObjs();
    const std::string stem = IsDownloaded ? LoadedMap + ActiveUserName : DownloadMapName;
    // The refusals here and below come after the clearing, so a map that cannot run leaves the
    // world empty rather than showing the one before.
    if (PrefsKeys::CollidesWithKeys(PrefsKeys::Compact(LoadedMap)) || !LikesString::IsSafeKeyPart(stem)) {
        Debug::LogWarning("Refused the online map " + LoadedMap + ": its name cannot be used here");
        return;
    }

    std::optional<MapData> map = ReadStem(stem);
    if (!map) return;
    MapType = map->mapType.value_or(kChallengeMap);
    const float t = map->challengeTime.value_or(ChallengTime);
    if (MapType == kAdventureMap) MapNumber();
    const bool course = MapType == kChallengeMap || MapType == kAdventureMap;
    // Stays null for zombie war, whose objects are tracked in ZombieWarObjs instead of under a
    // holder.
    Transform* parent = nullptr;
    if (MapType == kFreePlayMap && FreePlayHolder) parent = &FreePlayHolder->transform();
    else if (course) parent = CourseObjectsHolder.get();

    const std::vector<GameObject*> spawned = SpawnMapObjects(*map, parent);
    for (GameObject* go : spawned) {
        const std::string id = NameIdOf(*go);
        if (auto* block = go->GetComponent<CreativeBlock>(); block && block->CreativeObj) block->CreativeObj->SetActive(false);
        if (MapType == kFreePlayMap) {
            if (freePlay) freePlay->TheObjs.emplace_back(go);
        } else if (course) {
            if (c) SortIntoCourse(*this, *c, *go, id, MapType);
        } else {
            ZombieWarObjs.emplace_back(go);
        }
        // Done for every game type, apart from the sorting above: repair blocks and coins are also
        // listed with Optimisation.
        if (Optimisation* opt = TheOpt.get()) {
            if (id == "AutoRepair") opt->DynamicAutos.emplace_back(go);
            else if (id == "Coins") opt->CreativeCoins.emplace_back(go);
        }
    }
    StopCreating();
    if (TheMan) TheMan->IsCreative = false;

    // Only a course with a challenge object starts at the course's own start. All other maps, and
    // a course without that object, place the player by the spawned objects.
    if (course && c) {
        const bool built = c->UpdatCheckPoints(LowestPos);
        StartCourse(*this, *c, t, built);
        if (built) RunStart::PlaceAtCourseStart(*c);
    } else {
        if (MapType == kFreePlayMap && FreePlayHolder) FreePlayHolder->SetActive(true);
        if (Player* player = TheMan ? TheMan->TheP.get() : nullptr) RunStart::PlaceAtMapStart(*player, spawned);
        // Runs last, when TheObjs is filled, the holder is active and the player stands at the
        // start.
        if (MapType == kFreePlayMap && freePlay) freePlay->Optimisation();
    }
    Show(Main, false);
}

// Only selects the map and opens its dialog. The owner and id lists may be shorter than the name
// list: a missing owner becomes empty text and a missing id becomes 0.
void CreativeManager::AssigNewDownloadedMap(int whichBtn) {
    if (whichBtn < 0 || whichBtn >= static_cast<int>(DownloadedMapActualNames.size())) return;
    const size_t i = static_cast<size_t>(whichBtn);
    LoadedMap = DownloadedMapActualNames[i];
    const std::string owner = i < DownloadedMapUserNames.size() ? DownloadedMapUserNames[i] : std::string();
    DownloadMapName = PrefsKeys::Compact(LoadedMap + owner);
    LoadedMapOwner = owner;
    ActiveMapId = i < TheMapIds.size() ? TheMapIds[i] : 0;
    Show(DownloadedMapDialog, true);
}

void CreativeManager::UnLoadExtraMap() {
    // Not free only when a game manager exists, is neither in creative mode nor in a challenge,
    // and still has a previous challenge. In spite of the method's name, what follows loads and
    // runs the first map of the online list.
    const bool free = !TheMan || TheMan->IsCreative || TheMan->InChallenge || !TheMan->PrevChallenge;
    if (!free || DownloadedMapActualNames.empty()) return;
    AssigNewDownloadedMap(0);
    RunDownloadedMap(false);
    IsExtraMapLoaded = true;
}

void CreativeManager::OpenRate() {
    Show(RuntimeRateBtnToggle, false);
    Show(RuntimeRateBtns, true);
}

void CreativeManager::RuntimeRatePanel() {
    if (LoadedMap.empty()) {
        Show(RuntimeRate, false);
        return;
    }
    const Challenge* prev = TheMan ? TheMan->PrevChallenge.get() : nullptr;
    // Rating is offered after a creative challenge or in free play, so adventure and zombie war
    // maps never show the panel. A stored value other than 0 for this map keeps it hidden.
    const bool applies = (MapType == kChallengeMap && prev && prev->IsCreativeChallenge) || MapType == kFreePlayMap;
    Show(RuntimeRate, applies && Prefs::GetInt(PrefsKeys::MapRated(LoadedMap)) == 0);
}

}  // namespace isles
