#pragma once
/// One entry of a map list: the map's name, owner and game-type label, the type's look, and
/// the button that selects the map (an own map calls AssigNewLocalMap with its compact name).
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace isles {

class CreativeManager;

class MapBtnSc : public Behaviour {
public:
    Ref<Text> MapName, UserName, MapType;
    /// Index of the entry's map in its list.
    int BtnId = 0;
    /// Server map id (0 for maps that are not on the map server).
    int MapId = 0;
    Ref<CreativeManager> TheMan;
    /// An own map (true) or an online one (false).
    bool IsLocal = true;
    Ref<GameObject> ZombieEffect, ChallengeEffect, AdventureEffect, StarsPart;
    /// The entry's button.
    Ref<Button> TheBtn;

    /// Fills in an own map: its texts, and the button that opens the map dialog for it.
    void SetLocal(int btnId, const std::string& mapName, const std::string& userName, CreativeManager* man);
    /// The look and label of game type Which; a type outside 0..3 shows no look and no label.
    void TheEffect(int Which);

    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
