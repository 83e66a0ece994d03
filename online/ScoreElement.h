#pragma once
/// One row of the scoreboard.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace isles {

class ScoreElement : public Behaviour {
public:
    Ref<Text> usernameText, killsText, deathsText, xpText;

    /// Shows a user's name and statistics in decimal.
    void NewScoreElement(const std::string& username, int64_t kills, int64_t deaths, int64_t xp);

    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
