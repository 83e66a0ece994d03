#include "creative/MapBtnSc.h"

#include "common/PrefsKeys.h"
#include "creative/CreativeManager.h"
#include "creative/MapFile.h"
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
        TheBtn->argument = PrefsKeys::Compact(mapName);
    }
}

void MapBtnSc::TheEffect(int Which) {
    transform().SetLocalScale({1, 1, 1});
    if (TheBtn) TheBtn->interactable = true;
    if (ChallengeEffect) ChallengeEffect->SetActive(Which == 0);
    if (AdventureEffect) AdventureEffect->SetActive(Which == 1);
    if (ZombieEffect) ZombieEffect->SetActive(Which == 2 || Which == 3);
    if (StarsPart) StarsPart->SetActive(true);
    MapData type;
    type.mapType = Which;
    if (MapType) MapType->text = type.TypeLabel();
}

void MapBtnSc::DeclareFields(FieldRegistry& f) {
    f.Field("BtnId", BtnId);
    f.Field("IsLocal", IsLocal);
    f.ReadOnly("MapName", [this] { return FieldValue(MapName ? MapName->text : std::string()); });
    f.ReadOnly("UserName", [this] { return FieldValue(UserName ? UserName->text : std::string()); });
    f.ReadOnly("MapType", [this] { return FieldValue(MapType ? MapType->text : std::string()); });
}

}  // namespace isles
