#pragma once
/// One entry of a map list: the map's name, owner and game-type label, the type's look, its star
/// row and rating figures, and the button that selects the map (an own map opens the map dialog,
/// an online map runs at once).
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace isles {

class CreativeManager;

class MapBtnSc : public Behaviour {
public:
    Ref<Text> MapName, UserName, MapType;
    /// (likes − dislikes) / (likes + dislikes); 0 while nobody rated.
    float AverageRating = 0;
    float Likes = 0, Dislikes = 0, TotalRatings = 0;
    Ref<Text> LikesT, DislikeT;
    Ref<Slider> LikesMeter;
    /// Filled by AverageRating.
    Ref<Image> RatingImg;
    /// Index of the entry's map in its list.
    int BtnId = 0;
    /// Server map id (0 for maps that are not on the map server).
    int MapId = 0;
    Ref<CreativeManager> TheMan;
    /// An own map (true) or an online one (false).
    bool IsLocal = true;
    Ref<GameObject> ZombieEffect, ChallengeEffect, AdventureEffect, StarsPart;
    /// The three stars of a challenge map.
    Ref<GameObject> TheStars[3];
    Ref<GameObject> Loading;
    Ref<Text> RatingText;
    /// Orders online entries: max(Likes + AverageRating − Dislikes, 0).
    float TheScore = 0;
    /// The entry's button.
    Ref<Button> TheBtn;

    /// Fills in an own map: its texts, and the button that opens the map dialog for it.
    void SetLocal(int btnId, const std::string& mapName, const std::string& userName, CreativeManager* man);
    /// Fills in an online map: its texts and id, and the button that runs it.
    void SetOnline(int btnId, const std::string& mapName, const std::string& userName, int mapId, CreativeManager* man);
    /// The look and label of game type Which, then the rating figures; a type outside 0..3 shows no look and no label.
    void TheEffect(int Which);
    /// Shows the stars this device earned on the entry's map.
    void StarsManage();
    /// The rating texts, AverageRating, TheScore and the rating fill from Likes and Dislikes.
    void CalculateRating();
    /// The entry's button: opens an own map, runs an online one.
    void Pressed();
    std::string MapNameText() const { return MapName ? MapName->text : std::string(); }
    std::string UserNameText() const { return UserName ? UserName->text : std::string(); }

    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
