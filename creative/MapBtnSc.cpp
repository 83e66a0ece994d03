/*
 * Fills one entry of a map list and passes its press on to the map manager. SetLocal or SetOnline
 * comes first, because TheEffect looks up a challenge's stars by the name text they put on the
 * label. Likes and Dislikes must also be set before TheEffect, which ends by computing the rating
 * from them.
 */
#include "creative/MapBtnSc.h"

#include <algorithm>

#include "common/PrefsKeys.h"
#include "creative/CreativeManager.h"
#include "creative/MapFile.h"
#include "engine/core/Format.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"

namespace isles {

void MapBtnSc::SetLocal(int btnId, const std::string& mapName, const std::string& userName, CreativeManager* man) {
    IsLocal = true;
    BtnId = btnId;
    MapId = 0;
    TheMan = man;
    if (MapName) MapName->text = mapName;
    if (UserName) UserName->text = userName;
    if (TheBtn) {
        TheBtn->onClick = "AssigNewLocalMap";
        // The button carries the compact name, the same value Pressed passes on for an own map.
        TheBtn->argument = PrefsKeys::Compact(mapName);
    }
}

void MapBtnSc::SetOnline(int btnId, const std::string& mapName, const std::string& userName, int mapId, CreativeManager* man) {
    IsLocal = false;
    BtnId = btnId;
    MapId = mapId;
    TheMan = man;
    if (MapName) MapName->text = mapName;
    if (UserName) UserName->text = userName;
    if (TheBtn) {
        TheBtn->onClick = "TheAssigNewDownloadedMap";
        // An online map is passed by its list index, not by its server id.
        TheBtn->argument = std::to_string(btnId);
    }
}

void MapBtnSc::TheEffect(int Which) {
    transform().SetLocalScale({1, 1, 1});
    if (TheBtn) TheBtn->interactable = true;
    if (ChallengeEffect) ChallengeEffect->SetActive(Which == 0);
    if (AdventureEffect) AdventureEffect->SetActive(Which == 1);
    // Zombie war (2) and free play (3) share one look.
    if (ZombieEffect) ZombieEffect->SetActive(Which == 2 || Which == 3);
    if (StarsPart) StarsPart->SetActive(true);
    // The stars are cleared first, because StarsManage runs for challenges alone and old stars
    // would otherwise stay on another type.
    for (const Ref<GameObject>& star : TheStars)
        if (star) star->SetActive(false);
    if (Which == 0) StarsManage();
    MapData type;
    type.mapType = Which;
    if (MapType) MapType->text = type.TypeLabel();
    CalculateRating();
}

void MapBtnSc::StarsManage() {
    const std::string key = PrefsKeys::CreativeMapNumber(MapNameText());
    // A name that is also a persisted key has no map number of its own.
    const int n = PrefsKeys::CollidesWithKeys(key) ? 0 : Mathf::RoundToInt(Prefs::GetFloat(key));
    // Number 0 counts as having no map number: no star is looked up and the row stays hidden.
    for (int k = 0; k < 3; ++k)
        if (TheStars[k]) TheStars[k]->SetActive(n != 0 && Prefs::GetInt(PrefsKeys::ChallengeStar(n, k)) == 1);
}

void MapBtnSc::CalculateRating() {
    if (LikesT) LikesT->text = Format::G7(Likes);
    if (DislikeT) DislikeT->text = Format::G7(Dislikes);
    // The zero test avoids 0/0. With 8 likes and 2 dislikes the average is 6/10 = 0.6 and TheScore
    // is 8 + 0.6 - 2 = 6.6; with 1 and 3 the score would be -2.5 and is raised to 0.
    AverageRating = Likes + Dislikes == 0 ? 0 : (Likes - Dislikes) / (Likes + Dislikes);
    TheScore = std::max(Likes + AverageRating - Dislikes, 0.f);
    if (RatingImg) RatingImg->fillAmount = AverageRating;
}

void MapBtnSc::Pressed() {
    CreativeManager* man = TheMan.get();
    if (!man) return;
    if (IsLocal) return man->AssigNewLocalMap(PrefsKeys::Compact(MapNameText()));
    man->TheAssigNewDownloadedMap(BtnId);
}

void MapBtnSc::DeclareFields(FieldRegistry& f) {
    f.Field("BtnId", BtnId);
    f.Field("IsLocal", IsLocal);
    f.Field("Likes", Likes);
    f.Field("Dislikes", Dislikes);
    f.Field("TheScore", TheScore);
    f.ReadOnly("MapName", [this] { return FieldValue(MapNameText()); });
    f.ReadOnly("UserName", [this] { return FieldValue(UserNameText()); });
    f.ReadOnly("MapType", [this] { return FieldValue(MapType ? MapType->text : std::string()); });
}

}  // namespace isles
