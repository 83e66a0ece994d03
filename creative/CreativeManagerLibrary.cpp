// The local map library half of CreativeManager: map files, the own-map list and its panels.
#include <algorithm>

#include "common/PrefsKeys.h"
#include "common/CreativeBlock.h"
#include "creative/CreativeManager.h"
#include "common/CreativeTool.h"
#include "creative/MapBtnSc.h"
#include "creative/MapValidation.h"
#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"

namespace isles {
namespace {

// Carries the player's own maps between their files and the editor's placed objects. Creating or
// reopening a map sets the editor panels, saving writes SpawnedObjs out and clears them, and the
// list panel is rebuilt from the files after a rename or delete. LoadedMap names the map that the
// save, reopen, rename and delete steps work on, so it must be set before them. Failures go
// through ShowLibraryFailure to the error or sign-in panel, and an open error panel blocks saving
// and leaving the editor until it is closed.
constexpr float kEntryHeight = 58;

}  // namespace

// The user name is joined into map file names, so it must pass the same name-part check before a
// map is created, renamed or listed.
bool CreativeManager::UserUsable() const { return MapFile::IsSafeNamePart(ActiveUserName); }

// NoUser leads to the sign-in panel instead of an error text. Duplicate shows nothing here because
// CreateNewText reports it through IsDuplicateFile.
void CreativeManager::ShowLibraryFailure(MapLibraryStatus status) {
    switch (status) {
        case MapLibraryStatus::NoUser: OpenLogin(); break;
        case MapLibraryStatus::BadName: OpenError("Choose another name"); break;
        case MapLibraryStatus::MissingMap: OpenError("Map not found"); break;
        case MapLibraryStatus::TooLarge: OpenError("Map too large"); break;
        case MapLibraryStatus::WriteFailed: OpenError("Could not save the map"); break;
        case MapLibraryStatus::Ok:
        case MapLibraryStatus::Duplicate: break;
    }
}

// LoadedMap moves to NewName only on success, so after any failure it still names the previous
// map. A duplicate only sets the flag; CreativeNew turns that into the warning on whichever name
// panel is open.
MapLibraryStatus CreativeManager::CreateNewText(const std::string& NewName, bool IsEdit) {
    CreateResult r = IsEdit ? MapLibrary::Rename(LoadedMap, NewName, ActiveUserName)
                            : MapLibrary::CreateNew(NewName, ActiveUserName, MapType);
    if (r.IsDuplicate()) {
        IsDuplicateFile = true;
        return r.status;
    }
    if (!r.Ok()) {
        ShowLibraryFailure(r.status);
        return r.status;
    }
    // A rename can leave an old file behind; it is queued here and not removed on the spot.
    if (!r.pathToDelete.empty()) PathToDelete.push_back(r.pathToDelete);
    IsDuplicateFile = false;
    LoadedMap = NewName;
    return r.status;
}

void CreativeManager::StartCreating() {
    if (!UserUsable()) {
        OpenLogin();
        return;
    }
    // On failure the new-map panel stays as it is, so the player can correct the name and try
    // again.
    if (CreateNewText(CreativeNewName, false) != MapLibraryStatus::Ok) return;
    ClearLastCourse();
    Show(Main, false);
    Show(CreateUI, true);
}

void CreativeManager::EditName() {
    if (!UserUsable()) {
        OpenLogin();
        return;
    }
    // The rename acts on LoadedMap, so that must be a map file of the active user before anything
    // is touched.
    if (!OwnMapLoaded()) return OpenError("Map not found");
    if (CreateNewText(CreativeEditedName, true) != MapLibraryStatus::Ok) return;
    Show(EditNameUI, false);
    Show(MapDialog, false);
    if (Shown(LoadMap)) GetMyMaps();
}

// Copies the typed text into the name that StartCreating or EditName will use and enables the
// start button only for a valid name. Both panels share one IsDuplicateFile flag; a hidden panel
// is skipped and keeps its last name.
void CreativeManager::CreativeNew() {
    auto check = [this](const Ref<GameObject>& panel, const Ref<GameObject>& warning, const Ref<InputField>& field,
                        std::string& name, const Ref<Button>& start) {
        if (!Shown(panel)) return;
        Show(warning, IsDuplicateFile);
        if (field) name = field->text;
        if (start) start->interactable = MapFile::IsValidNewMapName(name);
    };
    check(CreateMap, DuplicateWarning, CreativeNameInput, CreativeNewName, CreativeNewStartBtn);
    check(EditNameUI, DuplicateEditWarning, EditCreativeNameInput, CreativeEditedName, CreativeEditNameStartBtn);
}

void CreativeManager::WhichGameType(int Which) {
    MapType = Which;
    Show(GameTypeChooser, false);
}

void CreativeManager::CreateNew() {
    Show(GameTypeChooser, true);
    Show(CreateMap, true);
    Show(MainSelection, false);
}

void CreativeManager::CreateLocalMap() {
    // Must come first: the loops below dereference every entry, and ids has to stay parallel to
    // SpawnedObjs.
    PruneSpawnedObjs();
    std::vector<std::string> ids;
    for (const auto& obj : SpawnedObjs) {
        CreativeBlock* block = obj->GetComponent<CreativeBlock>();
        // An object without a CreativeBlock is still saved, under the generic id "Block".
        ids.push_back(block ? block->NameId : std::string("Block"));
    }
    if (std::string message = MapLibrary::ValidateForSave(MapType, ids); !message.empty()) OpenError(message);
    // Tests the panel, not the message, so an error still open from an earlier action also stops
    // the save.
    if (Shown(ErrorHolder)) return;
    Show(Main, false);
    Show(CreateUI, true);
    std::vector<MapObject> objects;
    objects.reserve(SpawnedObjs.size());
    for (size_t i = 0; i < SpawnedObjs.size(); ++i)
        objects.push_back({ids[i], SpawnedObjs[i]->transform().position(), SpawnedObjs[i]->transform().eulerAngles()});
    MapLibraryStatus status = MapLibrary::Save(LoadedMap, ActiveUserName, MapType, ChallengTime, objects);
    // LoadedMap was not typed just now, so a bad name is reported as a missing map instead of
    // asking for another name.
    if (status != MapLibraryStatus::Ok) {
        // Nothing was written: the objects stay so the work is not lost.
        ShowLibraryFailure(status == MapLibraryStatus::BadName ? MapLibraryStatus::MissingMap : status);
        return;
    }
    DeleteAllSpawnedObjs();
}

// Saves first and then reads the map back from its file, so the bot drives what was stored.
// CreateLocalMap returns no status; objects left in SpawnedObjs are the sign that it did not save.
void CreativeManager::ValidateMap() {
    CreateLocalMap();
    // Not saved (an error is shown, or the objects are still being edited): nothing to drive.
    if (Shown(ErrorHolder) || !SpawnedObjs.empty()) return;
    OpenResult opened = MapLibrary::Open(LoadedMap, ActiveUserName);
    if (opened.status != MapLibraryStatus::Ok) {
        ShowLibraryFailure(opened.status);
        return;
    }
    MapValidation* validation = gameObject().GetComponent<MapValidation>();
    if (!validation) validation = gameObject().AddComponent<MapValidation>();
    // Copied because LoadedMap may name another map by the time the run ends, and the time must go
    // to the map that was driven.
    const std::string map = LoadedMap;
    validation->Done = [this, map](const MapValidation& v) {
        // A finish shows on the challenge's own completion panel; a failure says where it stopped.
        if (v.State == MapValidationState::Finished)
            Prefs::SetFloat(PrefsKeys::MapAuthorTime(map), v.FinishTime);
        else
            OpenError("VALIDATE: " + v.Message);
    };
    if (!validation->Begin(*this, opened.map)) OpenError("VALIDATE: " + validation->Message);
}

// The file is opened before anything is cleared, so a failed open leaves the dialog and the placed
// objects untouched.
void CreativeManager::BuildLocalMap() {
    OpenResult opened = MapLibrary::Open(LoadedMap, ActiveUserName);
    if (opened.status != MapLibraryStatus::Ok) {
        ShowLibraryFailure(opened.status == MapLibraryStatus::BadName ? MapLibraryStatus::MissingMap : opened.status);
        return;
    }
    Show(MapDialog, false);
    DeleteAllSpawnedObjs();
    ClearLastCourse();
    Show(Main, false);
    Show(CreateUI, true);
    MapType = opened.map.mapType.value_or(MapType);
    // A map without a time line keeps the current time.
    ChallengTime = opened.map.challengeTime.value_or(ChallengTime);
    for (GameObject* go : SpawnMapObjects(opened.map, CreativeSpawnableHolder.get())) {
        SpawnedObjs.emplace_back(go);
        if (CreativeBlock* block = go->GetComponent<CreativeBlock>()) block->CreativeChange();
    }
}

// There is no break after a match: two catalogue entries with the same PartNameId give two copies,
// and an id with no entry gives none. The result can therefore differ in length from map.objects.
std::vector<GameObject*> CreativeManager::SpawnMapObjects(const MapData& map, Transform* parent) {
    std::vector<GameObject*> out;
    Scene& scene = gameObject().scene();
    for (const MapObject& o : map.objects) {
        for (const auto& preview : Objs) {
            CreativeTool* tool = preview ? preview->GetComponent<CreativeTool>() : nullptr;
            if (!tool || !tool->Part || tool->PartNameId != o.nameId) continue;
            GameObject* go = scene.Instantiate(tool->Part, o.position, Quaternion::identity(), parent);
            if (!go) continue;
            go->transform().SetEulerAngles(o.eulerAngles);
            out.push_back(go);
        }
    }
    return out;
}

void CreativeManager::GetMyMaps() {
    Scene& scene = gameObject().scene();
    for (const auto& entry : SpawnedLocalBtns)
        if (entry) scene.Destroy(&entry->gameObject());
    SpawnedLocalBtns.clear();
    ListResult list = MapLibrary::ListOwnMaps(ActiveUserName);
    // Without a prefab no entries are built, but the files found for deletion are still queued
    // below.
    for (size_t i = 0; i < list.entries.size() && LocalMapBtnPrefab; ++i) {
        const MapListEntry& e = list.entries[i];
        GameObject* go = scene.Instantiate(LocalMapBtnPrefab, {}, Quaternion::identity(), LocalScrollParent.get());
        MapBtnSc* entry = go ? go->GetComponent<MapBtnSc>() : nullptr;
        if (!entry) {
            if (go) scene.Destroy(go);
            continue;
        }
        // Rows are 58 apart and 52 high, leaving 3 above and below: entry 0 sits at y -3, entry 2
        // at -119.
        if (auto* rt = go->GetComponent<RectTransform>())
            rt->Place(UiAnchor::Top, {0, -kEntryHeight * static_cast<float>(i) - 3}, {340, kEntryHeight - 6});
        entry->SetLocal(static_cast<int>(i), e.name, e.user, this);
        // -1 marks a file that gives no map type.
        tempMapType = e.mapType.value_or(-1);
        entry->TheEffect(tempMapType);
        SpawnedLocalBtns.emplace_back(entry);
    }
    // Sizes the scroll content to the rows built: three entries give 174.
    if (LocalScrollParent)
        if (auto* content = LocalScrollParent->gameObject().GetComponent<RectTransform>())
            content->sizeDelta.y = kEntryHeight * static_cast<float>(SpawnedLocalBtns.size());
    PathToDelete.insert(PathToDelete.end(), list.pathsToDelete.begin(), list.pathsToDelete.end());
}

// The selection is dropped and the selection tool chosen even when the call ends at the sign-in
// panel.
void CreativeManager::OpenMyMaps() {
    LoadedMap.clear();
    AssignPart(0);
    if (!UserUsable()) {
        OpenLogin();
        return;
    }
    Show(MainSelection, false);
    Show(LoadMap, true);
    GetMyMaps();
}

void CreativeManager::AssigNewLocalMap(const std::string& TheN) {
    LoadedMap = TheN;
    ActiveMapId = 0;
    Show(MapDialog, true);
}

// Server copies are deleted by requests that finish later; the local file goes at once and does
// not wait for them or depend on their success.
void CreativeManager::DeletMap() {
    Show(MapDialog, false);
    if (!OwnMapLoaded()) return OpenError("Map not found");
    if (MapServer)
        for (size_t i : OwnServerMaps()) {
            auto task = std::make_shared<net::Task<MapServerAnswer>>(MapServer->Delete(TheMapIds[i]));
            KeepPost(task);
            // The answer can arrive after this object is destroyed, so the callback goes through a
            // Ref and checks it before touching the error text.
            Ref<CreativeManager> self(this);
            task->OnComplete([self](const net::Task<MapServerAnswer>& t) {
                CreativeManager* m = self.get();
                const std::string said = t.Failed() ? t.Error().message : t.Value().body;
                Debug::Log("DeleteMap: " + said);
                if (m && t.Failed() && m->specialDDownloadErrors) m->specialDDownloadErrors->text = said;
            });
        }
    MapLibraryStatus status = MapLibrary::DeleteMap(LoadedMap, ActiveUserName);
    if (status != MapLibraryStatus::Ok) ShowLibraryFailure(status == MapLibraryStatus::BadName ? MapLibraryStatus::MissingMap : status);
    if (Shown(LoadMap)) GetMyMaps();
}

// The panel doubles as a lock: CreateLocalMap, ValidateMap and StopCreating all stop while it is
// shown.
void CreativeManager::OpenError(const std::string& ErrorMes) {
    if (ErrorText) ErrorText->text = ErrorMes;
    Show(ErrorHolder, true);
}

void CreativeManager::CloseError() { Show(ErrorHolder, false); }
// Clears only the flag; the warning itself disappears at the next CreativeNew check.
void CreativeManager::CloseDuplicateWarning() { IsDuplicateFile = false; }

void CreativeManager::OpenLogin() {
    Show(LoginPanel, true);
    Show(Main, false);
}

void CreativeManager::CloseCreativeLogin() {
    Show(LoginPanel, false);
    Show(Main, true);
}

// Leaves without saving: objects still placed are deleted.
void CreativeManager::StopCreating() {
    if (Shown(ErrorHolder)) return;
    Show(CreateMap, false);
    Show(Main, true);
    Show(CreateUI, false);
    Show(LoadMap, false);
    Show(MainSelection, true);
    DeleteAllSpawnedObjs();
}

void CreativeManager::CloseMyMaps() {
    Show(MainSelection, true);
    Show(LoadMap, false);
}

void CreativeManager::CloseDownloadMaps() {
    Show(MainSelection, true);
    Show(DownloadMap, false);
}

void CreativeManager::CloseCreateNew() {
    Show(MainSelection, true);
    Show(CreateMap, false);
}

void CreativeManager::OpenEditName() {
    // Starts the rename from the current name; CreativeNew then reads it back as
    // CreativeEditedName.
    if (EditCreativeNameInput) EditCreativeNameInput->text = LoadedMap;
    Show(EditNameUI, true);
}

void CreativeManager::CloseEditName() { Show(EditNameUI, false); }
void CreativeManager::CloseMapDialog() { Show(MapDialog, false); }

// A missing preference reads as an empty name, which counts as no user: the name label is hidden
// and the notice shown in its place.
void CreativeManager::ActiveUserMan() {
    ActiveUserName = Prefs::GetString(std::string(PrefsKeys::ActiveUser), "");
    if (ActiveUserText) ActiveUserText->text = ActiveUserName;
    Show(NoActiveUserText, ActiveUserName.empty());
    if (ActiveUserText) ActiveUserText->gameObject().SetActive(!ActiveUserName.empty());
}

}  // namespace isles
