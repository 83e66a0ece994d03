// The map editor half of CreativeManager: the late editor frame and the editor's handlers.
#include "creative/CreativeManager.h"

#include <algorithm>

#include "characters/Player.h"
#include "core/GameManager.h"
#include "common/PrefsKeys.h"
#include "common/CreativeBlock.h"
#include "common/CreativeTool.h"
#include "creative/MapBtnSc.h"
#include "common/RayCast.h"
#include "common/Snap.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handlers.h"
#include "online/ActiveOnlineSettings.h"

namespace isles {

// Fills in only what has not been set: an existing TheMan, AdminUid or MapServer is kept. Without
// online settings AdminUid may stay empty, which keeps the admin button hidden in EditorFrame().
void CreativeManager::Awake() {
    if (!TheMan) TheMan = gameObject().GetComponent<GameManager>();
    if (RayF) RayF->TheMan = this;
    if (const auto& online = ActiveOnlineSettings::Get()) {
        if (AdminUid.empty()) AdminUid = online->adminUid;
        if (!MapServer && online->HasRemoteMapServer()) MapServer = std::make_shared<MapServerClient>(online->mapServerUrl);
    }
    BindHandlers();
    BindOnlineHandlers();
}

// Makes sure a user name is stored before ActiveUserMan() runs, then brings the preview and part
// buttons in line with the current WhichObj.
void CreativeManager::Start() {
    MapFile::RemoveStaleTemporaries();
    // Maps can be made before any sign-in.
    const std::string key(PrefsKeys::ActiveUser);
    if (Prefs::GetString(key, "").empty()) {
        Debug::Log("NoName");
        Prefs::SetString(key, "Guest");
    } else {
        Debug::Log("HasName");
    }
    ActiveUserMan();
    Refresh(WhichObj);
    CheckConnection();
}

// Connects the names used by buttons and other callers to the methods. Renaming a string here
// breaks whatever refers to it by that name.
void CreativeManager::BindHandlers() {
    // Wraps a function that takes the manager and the argument, so the entries below need no
    // capture of their own; those with a parameter read it as a number or text.
    auto bind = [this](const char* name, auto fn) {
        BindHandler(name, [this, fn](const HandlerArg& arg) { fn(*this, arg); });
    };
    using M = CreativeManager;
    using A = const HandlerArg&;
    bind("StartCreating", [](M& m, A) { m.StartCreating(); });
    bind("EditName", [](M& m, A) { m.EditName(); });
    bind("WhichGameType", [](M& m, A a) { m.WhichGameType(a.Int()); });
    bind("CreateNew", [](M& m, A) { m.CreateNew(); });
    bind("CreateLocalMap", [](M& m, A) { m.CreateLocalMap(); });
    bind("ValidateMap", [](M& m, A) { m.ValidateMap(); });
    bind("BuildLocalMap", [](M& m, A) { m.BuildLocalMap(); });
    bind("OpenMyMaps", [](M& m, A) { m.OpenMyMaps(); });
    bind("AssigNewLocalMap", [](M& m, A a) { m.AssigNewLocalMap(a.text()); });
    bind("DeletMap", [](M& m, A) { m.DeletMap(); });
    bind("OpenError", [](M& m, A a) { m.OpenError(a.text()); });
    bind("CloseError", [](M& m, A) { m.CloseError(); });
    bind("CloseDuplicateWarning", [](M& m, A) { m.CloseDuplicateWarning(); });
    bind("OpenLogin", [](M& m, A) { m.OpenLogin(); });
    bind("CloseCreativeLogin", [](M& m, A) { m.CloseCreativeLogin(); });
    bind("StopCreating", [](M& m, A) { m.StopCreating(); });
    bind("CloseMyMaps", [](M& m, A) { m.CloseMyMaps(); });
    bind("CloseDownloadMaps", [](M& m, A) { m.CloseDownloadMaps(); });
    bind("CloseCreateNew", [](M& m, A) { m.CloseCreateNew(); });
    bind("OpenEditName", [](M& m, A) { m.OpenEditName(); });
    bind("CloseEditName", [](M& m, A) { m.CloseEditName(); });
    bind("CloseMapDialog", [](M& m, A) { m.CloseMapDialog(); });
    bind("AssignPart", [](M& m, A a) { m.AssignPart(a.Int()); });
    bind("OpenTools", [](M& m, A) { m.OpenTools(); });
    bind("OpenAdminTools", [](M& m, A) { m.OpenAdminTools(); });
    bind("OpenGameTypeTools", [](M& m, A) { m.OpenGameTypeTools(); });
    bind("SpawnBuild", [](M& m, A) { m.SpawnBuild(); });
    bind("DeleteBlock", [](M& m, A) { m.DeleteBlock(); });
    bind("ChangeSnap", [](M& m, A) { m.ChangeSnap(); });
    bind("RotX", [](M& m, A a) { m.RotX(a.Int()); });
    bind("RotY", [](M& m, A a) { m.RotY(a.Int()); });
    bind("RotZ", [](M& m, A a) { m.RotZ(a.Int()); });
    bind("ResetRot", [](M& m, A) { m.ResetRot(); });
    bind("AddRotateAmount", [](M& m, A a) { m.AddRotateAmount(a.Int()); });
    bind("AddChallengeTime", [](M& m, A a) { m.AddChallengeTime(a.Float()); });
    bind("ToggleUI", [](M& m, A) { m.ToggleUI(); });
    bind("DeleteAllSpawnedObjs", [](M& m, A) { m.DeleteAllSpawnedObjs(); });
}

bool CreativeManager::InCreative() const { return TheMan && TheMan->IsCreative; }

// Null for an index outside Objs, an empty slot or a part without a CreativeTool, so callers have
// to test the result.
CreativeTool* CreativeManager::SelectedTool() const {
    if (WhichObj < 0 || WhichObj >= static_cast<int>(Objs.size()) || !Objs[WhichObj]) return nullptr;
    return Objs[WhichObj]->GetComponent<CreativeTool>();
}

// Deleting needs part 0 selected and a current hit. A hit without a CreativeBlock passes as well,
// but DeleteBlock() destroys only what is listed in SpawnedObjs.
bool CreativeManager::CanDeleteHit() const {
    if (WhichObj != 0 || !RayF || !RayF->HasHit || !RayF->HitObj) return false;
    CreativeBlock* block = RayF->HitObj->GetComponent<CreativeBlock>();
    return !block || !block->IsStatic;
}

// Drops entries whose object is gone or already being destroyed, so the list holds live blocks
// only.
void CreativeManager::PruneSpawnedObjs() {
    std::erase_if(SpawnedObjs, [](const Ref<GameObject>& go) { return !go || go->isDestroying(); });
}

void CreativeManager::LateUpdate() { EditorFrame(); }

// One editor frame. The connection icons, admin button and creative button are updated in any
// mode; everything after the InCreative() test runs only while creating. The order then matters:
// clean the lists, cast the ray, place the preview, and only then spawn.
void CreativeManager::EditorFrame() {
    Show(NotConnectedImg, !connected);
    Show(ConnectedImg, connected);
    // Only the authenticated user id counts: names can be chosen by anyone.
    if (AdminToolsBtn) AdminToolsBtn->gameObject().SetActive(!AdminUid.empty() && SignedInUid == AdminUid);
    bool challengeOn = TheMan && (TheMan->InChallenge || TheMan->PrevChallenge);
    bool shopOpen = TheMan && TheMan->TheShop && TheMan->TheShop->IsShop;
    // Nor over the pause panels, the full map or a photo.
    const bool hudAside = TheMan && (TheMan->IsPaused || TheMan->IsMap || (TheMan->HudCanvas && !TheMan->HudCanvas->enabled()));
    // The way into creative mode is offered only when no challenge, shop, pause, map or hidden HUD
    // is in the way.
    Show(CreativeBtn, !challengeOn && !shopOpen && !InCreative() && !hudAside);
    // InCreative() is false without a game manager, so the code below this block may use TheMan
    // without testing it.
    if (!InCreative()) {
        Show(CreativeUi, false);
        Show(CreativePartHolder, false);
        RuntimeRatePanel();
        return;
    }
    if (RotateText) RotateText->text = std::to_string(RotateAmount);
    MyMapsManager();
    // Each queued path is handed over once; the queue is emptied right after, so nothing is
    // repeated next frame.
    for (const std::string& path : PathToDelete) MapLibrary::DeleteDeferred(path);
    PathToDelete.clear();
    // The player cannot stay in a vehicle while the editor screen is open.
    if (Shown(CreateUI) && TheMan->TheP && TheMan->TheP->InVehicle) TheMan->TheP->ExitVehicleActions();
    ActiveUserMan();
    // Must come before the test below, which would otherwise count blocks that are already gone.
    PruneSpawnedObjs();
    // Placed blocks do not outlive the editor session: they are removed as soon as the Main panel
    // shows.
    if (Shown(Main) && !SpawnedObjs.empty()) DeleteAllSpawnedObjs();
    Show(CreativeUi, true);
    Show(CreativePartHolder, true);

    // Null when the index is out of range or the slot is empty; the code below and PlaceFromRay()
    // accept that.
    GameObject* preview = WhichObj >= 0 && WhichObj < static_cast<int>(Objs.size()) ? Objs[WhichObj].get() : nullptr;
    CreativeTool* tool = SelectedTool();
    // Editor keys act only on the editor screen and never while a name is being typed.
    bool keys = Shown(CreateUI) && !InputField::focused();
    // Comes before anything below reads HasHit, HitObj or HitPos.
    if (RayF) RayF->CreativeRaycast(RayF->Dist, RayCast::IgnoreRaycastLayer, preview);
    if (RayF && RayF->HasHit) {
        bool deletable = CanDeleteHit();
        // During a hit exactly one of the two button groups is asked for: delete for a deletable
        // target, the other for the rest.
        Show(HighLightBtns, deletable);
        Show(HighLightRotBtns, !deletable);
        // DeleteBlock() clears HitObj, so the PlaceFromRay() call that follows finds no snap on
        // the other side and uses HitPos.
        if (deletable && keys && Input::GetKeyDown(Key::Delete)) DeleteBlock();
        PlaceFromRay(preview, tool, keys && Input::GetKeyDown(Key::R));
    } else {
        Show(HighLightBtns, false);
        Show(HighLightRotBtns, false);
        RevertHighLight();
        RevertHighLightRot();
        // With nothing hit, the preview returns to its parent's origin instead of staying at the
        // last surface.
        if (tool && tool->TargetObj) tool->TargetObj->SetLocalPosition({});
        if (CreativePivot && TheCam) {
            CreativePivot->SetPosition(TheCam->position());
            CreativePivot->SetEulerAngles(TheCam->eulerAngles());
        }
    }
    // Without a slider Dist keeps the value of its field.
    if (DistSlider) Dist = DistSlider->value();
    if (tool && CreativeToolHolder) {
        Vector3 p = CreativeToolHolder->localPosition();
        // Keeps the holder's x, while the height comes from the selected tool and the depth from
        // Dist.
        CreativeToolHolder->SetLocalPosition({p.x, tool->YPos, Dist});
    }
    // Runs after the placement above, so SpawnBuild() copies the target's pose from this frame.
    if (keys && Input::GetKeyDown(Key::F)) SpawnBuild();
    CreativeNew();
    if (ChallengeTimeText) ChallengeTimeText->text = Format::G7(ChallengTime);
    // A map type other than 0, 1 or 2 leaves the label as it was.
    if (GameTypeText) {
        if (MapType == 1) GameTypeText->text = "ADVENTURE TOOLS";
        else if (MapType == 0) GameTypeText->text = "CHALLENGE TOOLS";
        else if (MapType == 2) GameTypeText->text = "ZOMBIE TOOLS";
    }
}

// Moves the preview to the ray's hit. When both it and the hit object have snap points, the chosen
// points are brought together; otherwise the target goes to the bare hit position. RayF must be
// set, as it is read without a test.
void CreativeManager::PlaceFromRay(GameObject* preview, CreativeTool* tool, bool cycleSnap) {
    Snap* own = preview ? preview->GetComponentInChildren<Snap>() : nullptr;
    Snap* other = RayF->HitObj ? RayF->HitObj->GetComponentInChildren<Snap>() : nullptr;
    if (own && other && !own->SnapObjs.empty()) {
        // WhichSnap may come from a part with more snap points, so it is brought back into range
        // before it is used as an index.
        if (WhichSnap >= static_cast<int>(own->SnapObjs.size()) || WhichSnap < 0) WhichSnap = 0;
        if (cycleSnap) ChangeSnap();
        int target = RayF->WhichSnap;
        // Moves the tool's target when there is one, else the object that holds the snap points.
        Transform* moved = tool && tool->TargetObj ? tool->TargetObj.get() : &own->transform();
        if (target >= 0 && target < static_cast<int>(other->SnapObjs.size()) && other->SnapObjs[target] &&
            own->SnapObjs[WhichSnap]) {
            // The offset keeps the part's shape while its snap point lands on the other. With the
            // part at x 10, its snap at 12 and the target snap at 5, the offset is -2 and the part
            // goes to 3, which puts its snap at 5.
            Vector3 offset = moved->position() - own->SnapObjs[WhichSnap]->position();
            moved->SetPosition(other->SnapObjs[target]->position() + offset);
        }
    } else if (tool && tool->TargetObj) {
        tool->TargetObj->SetPosition(RayF->HitPos);
    }
}

// The index is stored even when it lies outside Objs; Refresh() then changes nothing and
// SelectedTool() returns null.
void CreativeManager::AssignPart(int WhichPart) {
    WhichObj = WhichPart;
    Refresh(WhichPart);
}

// Shows one preview and disables its button to mark the selection. The range test comes first, so
// a bad index leaves the present preview visible.
void CreativeManager::Refresh(int whichob) {
    if (whichob < 0 || whichob >= static_cast<int>(Objs.size())) return;
    for (const auto& o : Objs) Show(o, false);
    for (const auto& b : PartsBtn)
        if (b) b->interactable = true;
    Show(Objs[whichob], true);
    // PartsBtn may be shorter than Objs; a part without a button is still shown.
    if (whichob < static_cast<int>(PartsBtn.size()) && PartsBtn[whichob]) PartsBtn[whichob]->interactable = false;
}

// The button of the open tab is disabled and the others are enabled, so the open tab cannot be
// pressed again.
void CreativeManager::SetTabs(Button* off) {
    for (Button* b : {ToolsBtn.get(), AdminToolsBtn.get(), GameTypeBtn.get()})
        if (b) b->interactable = b != off;
}

// Passing null hides all five holders, since no existing holder equals it.
void CreativeManager::ShowOnly(GameObject* holder) {
    for (const auto& h : {ToolsHolder, ChallengeHolder, AdventureHolder, ZombieHolder, AdminToolsHolder})
        if (h) h->SetActive(h.get() == holder);
}

void CreativeManager::OpenTools() {
    SetTabs(ToolsBtn.get());
    ShowOnly(ToolsHolder.get());
}

void CreativeManager::OpenAdminTools() {
    SetTabs(AdminToolsBtn.get());
    ShowOnly(AdminToolsHolder.get());
}

void CreativeManager::OpenGameTypeTools() {
    SetTabs(GameTypeBtn.get());
    // Selects part 0, the selection that CanDeleteHit() requires.
    AssignPart(0);
    Show(AdminToolsHolder, false);
    // Types 0 to 3 each have a panel, with 3 using the general tools. For another type the pointer
    // is null and the remaining panels stay as they are.
    const Ref<GameObject>* panel = MapType == 1   ? &AdventureHolder
                                   : MapType == 2 ? &ZombieHolder
                                   : MapType == 0 ? &ChallengeHolder
                                   : MapType == 3 ? &ToolsHolder
                                                  : nullptr;
    if (panel) ShowOnly(panel->get());
}

// Places a copy of the selected part at the preview target, so snapping done by PlaceFromRay()
// carries over to position and rotation.
void CreativeManager::SpawnBuild() {
    CreativeTool* tool = SelectedTool();
    if (!tool || !tool->Part || !tool->TargetObj) return;
    GameObject* go = gameObject().scene().Instantiate(tool->Part, tool->TargetObj->position(), tool->TargetObj->rotation(),
                                                      CreativeSpawnableHolder.get());
    if (!go) return;
    if (CreativeBlock* block = go->GetComponent<CreativeBlock>()) block->CreativeChange();
    // This list is what deletion, highlight removal and the spawned counts work from; a block left
    // out of it could not be deleted in the editor.
    SpawnedObjs.emplace_back(go);
}

void CreativeManager::DeleteBlock() {
    // The delete button only shows for a deletable hit; a press that arrives otherwise does nothing.
    if (!CanDeleteHit()) return;
    GameObject* hit = RayF->HitObj.get();
    Scene& scene = gameObject().scene();
    // Only blocks placed by the editor are destroyed. Another object under the ray finds no match
    // and stays.
    std::erase_if(SpawnedObjs, [&](const Ref<GameObject>& go) {
        if (go.get() != hit) return false;
        scene.Destroy(hit);
        return true;
    });
    // Forgets the hit, so a second press before the next ray fails in CanDeleteHit().
    RayF->HitObj = nullptr;
    RayF->HasHit = false;
}

// Steps to the next snap point of the preview and wraps round: with three points the index runs 0,
// 1, 2, 0. Without snap points it ends at 0.
void CreativeManager::ChangeSnap() {
    GameObject* preview = WhichObj >= 0 && WhichObj < static_cast<int>(Objs.size()) ? Objs[WhichObj].get() : nullptr;
    Snap* snap = preview ? preview->GetComponentInChildren<Snap>(true) : nullptr;
    int count = snap ? static_cast<int>(snap->SnapObjs.size()) : 0;
    WhichSnap += 1;
    if (WhichSnap >= count) WhichSnap = 0;
}

// Amount is a multiple of the step: -1 with RotateAmount 45 takes 45 off x. Without a selected
// tool nothing happens.
void CreativeManager::RotX(int Amount) {
    if (CreativeTool* t = SelectedTool()) t->LocalRot.x += static_cast<float>(Amount * RotateAmount);
}
void CreativeManager::RotY(int Amount) {
    if (CreativeTool* t = SelectedTool()) t->LocalRot.y += static_cast<float>(Amount * RotateAmount);
}
void CreativeManager::RotZ(int Amount) {
    if (CreativeTool* t = SelectedTool()) t->LocalRot.z += static_cast<float>(Amount * RotateAmount);
}

// The step returns to 90 even when no tool is selected.
void CreativeManager::ResetRot() {
    if (CreativeTool* t = SelectedTool()) t->LocalRot = {};
    RotateAmount = 90;
}

// The step stays within 0 and 90: 80 plus 15 gives 90. At 0 the rotate handlers have no effect.
void CreativeManager::AddRotateAmount(int Amount) { RotateAmount = std::clamp(RotateAmount + Amount, 0, 90); }

// Five is the lower limit: 10 with -8 added gives 5, not 2. There is no upper limit.
void CreativeManager::AddChallengeTime(float Time) { ChallengTime = std::max(ChallengTime + Time, 5.f); }

void CreativeManager::ToggleUI() {
    // Reads the panel's own flag, so the toggle does not depend on whether its parents are active.
    if (PartsUI) PartsUI->SetActive(!PartsUI->activeSelf());
}

void CreativeManager::DeleteAllSpawnedObjs() {
    Scene& scene = gameObject().scene();
    for (const auto& go : SpawnedObjs)
        if (go) scene.Destroy(go.get());
    // Cleared at once, so later code in this frame does not meet blocks that are being destroyed.
    SpawnedObjs.clear();
}

// Restores the earlier looks first, so a block the ray has left does not keep the highlight.
// Terrain is never recoloured.
void CreativeManager::HighLight() {
    RevertHighLight();
    if (!RayF || !RayF->HitObj) return;
    CreativeBlock* block = RayF->HitObj->GetComponent<CreativeBlock>();
    if (block && block->NameId != "Terrain") block->ShowLook(HighlightMat, 1.2f);
}

void CreativeManager::HighLightRot() {
    RevertHighLightRot();
    if (!RayF || !RayF->HitObj) return;
    CreativeBlock* block = RayF->HitObj->GetComponent<CreativeBlock>();
    if (block && block->NameId != "Terrain") block->ShowLook(RotateMat, 1);
}

// Restores each placed block rather than only the last one, so no look is left behind when the ray
// jumps between blocks.
void CreativeManager::RevertHighLight() {
    for (const auto& go : SpawnedObjs)
        if (go)
            if (CreativeBlock* block = go->GetComponent<CreativeBlock>()) block->Revert();
    // A highlighted block that was not placed in this session (a map's fixed scenery) goes back too.
    if (RayF && RayF->PrevObj)
        if (CreativeBlock* block = RayF->PrevObj->GetComponent<CreativeBlock>()) block->Revert();
}

// Both highlights are undone by the same Revert(), so removing one also removes the other.
void CreativeManager::RevertHighLightRot() { RevertHighLight(); }

// Publishes the editor's state by name. Field() entries are tied to the variable itself, while
// ReadOnly() entries are worked out when read.
void CreativeManager::DeclareFields(FieldRegistry& f) {
    f.Field("LoadedMap", LoadedMap);
    f.Field("ActiveUserName", ActiveUserName);
    f.Field("MapType", MapType);
    f.Field("IsDuplicateFile", IsDuplicateFile);
    f.ReadOnly("PathToDelete", [this] {
        std::string paths;
        // Joins the paths with line breaks and puts none before the first.
        for (const std::string& path : PathToDelete) paths += (paths.empty() ? "" : "\n") + path;
        return FieldValue(paths);
    });
    f.Field("CreativeNewName", CreativeNewName);
    f.Field("CreativeEditedName", CreativeEditedName);
    f.Field("WhichObj", WhichObj);
    f.Field("Dist", Dist);
    f.Field("ChallengTime", ChallengTime);
    f.Field("WhichSnap", WhichSnap);
    f.Field("RotateAmount", RotateAmount);
    f.Field("connected", connected);
    f.ReadOnly("SpawnedCount", [this] {
        int n = 0;
        // Adds 1 for a live object and 0 otherwise, as blocks on their way out may still be in the
        // list.
        for (const auto& go : SpawnedObjs) n += go && !go->isDestroying();
        return FieldValue(n);
    });
    f.ReadOnly("SpawnedIds", [this] {
        std::string ids;
        for (const auto& go : SpawnedObjs) {
            CreativeBlock* block = go && !go->isDestroying() ? go->GetComponent<CreativeBlock>() : nullptr;
            // Objects without a CreativeBlock have no id and are left out, so this list can be
            // shorter than SpawnedCount.
            if (!block) continue;
            if (!ids.empty()) ids += ',';
            ids += block->NameId;
        }
        return FieldValue(ids);
    });
    f.ReadOnly("ListedMaps", [this] { return FieldValue(static_cast<int>(SpawnedLocalBtns.size())); });
    f.ReadOnly("OnlineMaps", [this] { return FieldValue(static_cast<int>(DownloadedMapActualNames.size())); });
    f.ReadOnly("OnlineEntries", [this] { return FieldValue(static_cast<int>(SpawnedDownloadBtns.size())); });
    f.ReadOnly("OnlineListOrder", [this] { return FieldValue(OnlineListOrder()); });
    f.Field("LoadedMapOwner", LoadedMapOwner);
    f.Field("DownloadMapName", DownloadMapName);
    f.ReadOnly("PublishSuccessText", [this] { return FieldValue(PublishSuccessText ? PublishSuccessText->text : std::string()); });
}

}  // namespace isles
