// The online half of CreativeManager: the map server's login, registration, publish, delete and
// download, the connectivity check, publish slots, the online list and ratings.
#include <algorithm>

#include "common/PrefsKeys.h"
#include "core/GameManager.h"
#include "creative/CreativeManager.h"
#include "creative/MapBtnSc.h"
#include "creative/TestPing.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/net/Connectivity.h"
#include "engine/platform/FileIO.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "online/ActiveOnlineSettings.h"
#include "online/FirebaseManager.h"

namespace isles {
namespace {

// Distance from one row of the online list to the next. NewGetDownloadedMaps makes each entry 6
// units shorter than this and sizes the scroll content as a multiple of it, so both follow when it
// changes.
constexpr float kEntryHeight = 58;

// An unassigned field counts as empty text, so callers need no null check of their own.
std::string TextOf(const Ref<InputField>& f) { return f ? f->text : std::string(); }

// A published text is stored only when it is a map: five header lines, a known game type on
// line 3 and a non-negative object count on line 5, naming this map and owner.
bool IsMapText(const std::string& text, const std::string& name, const std::string& owner) {
    MapData head = MapFile::Read(text);
    // The count is tested for presence before it is dereferenced. Name and owner must match
    // exactly here, without Compact, so a text saved for another map or user is turned down.
    return head.declaredCount && *head.declaredCount >= 0 && head.KnownType() && head.name == name && head.owner == owner;
}

}  // namespace

// Ties handler names to methods. The string is what gets looked up, and it is not always the
// method's name: "EditNameOpen" runs OpenEditName and "EditNameClose" runs CloseEditName. Rename a
// method freely, but keep its string.
void CreativeManager::BindOnlineHandlers() {
    // Turns a lambda taking manager and argument into a handler taking the argument alone, by
    // holding this. Handlers that ignore the argument leave it unnamed, the others read it with
    // Int().
    auto bind = [this](const char* name, auto fn) {
        BindHandler(name, [this, fn](const HandlerArg& arg) { fn(*this, arg); });
    };
    using M = CreativeManager;
    using A = const HandlerArg&;
    bind("Login", [](M& m, A) { m.Login(); });
    bind("Register", [](M& m, A) { m.Register(); });
    bind("Publish", [](M& m, A a) { m.Publish(a.Int()); });
    bind("DeleteMap", [](M& m, A a) { m.DeleteMap(a.Int()); });
    bind("DownLoadPart", [](M& m, A a) { m.DownLoadPart(a.Int()); });
    bind("OpenRegister", [](M& m, A) { m.OpenRegister(); });
    bind("CloserLoginSuccess", [](M& m, A) { m.CloserLoginSuccess(); });
    bind("CloseLogin", [](M& m, A) { m.CloseLogin(); });
    bind("CloserLoginFail", [](M& m, A) { m.CloserLoginFail(); });
    bind("CloserRegisterdSuccess", [](M& m, A) { m.CloserRegisterdSuccess(); });
    bind("CloseRegister", [](M& m, A) { m.CloseRegister(); });
    bind("CloserRegisterdFail", [](M& m, A) { m.CloserRegisterdFail(); });
    bind("ClosePublishSuccess", [](M& m, A) { m.ClosePublishSuccess(); });
    bind("CloserPublishFail", [](M& m, A) { m.CloserPublishFail(); });
    bind("OpenDownloadMaps", [](M& m, A) { m.OpenDownloadMaps(); });
    bind("GeneralRefresh", [](M& m, A) { m.GeneralRefresh(); });
    bind("CloseDownloadedMapDialog", [](M& m, A) { m.CloseDownloadedMapDialog(); });
    bind("RateMap", [](M& m, A a) { m.RateMap(a.Int()); });
    bind("TheAssigNewDownloadedMap", [](M& m, A a) { m.TheAssigNewDownloadedMap(a.Int()); });
    bind("EditNameOpen", [](M& m, A) { m.OpenEditName(); });
    bind("EditNameClose", [](M& m, A) { m.CloseEditName(); });
}

// Map server.

void CreativeManager::MapServerFailure(const Ref<GameObject>& fail, const Ref<Text>& text, const std::string& message) {
    // Shared end for requests that never got an answer: no server set, or a failed task. Answers
    // that refuse the request are shown by the callers themselves, with the server's body as the
    // text.
    Debug::LogWarning(message);
    if (text) text->text = message;
    Show(fail, true);
}

// Sends the two login fields and returns at once; the outcome arrives in the callback. There it
// splits three ways: the task failed, the server accepted, or the server refused and its body says
// why.
void CreativeManager::Login() {
    if (!MapServer) return MapServerFailure(LoginFailObj, LoginFailText, "No map server is set");
    auto task = std::make_shared<net::Task<MapServerAnswer>>(MapServer->Login(TextOf(UsernameLogin), TextOf(PasswordLogin)));
    KeepPost(task);
    // The name is taken now because the field can be edited before the answer arrives. The
    // callback then saves the name that was sent, not the one on screen.
    const std::string user = TextOf(UsernameLogin);
    // The callback holds a Ref instead of the raw this and leaves when get() gives null, since the
    // manager may be gone by the time the answer comes.
    Ref<CreativeManager> self(this);
    task->OnComplete([self, user](const net::Task<MapServerAnswer>& t) {
        CreativeManager* m = self.get();
        if (!m) return;
        // A failed task has an error and no answer, so this must come before the first use of
        // Value().
        if (t.Failed()) return m->MapServerFailure(m->LoginFailObj, m->LoginFailText, t.Error().message);
        Debug::Log("Form upload complete! " + t.Value().body);
        if (t.Value().success) {
            Show(m->LoginFailObj, false);
            Show(m->LoginSuccessObj, true);
            // The name is saved only after the server accepts it, so a refused login leaves the
            // earlier saved user in place.
            Prefs::SetString(std::string(PrefsKeys::ActiveUser), user);
        } else {
            if (m->LoginFailText) m->LoginFailText->text = t.Value().body;
            Show(m->LoginFailObj, true);
            Show(m->LoginSuccessObj, false);
        }
    });
    // Runs without waiting for the answer. TextOf returned its own copy for the request, so
    // emptying the field does not touch what was sent.
    if (PasswordLogin) PasswordLogin->text.clear();
}

// Follows the same steps as Login, with an e-mail address added. Success only shows a panel: no
// active user is saved, so registering does not log the player in.
void CreativeManager::Register() {
    if (!MapServer) return MapServerFailure(RegisterdFailObj, RegisterFailText, "No map server is set");
    auto task = std::make_shared<net::Task<MapServerAnswer>>(
        MapServer->Register(TextOf(UsernameR), TextOf(PasswordR), TextOf(EmailR)));
    KeepPost(task);
    Ref<CreativeManager> self(this);
    task->OnComplete([self](const net::Task<MapServerAnswer>& t) {
        CreativeManager* m = self.get();
        if (!m) return;
        if (t.Failed()) return m->MapServerFailure(m->RegisterdFailObj, m->RegisterFailText, t.Error().message);
        Debug::Log("Form upload complete! " + t.Value().body);
        if (t.Value().success) {
            Show(m->RegisterdFailObj, false);
            Show(m->RegisteredSuccessObj, true);
        } else {
            if (m->RegisterFailText) m->RegisterFailText->text = t.Value().body;
            Show(m->RegisterdFailObj, true);
        }
    });
    if (PasswordR) PasswordR->text.clear();
}

// Tells whether LoadedMap is a saved map of the current user. The name is checked before it
// becomes a file name, and only the header is asked for, which is enough for the owner line at
// index 1. A header without that line compares unequal and gives false.
bool CreativeManager::OwnMapLoaded() const {
    if (!UserUsable() || !MapFile::IsSafeMapName(LoadedMap)) return false;
    MapText text = MapFile::ReadInFolder(MapFile::FileName(LoadedMap, ActiveUserName), kMapHeaderBytes, true);
    return text.status == MapReadStatus::Ok && MapFile::Line(text.bytes, 1) == std::string_view(ActiveUserName);
}

// Returns positions in the downloaded lists, not map ids; the caller looks up TheMapIds with them.
// Several entries can match, and an empty result means that the server list holds no map of this
// name and user.
std::vector<size_t> CreativeManager::OwnServerMaps() const {
    std::vector<size_t> out;
    // The lists are read side by side, so the shortest one sets the limit. A negative
    // DownloadedMapsNo is raised to 0 first, because casting -1 to size_t would give a huge
    // number.
    const size_t n = std::min({static_cast<size_t>(std::max(DownloadedMapsNo, 0)), DownloadedMapActualNames.size(),
                               DownloadedMapUserNames.size(), TheMapIds.size()});
    for (size_t i = 0; i < n; ++i)
        if (PrefsKeys::Compact(DownloadedMapActualNames[i]) == LoadedMap &&
            PrefsKeys::Compact(DownloadedMapUserNames[i]) == ActiveUserName && TheMapIds[i] != 0)
            out.push_back(i);
    return out;
}

// Chooses between two routes. A map not found in the server list goes to Firebase together with
// Which; a map already listed is sent to the map server under its existing ids, and Which plays no
// part.
void CreativeManager::Publish(int Which) {
    if (!OwnMapLoaded()) return OpenError("Map not found");
    // OwnMapLoaded read no more than the header, so the whole file is read here and its status
    // checked again, as the file may have changed or become unreadable in between.
    MapText text = MapFile::ReadInFolder(MapFile::FileName(LoadedMap, ActiveUserName));
    if (text.status != MapReadStatus::Ok) return OpenError("Map not found");
    const std::vector<size_t> server = OwnServerMaps();
    if (server.empty()) {
        if (TheFirebaseMan) TheFirebaseMan->PublishMap(text.bytes, Which);
        return;
    }
    if (!MapServer) return MapServerFailure(PublishFailObj, PublishFailText, "No map server is set");
    Ref<CreativeManager> self(this);
    // Each matching entry gets its own request with the same text and a different id, and its own
    // callback. With matches at positions 2 and 5, two requests go out.
    for (size_t i : server) {
        auto task = std::make_shared<net::Task<MapServerAnswer>>(MapServer->Publish(ActiveUserName, LoadedMap, text.bytes, TheMapIds[i]));
        KeepPost(task);
        task->OnComplete([self](const net::Task<MapServerAnswer>& t) {
            CreativeManager* m = self.get();
            if (!m) return;
            if (t.Failed()) return m->MapServerFailure(m->PublishFailObj, m->PublishFailText, t.Error().message);
            Debug::Log("Form upload complete! " + t.Value().body);
            if (t.Value().success) {
                Show(m->PublishFailObj, false);
                Show(m->PublishSuccessObj, true);
                if (m->PublishSuccessText) m->PublishSuccessText->text = t.Value().body;
            } else {
                if (m->PublishFailText) m->PublishFailText->text = t.Value().body;
                Show(m->PublishFailObj, true);
            }
        });
    }
}

// Fetches the map at one list position and writes it to the map folder. Bad positions, refused
// names and entries without an id end it quietly, before a request is made.
void CreativeManager::DownLoadPart(int which) {
    // The negative test must stand before the cast to size_t. The upper limit is the shortest of
    // the three lists, since all three are read at this position.
    if (which < 0 || static_cast<size_t>(which) >= std::min({DownloadedMapActualNames.size(), DownloadedMapUserNames.size(), TheMapIds.size()}))
        return;
    const size_t i = static_cast<size_t>(which);
    const std::string name = DownloadedMapActualNames[i], owner = DownloadedMapUserNames[i];
    if (!AcceptsOnlineMap(name, owner)) return;
    // The owner is part of the file name, which keeps maps of one name by different owners apart.
    const std::string file = PrefsKeys::Compact(name + owner + "MyMap.txt");
    MapText existing = MapFile::ReadInFolder(file, kMapHeaderBytes, true);
    // A user's own file that is already here is not downloaded over. If its first line is missing
    // or empty, the path is put on PathToDelete, but this call still returns without asking the
    // server.
    if (existing.status == MapReadStatus::Ok && PrefsKeys::Compact(owner) == ActiveUserName) {
        if (!MapFile::Line(existing.bytes, 0) || MapFile::Line(existing.bytes, 0)->empty())
            PathToDelete.push_back(MapFile::Folder() + file);
        return;
    }
    // Id 0 is no server map: there is nothing to ask for.
    if (TheMapIds[i] == 0 || !MapServer) return;
    auto task = std::make_shared<net::Task<MapServerAnswer>>(MapServer->Download(TheMapIds[i]));
    KeepPost(task);
    Ref<CreativeManager> self(this);
    // Name, owner and file are captured by value: GeneralRefresh may clear the lists while the
    // request is running, and the position would then point at nothing.
    task->OnComplete([self, name, owner, file](const net::Task<MapServerAnswer>& t) {
        CreativeManager* m = self.get();
        if (!m) return;
        if (t.Failed() || !t.Value().success) {
            // The error exists only for a failed task; for a refused request the message is built
            // from the status, so 404 gives "The map server answered HTTP 404".
            const std::string message = t.Failed() ? t.Error().message : "The map server answered HTTP " + std::to_string(t.Value().status);
            Debug::LogWarning(message);
            if (m->specialDDownloadErrors) m->specialDDownloadErrors->text = message;
            return;
        }
        // The order matters: the text is checked first, and the write is tried only when it
        // passes. An error page or another user's map therefore never reaches the folder.
        if (!IsMapText(t.Value().body, name, owner) || !FileIO::WriteFileAtomically(MapFile::Folder() + file, t.Value().body)) {
            Debug::LogWarning("The map server's answer for " + name + " is no map; the local file is kept");
            if (m->specialDDownloadErrors) m->specialDDownloadErrors->text = "The download is not a map";
        }
    });
}

void CreativeManager::CheckConnection() {
    if (!net::Connectivity::IsNetworkReachable()) {
        Debug::Log("Internet : Not Connected.");
        return;
    }
    const auto& settings = ActiveOnlineSettings::Get();
    // Without active settings the host comes from a default-built OnlineSettings, so the probe
    // still has a target.
    const std::string host = settings ? settings->pingHost : OnlineSettings{}.pingHost;
    auto task = std::make_shared<net::Task<net::ProbeResult>>(net::Connectivity::Probe(host));
    KeepPost(task);
    Ref<CreativeManager> self(this);
    task->OnComplete([self](const net::Task<net::ProbeResult>& t) {
        if (t.Succeeded()) {
            TestPing::ipAdd = t.Value().address;
            if (t.Value().outcome == net::PingOutcome::Failed) Debug::LogWarning("Ping failed: " + t.Value().detail);
            // The former status goes into Apply along with the probe's outcome, so the new value
            // can build on the old one.
            TestPing::status = t.Value().Apply(TestPing::status);
        }
        // Set last and also for a failed task, so that code waiting on isDone finds address and
        // status already updated and does not wait forever.
        TestPing::isDone = true;
        // The TestPing values are static and get updated even when the manager is gone; only its
        // own connected flag needs the object.
        if (CreativeManager* m = self.get()) m->connected = TestPing::status;
    });
}

// The success and fail popups below just hide themselves. Closing the login or register panel also
// brings Main back, as nothing else would be left on screen.
void CreativeManager::CloserLoginSuccess() { Show(LoginSuccessObj, false); }
void CreativeManager::CloseLogin() { Show(LoginPanel, false); Show(Main, true); }
void CreativeManager::CloserLoginFail() { Show(LoginFailObj, false); }
void CreativeManager::CloserRegisterdSuccess() { Show(RegisteredSuccessObj, false); }
void CreativeManager::CloseRegister() { Show(RegisterPanel, false); Show(Main, true); }
void CreativeManager::CloserRegisterdFail() { Show(RegisterdFailObj, false); }
void CreativeManager::ClosePublishSuccess() { Show(PublishSuccessObj, false); }
void CreativeManager::CloserPublishFail() { Show(PublishFailObj, false); }

void CreativeManager::OpenRegister() {
    Show(LoginPanel, false);
    Show(RegisterPanel, true);
    // Hides the failure of an earlier attempt, which would otherwise greet the player on reopening
    // the form.
    Show(RegisterdFailObj, false);
    Show(Main, false);
}

// Online map browser.

bool CreativeManager::AcceptsOnlineMap(const std::string& name, const std::string& owner) const {
    // Name and owner come from outside and end up in file names and preference keys, so both uses
    // are checked here. The key collision test runs on the joined form and on the map name alone,
    // because MapNumber builds its key from the name without the owner.
    const std::string key = PrefsKeys::Compact(name + owner);
    return MapFile::IsSafeMapName(name) && MapFile::IsSafeNamePart(owner) && MapFile::IsSafeNamePart(key + "MyMap.txt") &&
           LikesString::IsSafeKeyPart(name) && LikesString::IsSafeKeyPart(owner) && !PrefsKeys::CollidesWithKeys(key) &&
           !PrefsKeys::CollidesWithKeys(PrefsKeys::Compact(name));
}

// Returns true only when the text was really written. Refused names, texts that are no map, an own
// file already present and a failed write all give false, and the folder is left as it was.
bool CreativeManager::StoreOnlineMap(const std::string& name, const std::string& owner, const std::string& text, bool isOwn) {
    if (!AcceptsOnlineMap(name, owner) || !IsMapText(text, name, owner)) return false;
    const std::string file = PrefsKeys::Compact(name + owner) + "MyMap.txt";
    // Edits made here after publishing stay: the published copy never replaces the own file.
    if (isOwn && MapFile::ReadInFolder(file, kMapHeaderBytes, true).status != MapReadStatus::Missing) return false;
    if (!FileIO::WriteFileAtomically(MapFile::Folder() + file, text)) {
        Debug::LogWarning("Could not write the online map " + file);
        return false;
    }
    return true;
}

// Copies the totals onto the entries of the own-map list. The lookup key is the compacted name and
// owner, so whoever fills the totals must build keys the same way.
void CreativeManager::ShowOwnRatings(const RatingTotals& totals) {
    for (const Ref<MapBtnSc>& entry : SpawnedLocalBtns) {
        if (!entry) continue;
        // Reset before the lookup, so that a map without totals shows zero instead of the numbers
        // from an earlier call.
        entry->Likes = entry->Dislikes = entry->TotalRatings = 0;
        auto it = totals.find(PrefsKeys::Compact(entry->MapNameText() + entry->UserNameText()));
        if (it != totals.end()) {
            entry->Likes = static_cast<float>(it->second.likes);
            entry->Dislikes = static_cast<float>(it->second.dislikes);
            entry->TotalRatings = static_cast<float>(it->second.ratings);
        }
        entry->CalculateRating();
    }
}

void CreativeManager::OpenDownloadMaps() {
    IsExtraMapLoaded = false;
    // Drops the earlier choice when the browser opens. RuntimeRatePanel keeps the rating panel
    // hidden as long as this name is empty.
    LoadedMap.clear();
    Show(MainSelection, false);
    Show(DownloadMap, true);
}

// Empties the online browser. Entries are destroyed before their references are dropped, since the
// scene objects could not be reached through this list afterwards.
void CreativeManager::GeneralRefresh() {
    Scene& scene = gameObject().scene();
    for (const Ref<MapBtnSc>& entry : SpawnedDownloadBtns)
        if (entry) scene.Destroy(&entry->gameObject());
    SpawnedDownloadBtns.clear();
    DownloadPosOrder.clear();
    TheOrder.clear();
    // Position i means the same map in all these lists, so they are cleared together. A list left
    // filled would pair its old values with the names of new maps.
    for (auto* list : {&DownloadedMapNames, &DownloadedMapActualNames, &DownloadedMapUserNames}) list->clear();
    for (auto* list : {&TheGameTypes, &TheLikes, &TheDisLikes, &TotalRatings, &TheMapIds}) list->clear();
}

void CreativeManager::CloseDownloadedMapDialog() { Show(DownloadedMapDialog, false); }

void CreativeManager::DeleteMap(int Which) {
    // Deleting is done as an update with an empty text; there is no separate delete request here.
    if (TheFirebaseMan) TheFirebaseMan->UpdateMap("", Which);
}

// The rating controls return to their resting state first, even when no rating is sent because the
// name is refused. Owner and name must be those of the map being played, which RunMap and the two
// assign methods set.
void CreativeManager::RateMap(int HowMuch) {
    Show(RuntimeRateBtnToggle, true);
    Show(RuntimeRateBtns, false);
    Show(RuntimeRate, false);
    if (TheMan) Show(TheMan->CreativeChallengeRate, false);
    if (!AcceptsOnlineMap(LoadedMap, LoadedMapOwner)) return;
    if (TheFirebaseMan) TheFirebaseMan->RateMap(HowMuch, LoadedMap + LoadedMapOwner);
}

// Refreshes whichever list is on screen. Both branches share timestamprefresh, so a refresh of one
// also holds back the other: one made at 12.4 s allows the next only after 13.4 s.
void CreativeManager::MyMapsManager() {
    const float now = Time::time();
    if (Shown(LoadMap)) {
        Show(MyMapLoad, SpawnedLocalBtns.empty());
        // FinishedRefresh makes the own list load once and then rest until the flag is cleared
        // elsewhere.
        if (now > timestamprefresh && !FinishedRefresh) {
            GetMyMaps();
            FinishedRefresh = true;
            timestamprefresh = now + 1;
        }
    }
    if (Shown(DownloadMap)) {
        Show(DownloadedMapLoad, SpawnedDownloadBtns.empty());
        // The online list has no such flag and is worked on again after every second, which it
        // needs: NewGetDownloadedMaps does only one of its stages per call.
        if (now > timestamprefresh) {
            NewGetDownloadedMaps();
            FinishedRefresh = true;
            timestamprefresh = now + 1;
        }
    }
}

// Brings the entries in line with the lists over several calls. Too few entries: build a set and
// return. Too many: destroy them all and return. Equal numbers: refill and sort. With 5 maps and
// no entries, the first call builds 5 and the second sorts them; with 7 entries, one more call
// clears them first.
void CreativeManager::NewGetDownloadedMaps() {
    Scene& scene = gameObject().scene();
    // References to destroyed entries are dropped first, because the stage is picked by comparing
    // the number of entries with the number of maps.
    std::erase_if(SpawnedDownloadBtns, [](const Ref<MapBtnSc>& e) { return !e; });
    const size_t m = std::min({DownloadedMapActualNames.size(), DownloadedMapUserNames.size(), TheGameTypes.size(),
                               TheLikes.size(), TheDisLikes.size(), TheMapIds.size()});
    const size_t e = SpawnedDownloadBtns.size();
    auto fill = [&](MapBtnSc& entry, size_t i) {
        entry.Likes = static_cast<float>(TheLikes[i]);
        entry.Dislikes = static_cast<float>(TheDisLikes[i]);
        entry.SetOnline(static_cast<int>(i), DownloadedMapActualNames[i], DownloadedMapUserNames[i], TheMapIds[i], this);
        entry.TheEffect(TheGameTypes[i]);
    };
    if (e < m) {
        for (size_t i = 0; i < m && DownloadMapBtnPrefab; ++i) {
            GameObject* go = scene.Instantiate(DownloadMapBtnPrefab, {}, Quaternion::identity(), DownloadScrollParent.get());
            MapBtnSc* entry = go ? go->GetComponent<MapBtnSc>() : nullptr;
            // An instance without MapBtnSc is of no use as an entry and is destroyed at once, or
            // it would stay in the scroll area untracked.
            if (!entry) {
                if (go) scene.Destroy(go);
                continue;
            }
            entry->IsLocal = false;
            fill(*entry, i);
            SpawnedDownloadBtns.emplace_back(entry);
        }
        return;
    }
    if (e > m) {
        for (const Ref<MapBtnSc>& entry : SpawnedDownloadBtns)
            if (entry) scene.Destroy(&entry->gameObject());
        SpawnedDownloadBtns.clear();
        return;
    }
    if (m == 0) return;
    for (size_t i = 0; i < m; ++i)
        if (SpawnedDownloadBtns[i]) fill(*SpawnedDownloadBtns[i], i);
    TheOrder.clear();
    for (const Ref<MapBtnSc>& entry : SpawnedDownloadBtns) TheOrder.push_back(entry ? entry->TheScore : 0.f);
    DownloadPosOrder = SpawnedDownloadBtns;
    std::sort(TheOrder.begin(), TheOrder.end());
    tempcheck = 0;
    // Moving each score band to the top in ascending order leaves the highest score first; within
    // a band the later entry ends up higher.
    std::vector<Transform*> order;
    // For entries A, B, C with scores 5, 9, 5 the sorted scores are 5, 5, 9. Band 5 puts A and
    // then C in front, giving C, A; the second 5 is skipped, or both would be inserted twice; band
    // 9 puts B in front, giving B, C, A.
    for (size_t i = 0; i < TheOrder.size(); ++i) {
        if (i > 0 && TheOrder[i] == TheOrder[i - 1]) continue;
        for (const Ref<MapBtnSc>& entry : SpawnedDownloadBtns)
            if (entry && entry->TheScore == TheOrder[i]) order.insert(order.begin(), &entry->transform());
    }
    // Row 0 sits at -3 and row 2 at -2 * 58 - 3 = -119. The height of 52 leaves 6 units between
    // neighbours.
    for (size_t row = 0; row < order.size(); ++row) {
        if (auto* rt = order[row]->gameObject().GetComponent<RectTransform>())
            rt->Place(UiAnchor::Top, {0, -kEntryHeight * static_cast<float>(row) - 3}, {340, kEntryHeight - 6});
    }
    // The content grows with the number of placed rows, so 3 rows give a height of 174 and the
    // scroll area covers them all.
    if (DownloadScrollParent)
        if (auto* content = DownloadScrollParent->gameObject().GetComponent<RectTransform>())
            content->sizeDelta.y = kEntryHeight * static_cast<float>(order.size());
}

// Reads the order back from where the entries stand on screen, not from the lists, and returns the
// map names joined by commas.
std::string CreativeManager::OnlineListOrder() const {
    std::vector<std::pair<float, std::string>> shown;
    for (const Ref<MapBtnSc>& entry : SpawnedDownloadBtns)
        if (entry)
            if (const auto* rt = entry->gameObject().GetComponent<RectTransform>())
                shown.emplace_back(rt->anchoredPosition.y, entry->MapNameText());
    // Rows further down have a more negative y, so the larger y comes first. The sort is stable,
    // which leaves entries at the same height in list order.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string names;
    for (const auto& [y, name] : shown) names += (names.empty() ? "" : ",") + name;
    return names;
}

// Picks a map and runs it straight away, while AssigNewDownloadedMap only opens the dialog. A bad
// position or refused name returns before anything is changed, so the earlier choice stays.
void CreativeManager::TheAssigNewDownloadedMap(int whichBtn) {
    if (whichBtn < 0 || static_cast<size_t>(whichBtn) >= std::min(DownloadedMapActualNames.size(), DownloadedMapUserNames.size()))
        return;
    const size_t i = static_cast<size_t>(whichBtn);
    if (!AcceptsOnlineMap(DownloadedMapActualNames[i], DownloadedMapUserNames[i])) return;
    LoadedMap = DownloadedMapActualNames[i];
    LoadedMapOwner = DownloadedMapUserNames[i];
    // This is the file stem that RunDownloadedMap(false) reads, so it must be set before that
    // call.
    DownloadMapName = PrefsKeys::Compact(LoadedMap) + PrefsKeys::Compact(LoadedMapOwner);
    WhichM = whichBtn;
    Debug::Log(LoadedMap);
    ActiveMapId = 0;
    // The own-map dialog would act on a map of the same name of this user: it stays closed.
    Show(MapDialog, false);
    RunDownloadedMap(false);
}

}  // namespace isles
