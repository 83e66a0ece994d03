#pragma once
/// Creative mode on the GameController object: the local map library (create, rename, save,
/// reopen, list and delete the player's map files, with the deferred deletion of empty maps)
/// and the map editor's late frame (placement ray, snapping, highlighting, placing, deleting),
/// with the handlers the creative screens' buttons call by name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "creative/MapFile.h"
#include "creative/MapLibrary.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "progression/CreativeManagerFace.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "online/MapServerClient.h"

namespace isles {

class CardManager;
class FirebaseManager;
class Challenge;
class CreativeTool;
class FreePlayCreative;
class GameManager;
class Optimisation;
class MapBtnSc;
class RayCast;

class CreativeManager : public CreativeManagerFace {
public:
    // Library state.
    // LoadedMap (the map in use; empty when none is selected), ActiveMapId, AdventureCards and
    // WhichObj are declared on CreativeManagerFace.
    /// Game type of the map in the editor (0 challenge, 1 adventure, 2 zombie war, 3 free play).
    int MapType = 0;
    /// The last create or rename failed because the name was taken.
    bool IsDuplicateFile = false;
    /// Files to delete on the next editor frame (old names after a rename, empty maps).
    std::vector<std::string> PathToDelete;
    std::vector<Ref<MapBtnSc>> SpawnedLocalBtns;
    /// Builds one own-map list entry (carries a MapBtnSc).
    Template LocalMapBtnPrefab;
    /// The list container the entries go under.
    Ref<Transform> LocalScrollParent;
    int tempMapType = 0;
    Ref<InputField> CreativeNameInput;
    std::string CreativeNewName;
    Ref<Button> CreativeNewStartBtn;
    Ref<InputField> EditCreativeNameInput;
    std::string CreativeEditedName;
    Ref<Button> CreativeEditNameStartBtn;
    Ref<GameObject> Main, MainSelection, CreateMap, LoadMap, CreateUI, MapDialog, EditNameUI;
    Ref<GameObject> DuplicateWarning, DuplicateEditWarning, ErrorHolder;
    Ref<Text> ErrorText;
    /// The game-type chooser of the new-map panel.
    Ref<GameObject> GameTypeChooser;
    /// The sign-in panel shown when there is no usable user.
    Ref<GameObject> LoginPanel;
    /// The online maps panel.
    Ref<GameObject> DownloadMap;
    Ref<GameObject> NoActiveUserText;

    // Editor state.
    Ref<GameManager> TheMan;
    /// The catalogue's previews, by entry; entry 0 is the selection tool.
    std::vector<Ref<GameObject>> Objs;
    /// The catalogue buttons, parallel to Objs.
    std::vector<Ref<Button>> PartsBtn;
    Ref<GameObject> ToolsHolder, ChallengeHolder, AdventureHolder, ZombieHolder, AdminToolsHolder;
    Ref<Button> ToolsBtn, AdminToolsBtn, GameTypeBtn;
    Ref<Text> GameTypeText;
    Ref<GameObject> CreativeUi, PartsUI;
    /// The preview holder (shown in creative mode), its pivot that follows the camera, the camera.
    Ref<GameObject> CreativePartHolder;
    Ref<Transform> CreativePivot, TheCam;
    Ref<Slider> DistSlider;
    /// Distance of the preview ahead of the camera when the ray hits nothing.
    float Dist = 10;
    /// Holds the selected preview.
    Ref<Transform> CreativeToolHolder;
    /// Parent of the placed objects.
    Ref<Transform> CreativeSpawnableHolder;
    Ref<RayCast> RayF;
    /// The placed objects, in placement order.
    std::vector<Ref<GameObject>> SpawnedObjs;
    std::shared_ptr<Material> HighlightMat, RotateMat;
    Ref<GameObject> HighLightBtns, HighLightRotBtns;
    /// Seconds of a challenge map.
    float ChallengTime = 20;
    Ref<Text> ChallengeTimeText;
    /// The snap point of the selected preview that joins the hit block.
    int WhichSnap = 0;
    /// Degrees of one rotate step, 0..90.
    int RotateAmount = 90;
    Ref<Text> RotateText;
    /// The button that enters creative mode.
    Ref<GameObject> CreativeBtn;
    /// Connectivity indicators: failed, succeeded; `connected` is the last check's result.
    Ref<GameObject> NotConnectedImg, ConnectedImg;
    bool connected = false;
    /// The user id of the account that sees the admin tools (a setting; empty: nobody).
    std::string AdminUid;

    // Map runs.
    /// Handed to the challenge, which does not use it.
    float LowestPos = 1000000;
    /// Carries the FreePlayCreative of a free-play map from the online list.
    Ref<GameObject> FreePlayHolder;
    /// Parent of a course map's blocks: shown, and solid, from the moment the map runs until the
    /// next run clears the course.
    Ref<Transform> CourseObjectsHolder;
    /// The rating panel after a run, its rating buttons, and the button that opens them.
    Ref<GameObject> RuntimeRate, RuntimeRateBtns, RuntimeRateBtnToggle;
    /// An online map was run by UnLoadExtraMap.
    bool IsExtraMapLoaded = false;
    Ref<Optimisation> TheOpt;
    /// The owner of the online map last chosen.
    std::string LoadedMapOwner;
    /// The map key of the chosen online map (its file stem).
    std::string DownloadMapName;
    /// The online map dialog.
    Ref<GameObject> DownloadedMapDialog;
    /// The objects of a zombie-war map run from the online list; the next run destroys them.
    std::vector<Ref<GameObject>> ZombieWarObjs;

    // Map server (the list of its maps is the first DownloadedMapsNo entries of the online list).
    Ref<InputField> UsernameR, PasswordR, EmailR;
    Ref<GameObject> RegisterdFailObj;
    Ref<Text> RegisterFailText;
    Ref<GameObject> RegisteredSuccessObj;
    Ref<InputField> UsernameLogin, PasswordLogin;
    Ref<GameObject> LoginFailObj;
    Ref<Text> LoginFailText;
    Ref<GameObject> LoginSuccessObj;
    /// The map server's registration panel (the login panel is LoginPanel).
    Ref<GameObject> RegisterPanel;
    /// How many entries at the start of the online list are map-server maps.
    int DownloadedMapsNo = 0;
    /// Download and delete errors of the map server.
    Ref<Text> specialDDownloadErrors;
    /// The map server; none when no address is set.
    std::shared_ptr<MapServerClient> MapServer;

    // Online map browser.
    Ref<FirebaseManager> TheFirebaseMan;
    /// The last online entry chosen.
    int WhichM = 0;
    Template DownloadMapBtnPrefab;
    Ref<Transform> DownloadScrollParent;
    std::vector<Ref<MapBtnSc>> SpawnedDownloadBtns;
    /// Either list refreshed once (the own list refreshes only until then).
    bool FinishedRefresh = false;
    /// Empty-list indicators of the own and the online list.
    Ref<GameObject> MyMapLoad, DownloadedMapLoad;
    /// The online entries in the order TheOrder was taken from.
    std::vector<Ref<MapBtnSc>> DownloadPosOrder;
    std::vector<float> TheOrder;
    /// Seconds: the next list refresh.
    float timestamprefresh = 0;
    float tempcheck = 0;

    // Library operations.
    /// Creates (IsEdit false) or renames (true) the loaded map's file under NewName.
    MapLibraryStatus CreateNewText(const std::string& NewName, bool IsEdit);
    void StartCreating();
    void EditName();
    /// The name checks of the new-map and rename panels (every editor frame).
    void CreativeNew();
    void WhichGameType(int Which);
    void CreateNew();
    /// Saves the placed objects to the loaded map's file.
    void CreateLocalMap();
    /// Saves the map, then the driver bot runs its challenge; the result is shown and a finish
    /// time kept in the prefs as the author's time.
    void ValidateMap();
    /// Reopens the loaded map in the editor.
    void BuildLocalMap();
    /// Rebuilds the list of own maps.
    void GetMyMaps();
    void OpenMyMaps();
    void AssigNewLocalMap(const std::string& TheN);
    void DeletMap();
    void OpenError(const std::string& ErrorMes);
    void CloseError();
    void CloseDuplicateWarning();
    void OpenLogin();
    void OpenRegister();
    /// Hides the sign-in panel and shows the main creative menu again.
    void CloseCreativeLogin();
    void StopCreating();
    void CloseMyMaps();
    void CloseDownloadMaps();
    void CloseCreateNew();
    void OpenEditName();
    void CloseEditName();
    void CloseMapDialog();
    /// ActiveUserName from the "ActiveUser" preference, and the user labels.
    void ActiveUserMan();
    /// The map reading routine's object step: a copy of every catalogue entry whose template
    /// carries each object's NameId, at the object's position and Euler angles, under parent.
    std::vector<GameObject*> SpawnMapObjects(const MapData& map, Transform* parent);

    // Editor handlers.
    void AssignPart(int WhichPart);
    void Refresh(int whichob);
    void OpenTools();
    void OpenAdminTools();
    void OpenGameTypeTools();
    void SpawnBuild();
    void DeleteBlock();
    void ChangeSnap();
    void RotX(int Amount);
    void RotY(int Amount);
    void RotZ(int Amount);
    void ResetRot();
    void AddRotateAmount(int Amount);
    void AddChallengeTime(float Time);
    void ToggleUI();
    void DeleteAllSpawnedObjs();
    void HighLight() override;
    void HighLightRot() override;
    void RevertHighLight() override;
    void RevertHighLightRot() override;

    // Map server.
    void Login();
    void Register();
    /// Publishes LoadedMap: to the map server when it is the owner's server map, else into slot Which.
    void Publish(int Which);
    /// Writes online entry WhichM's map from the map server into its local file.
    void DownLoadPart(int WhichM);
    /// Starts the connectivity check; `connected` follows once it is done.
    void CheckConnection();
    void CloserLoginSuccess();
    void CloseLogin();
    void CloserLoginFail();
    void CloserRegisterdSuccess();
    void CloseRegister();
    void CloserRegisterdFail();
    void ClosePublishSuccess();
    void CloserPublishFail();

    // Online map browser.
    void OpenDownloadMaps();
    /// Destroys the online entries and empties the online list.
    void GeneralRefresh();
    void CloseDownloadedMapDialog();
    /// Empties publish slot Which.
    void DeleteMap(int Which);
    /// Rates the map just played.
    void RateMap(int HowMuch);
    /// The list refresh of every editor frame.
    void MyMapsManager();
    /// Keeps the online entries in step with the online list, highest score first.
    void NewGetDownloadedMaps();
    /// The online entries' map names as the list shows them, top first, comma separated.
    std::string OnlineListOrder() const;
    /// Runs online entry whichBtn at once.
    void TheAssigNewDownloadedMap(int whichBtn);
    bool AcceptsOnlineMap(const std::string& name, const std::string& owner) const override;
    bool StoreOnlineMap(const std::string& name, const std::string& owner, const std::string& text, bool isOwn) override;
    void ShowOwnRatings(const RatingTotals& totals) override;

    // Map runs.
    /// Plays the own map LoadedMap (the map dialog's play button).
    void RunLocalMap();
    /// Plays a map already read (the own map, or one a validation loads from any file).
    void RunMap(const MapData& map);
    /// Plays a map from the online list: the file stem is LoadedMap + ActiveUserName when
    /// IsDownloaded, else DownloadMapName.
    void RunDownloadedMap(bool IsDownloaded);
    /// Runs online entry 0 when creative mode is open, a challenge runs, or none is pending.
    void UnLoadExtraMap();
    /// Shows the rating buttons in place of the button that opens them.
    void OpenRate();
    /// Selects online entry whichBtn without running it.
    void AssigNewDownloadedMap(int whichBtn);
    /// The loaded map's number, stored on its first run.
    int MapNumber() const;
    /// The rating panel of a finished run (every editor frame outside creative mode).
    void RuntimeRatePanel();

    /// The selected entry's preview tool, or null (the selection tool has none).
    CreativeTool* SelectedTool() const;
    /// Whether the ray's hit may be deleted now: the selection tool is active and the hit is not static.
    bool CanDeleteHit() const;
    /// Drops placed objects that were destroyed, keeping the order.
    void PruneSpawnedObjs();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    /// The blocks of the last run's course leave the world once the editor opens a map, so the
    /// editor never shows or hits a copy it cannot delete; a course being driven stays.
    void ClearLastCourse();
    void BindHandlers();
    bool InCreative() const;
    bool UserUsable() const;
    void ShowLibraryFailure(MapLibraryStatus status);
    void EditorFrame();
    void BindOnlineHandlers();
    /// True when LoadedMap is a map file of the active user (its line 2 names the user).
    bool OwnMapLoaded() const;
    /// Indices of the owner's own map-server maps named LoadedMap.
    std::vector<size_t> OwnServerMaps() const;
    void MapServerFailure(const Ref<GameObject>& fail, const Ref<Text>& text, const std::string& message);
    /// Keeps a request running until it finishes; finished ones are dropped on the next call.
    template <typename T> void KeepPost(const std::shared_ptr<net::Task<T>>& task) {
        std::erase_if(pendingPosts_, [](const auto& p) { return p.second(); });
        pendingPosts_.emplace_back(task, [task] { return task->IsDone(); });
    }
    std::vector<std::pair<std::shared_ptr<void>, std::function<bool()>>> pendingPosts_;
    void PlaceFromRay(GameObject* preview, CreativeTool* tool, bool cycleSnap);
    void SetTabs(Button* off);
    void ShowOnly(GameObject* holder);
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    static void Show(const Ref<GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    }
    std::string lastGameTypeText_;
};

}  // namespace isles
