/*
 * Writes a user's name and statistics into the text labels of a scoreboard row, skipping labels
 * that are not set.
 */
#include "online/ScoreElement.h"

#include "engine/scene/Fields.h"

namespace isles {

void ScoreElement::NewScoreElement(const std::string& username, int64_t kills, int64_t deaths, int64_t xp) {
    if (usernameText) usernameText->text = username;
    if (killsText) killsText->text = std::to_string(kills);
    if (deathsText) deathsText->text = std::to_string(deaths);
    if (xpText) xpText->text = std::to_string(xp);
}

// The getters read the labels' text back, so kills is exposed as a string and is empty without a
// label.
void ScoreElement::DeclareFields(FieldRegistry& f) {
    f.ReadOnly("username", [this] { return FieldValue(usernameText ? usernameText->text : std::string()); });
    f.ReadOnly("kills", [this] { return FieldValue(killsText ? killsText->text : std::string()); });
}

}  // namespace isles
