// The user-record half of FirebaseManager: statistics, the scoreboard, publish slots, the
// online map list collected from every record, and the likes.
#include <charconv>

#include "common/PrefsKeys.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "online/FirebaseManager.h"
#include "online/ScoreElement.h"

namespace isles {
namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void LogTaskFailure(const net::TaskError& error) { Debug::LogWarningf("Failed to register task with {}", error.message); }

// Accepts a text only if all of it is one decimal number that fits 64 bits. "42" and "-5" pass;
// "", "12a", " 7", "+7" and a number too large all give no value, so callers can skip bad input
// instead of treating it as 0.
std::optional<int64_t> ParseInt(std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Keeps empty lines, so positions stay fixed: "a\n\nb" gives three entries and "a\n" gives two. An
// empty text gives one empty entry, so the result has at least one element.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Slot 0 has no digit: 0 gives "MapData" and 3 gives "MapData3". The range is not checked here;
// UpdateMap and LoadMapData refuse numbers outside 0 to 4 first.
std::string FirebaseManager::SlotName(int Which) { return Which == 0 ? "MapData" : "MapData" + std::to_string(Which); }

// For uid "u1" the field "xp" gives "users/u1/xp", and no field gives the whole record,
// "users/u1". Callers make sure User is set, since without it the path has no uid in it.
std::string FirebaseManager::RecordPath(const std::string& field) const {
    const std::string uid = User ? User->uid : std::string();
    return "users/" + uid + (field.empty() ? "" : "/" + field);
}

// This copy of the name is the one other players' clients see: the scoreboard shows it, and
// CollectSlot lists a map only if the owner written in it matches.
void FirebaseManager::UpdateUsernameDatabase(const std::string& _username) {
    if (!User || !DBreference) return;
    Track(DBreference->SetString(RecordPath("username"), _username), [](FirebaseManager&, const net::Task<net::Unit>& t) {
        if (t.Failed()) LogTaskFailure(t.Error());
    });
}

// Each statistic is written to its own path, here and in the next two methods, so a write that
// fails leaves the other values of the record untouched.
void FirebaseManager::UpdateXp(int64_t _xp) {
    if (!User || !DBreference) return;
    Track(DBreference->SetInt(RecordPath("xp"), _xp), [](FirebaseManager&, const net::Task<net::Unit>& t) {
        if (t.Failed()) LogTaskFailure(t.Error());
    });
}

void FirebaseManager::UpdateKills(int64_t _kills) {
    if (!User || !DBreference) return;
    Track(DBreference->SetInt(RecordPath("kills"), _kills), [](FirebaseManager&, const net::Task<net::Unit>& t) {
        if (t.Failed()) LogTaskFailure(t.Error());
    });
}

void FirebaseManager::UpdateDeaths(int64_t _deaths) {
    if (!User || !DBreference) return;
    Track(DBreference->SetInt(RecordPath("deaths"), _deaths), [](FirebaseManager&, const net::Task<net::Unit>& t) {
        if (t.Failed()) LogTaskFailure(t.Error());
    });
}

// Writes whatever the user screen shows at the moment, so the fields must hold loaded numbers
// first; FinishSignIn calls this only when the record load succeeded.
void FirebaseManager::SaveDataButton() {
    if (!User) return;
    const std::string name = usernameField ? usernameField->text : std::string();
    UpdateUsernameAuth(name);
    UpdateUsernameDatabase(name);
    // Pairs each input field with the method that writes it. A field that is unset or does not
    // hold a whole number is skipped, so "12a" in the kills field leaves the stored kills as they
    // are.
    const std::pair<const Ref<InputField>*, void (FirebaseManager::*)(int64_t)> stats[] = {
        {&xpField, &FirebaseManager::UpdateXp}, {&killsField, &FirebaseManager::UpdateKills},
        {&deathsField, &FirebaseManager::UpdateDeaths}};
    for (const auto& [field, write] : stats)
        if (*field)
            if (auto value = ParseInt((*field)->text)) (this->*write)(*value);
}

void FirebaseManager::ShowPublishFailure(const std::string& message) {
    CreativeOnlineFace* c = TheCreativeMan.get();
    if (!c) return;
    Show(c->PublishFailObj, true);
    if (c->PublishFailText) c->PublishFailText->text = "Failed to register task with " + message;
    Show(c->PublishSuccessObj, false);
}

// Writes one publish slot; an empty text unpublishes it. The slot's child stays in the record as
// an empty string, which CollectSlot then passes over because it has too few lines.
void FirebaseManager::UpdateMap(const std::string& _MapData, int Which) {
    if (Which < 0 || Which >= kPublishSlots) return;
    if (!User || !DBreference) return ShowPublishFailure("not signed in");
    // Taken when the request starts, because another map may be loaded before the answer arrives
    // and the slot must show the one that was sent.
    const std::string published = TheCreativeMan ? TheCreativeMan->LoadedMap : std::string();
    Track(DBreference->SetString(RecordPath(SlotName(Which)), _MapData),
          [_MapData, Which, published](FirebaseManager& m, const net::Task<net::Unit>& t) {
              if (t.Failed()) {
                  LogTaskFailure(t.Error());
                  return m.ShowPublishFailure(t.Error().message);
              }
              CreativeOnlineFace* c = m.TheCreativeMan.get();
              if (!c) return;
              Show(c->PublishFailObj, false);
              Show(c->PublishSuccessObj, true);
              if (c->PublishSuccessText) c->PublishSuccessText->text = _MapData.empty() ? "UnPublished Success" : "Published Success";
              // The status list is filled elsewhere and may be shorter than the number of slots or
              // hold unset entries, so both are checked. An empty name marks the slot as
              // unpublished.
              if (Which < static_cast<int>(c->TheMapStatuses.size()) && c->TheMapStatuses[Which])
                  c->TheMapStatuses[Which]->UpdateDetails(_MapData.empty() ? std::string() : published);
          });
}

void FirebaseManager::PublishMap(const std::string& Data, int WhichMap) { UpdateMap(Data, WhichMap); }

// Reads the whole record once per sign-in and reports the outcome through two flags: userDataDone_
// releases FinishSignIn, and userDataLoaded_ allows it to write the statistics back.
void FirebaseManager::LoadUserData() {
    if (!User || !DBreference) {
        // Marked as done although nothing was read; otherwise a waiting sign-in would not
        // complete. userDataLoaded_ stays false, so nothing is saved.
        userDataDone_ = true;
        return;
    }
    Track(DBreference->Get(RecordPath()), [](FirebaseManager& m, const net::Task<DataSnapshot>& t) {
        m.userDataDone_ = true;
        if (t.Failed()) return LogTaskFailure(t.Error());
        // A record that does not exist yet also counts as loaded. Its statistics then show as "0",
        // and FinishSignIn writes those zeros, which gives a new account its first values.
        m.userDataLoaded_ = true;
        const DataSnapshot& record = t.Value();
        auto field = [&](const char* name) {
            return record.Exists() && record.HasChild(name) ? record.Child(name).ValueText() : std::string("0");
        };
        if (m.xpField) m.xpField->text = field("xp");
        if (m.killsField) m.killsField->text = field("kills");
        if (m.deathsField) m.deathsField->text = field("deaths");
        if (record.Exists()) m.TheLikes = record.Child("Likes").ValueText();
    });
}

void FirebaseManager::ScoreboardButton() { LoadScoreboardData(); }

// Rebuilds the scoreboard from all user records. The old rows are removed only after the answer
// has arrived, so a failed request leaves the previous board in place.
void FirebaseManager::LoadScoreboardData() {
    if (!DBreference) return;
    Track(DBreference->GetOrderedByChild("users", "kills"), [](FirebaseManager& m, const net::Task<DataSnapshot>& t) {
        if (t.Failed()) return LogTaskFailure(t.Error());
        Scene& scene = m.gameObject().scene();
        // Loops over a copy of the child list, so removing rows cannot disturb the iteration.
        if (Transform* content = m.scoreboardContent.get())
            for (Transform* row : std::vector<Transform*>(content->children())) scene.Destroy(&row->gameObject());
        std::vector<DataSnapshot> users = t.Value().Children();
        int rows = 0;
        float listHeight = 0;
        // The answer is sorted by kills ascending with missing values first, so walking it
        // backwards puts the highest kills on top and records without kills at the end.
        for (auto it = users.rbegin(); it != users.rend() && m.scoreElement; ++it) {
            // Counts rows actually built, not users visited: when the template yields no object
            // the loop moves on without using up one of the 100 places.
            if (rows == kMaxScoreboardRows) {
                Debug::Logf("Scoreboard: showing the first {} of {} users", kMaxScoreboardRows, users.size());
                break;
            }
            GameObject* go = m.scoreElement(scene);
            if (!go) continue;
            if (m.scoreboardContent) go->transform().SetParent(m.scoreboardContent.get(), false);
            if (ScoreElement* row = go->GetComponent<ScoreElement>())
                row->NewScoreElement(it->Child("username").ValueText(), it->Child("kills").IntValue().value_or(0),
                                     it->Child("deaths").IntValue().value_or(0), it->Child("xp").IntValue().value_or(0));
            // One row below the other, the list as tall as its rows so that it scrolls.
            if (auto* place = go->GetComponent<RectTransform>()) {
                // The offset grows by each row's own height. Three rows of height 40 are placed at
                // 0, -40 and -80, and the content ends up 120 high.
                place->Place(UiAnchor::Top, {0, -listHeight}, place->sizeDelta);
                listHeight += place->sizeDelta.y;
            }
            ++rows;
        }
        if (Transform* content = m.scoreboardContent.get())
            if (auto* place = content->gameObject().GetComponent<RectTransform>()) place->sizeDelta.y = listHeight;
        if (m.TheUI) m.TheUI->ScoreboardScreen();
    });
}

// Each slot needs its own request because the ordering is by that slot's child, and CollectSlot
// depends on that order to stop early. Login issues one for every slot.
void FirebaseManager::LoadMapData(int Which) {
    if (!DBreference || Which < 0 || Which >= kPublishSlots) return;
    Track(DBreference->GetOrderedByChild("users", SlotName(Which)),
          [Which](FirebaseManager& m, const net::Task<DataSnapshot>& t) {
              if (t.Failed()) return LogTaskFailure(t.Error());
              m.CollectSlot(t.Value(), Which);
          });
}

// Merges one slot's scan into the online map list. A record has to pass several checks in turn: a
// readable header, an owner matching its user, an acceptable name and a key not claimed by another
// record. Only then is it listed and its text stored.
void FirebaseManager::CollectSlot(const DataSnapshot& users, int Which) {
    CreativeOnlineFace* c = TheCreativeMan.get();
    if (!c) return;
    const std::string slot = SlotName(Which);
    const std::vector<DataSnapshot> records = users.Children();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        // In reverse order the records that have this child come first, so the first one without
        // it means that none follow.
        if (!it->HasChild(slot)) break;
        const std::vector<std::string> lines = SplitLines(it->Child(slot).ValueText());
        // The text needs at least five lines with whole numbers in the third and fifth. Skipping
        // it here covers emptied slots and malformed texts, and makes the later dereference of the
        // parsed third line valid.
        if (lines.size() < 5 || !ParseInt(lines[2]) || !ParseInt(lines[4])) continue;
        const std::string& name = lines[0];
        const std::string& owner = lines[1];
        // A record publishes only under its own user name, so nobody can publish as someone else.
        if (PrefsKeys::Compact(owner) != PrefsKeys::Compact(it->Child("username").ValueText())) {
            Debug::LogWarningf("Skipped the map {} of record {}: its owner {} is not the record's user", name, it->Key(), owner);
            continue;
        }
        if (!c->AcceptsOnlineMap(name, owner)) {
            Debug::LogWarningf("Skipped the published map {} of {}: the name cannot be used here", name, owner);
            continue;
        }
        // Name and owner are joined without a separator, so different pairs can share a key: "ab"
        // by "c" and "a" by "bc" both join to "abc". The ownership check below settles such
        // clashes.
        const std::string key = PrefsKeys::Compact(name + owner);
        // emplace leaves an existing entry as it is and returns it. The same record may thus bring
        // its key again, from another slot or a repeated scan, while a different record is turned
        // away. Login clears the map, so claims last for one sign-in.
        auto [owned, fresh] = keyOwners_.emplace(key, it->Key());
        // The first record that lists a key owns it; a later one with the same key is ignored.
        if (!fresh && owned->second != it->Key()) continue;
        bool listed = false;
        for (const std::string& listedName : c->DownloadedMapNames) listed = listed || PrefsKeys::Compact(listedName) == key;
        // These lists are parallel: index i describes the same map in all of them, so an entry
        // must be added to every one together. The rating figures start at 0 until LikesMan
        // recounts.
        if (!listed) {
            Debug::Log("The Line " + lines[2]);
            c->DownloadedMapNames.push_back(name + owner);
            c->DownloadedMapActualNames.push_back(name);
            c->DownloadedMapUserNames.push_back(owner);
            c->TheGameTypes.push_back(static_cast<int>(*ParseInt(lines[2])));
            c->TheLikes.push_back(0);
            c->TheDisLikes.push_back(0);
            c->TheMapIds.push_back(0);
            c->TotalRatings.push_back(0);
        }
        // The check for an empty uid keeps every record from counting as the user's own while
        // signed out.
        const bool own = !c->SignedInUid.empty() && it->Key() == c->SignedInUid;
        if (own && Which < static_cast<int>(c->TheMapStatuses.size()) && c->TheMapStatuses[Which])
            c->TheMapStatuses[Which]->UpdateDetails(name);
        // Runs also for maps that were already listed, so a newly published text is passed on even
        // though the list entry stays the same.
        c->StoreOnlineMap(name, owner, it->Child(slot).ValueText(), own);
    }
}

void FirebaseManager::Refresh() { LoadLikes(); }

// Requests all likes strings and schedules a recount in Update for two seconds later. If the
// answer takes four seconds, the recount at two uses the old strings, and the flag set in the
// callback brings another at about seven.
void FirebaseManager::LoadLikes() {
    LikeTimestamp = Time::time() + 2;
    ShouldRefreshLikes = true;
    if (!DBreference) return;
    Track(DBreference->GetOrderedByChild("users", "Likes"), [](FirebaseManager& m, const net::Task<DataSnapshot>& t) {
        if (t.Failed()) return LogTaskFailure(t.Error());
        // Replaced only on success, so after a failed request the recount still works with the
        // strings read last.
        m.TotalLikes.clear();
        const std::vector<DataSnapshot> records = t.Value().Children();
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            // The order by "Likes" puts records without that child first, so going backwards they
            // form the tail and the loop can stop at the first one.
            if (!it->HasChild("Likes")) break;
            m.TotalLikes.push_back(it->Child("Likes").ValueText());
        }
        // The recount follows the answer even when it came later than expected.
        m.ShouldRefreshLikes = true;
    });
}

void FirebaseManager::RateMap(int HowMuch, const std::string& MapName) { LoadLikesAndUpdate(HowMuch, MapName); }

// Adds one rating by appending an entry to the user's own string. The key is compacted as in
// LikesMan, which is how the two meet; an empty key, or one that would break the string's format,
// is refused before any request.
void FirebaseManager::LoadLikesAndUpdate(int HowMuch, const std::string& MapName) {
    const std::string key = PrefsKeys::Compact(MapName);
    if (!User || !DBreference || key.empty()) return;
    if (!LikesString::IsSafeKeyPart(key)) {
        Debug::LogWarningf("Not rated: the map key {} would split the likes string", key);
        return;
    }
    // The rated mark goes under the map rated now, whatever is loaded when the write completes.
    const std::string rated = TheCreativeMan ? TheCreativeMan->LoadedMap : std::string();
    const std::string entry = LikesString::Entry(key, HowMuch);
    // The new text is built from the value the transaction passes in, not from TheLikes, so
    // ratings added from another device since the last read are kept.
    Track(DBreference->TransactString(RecordPath("Likes"), [entry](const std::string& current) { return current + entry; }),
          [rated](FirebaseManager& m, const net::Task<std::string>& t) {
              if (t.Failed()) return LogTaskFailure(t.Error());
              m.TheLikes = t.Value();
              m.ShouldRefreshLikes = true;
              // The local mark is set only after the write has succeeded, so a failed rating does
              // not leave the map marked as rated.
              if (!rated.empty()) Prefs::SetInt(PrefsKeys::MapRated(rated), 1);
              // Read every record again so the new rating shows in the totals.
              m.LoadLikes();
          });
}

// Totals are built afresh from every string in TotalLikes and then spread over the map list.
// Running it twice on the same data gives the same figures, since nothing is added to earlier
// counts.
void FirebaseManager::LikesMan() {
    RatingTotals totals;
    for (const std::string& likes : TotalLikes) LikesString::Count(likes, totals);
    CreativeOnlineFace* c = TheCreativeMan.get();
    if (!c) return;
    const size_t n = c->DownloadedMapNames.size();
    // Resizing all three lists to the number of maps and zeroing them keeps them parallel to
    // DownloadedMapNames, and clears the figures of maps that no longer have ratings.
    c->TheLikes.assign(n, 0);
    c->TheDisLikes.assign(n, 0);
    c->TotalRatings.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        // The list holds name and owner joined, so compacting it gives the same key that
        // CollectSlot uses. A map nobody rated has no entry and keeps its zeros.
        auto it = totals.find(PrefsKeys::Compact(c->DownloadedMapNames[i]));
        if (it == totals.end()) continue;
        c->TheLikes[i] = it->second.likes;
        c->TheDisLikes[i] = it->second.dislikes;
        c->TotalRatings[i] = it->second.ratings;
    }
    c->ShowOwnRatings(totals);
}

}  // namespace isles
