#pragma once
/// Every persisted key of the game in one place: the fixed keys, and one builder per key
/// pattern, so "7Cards", "Card1CollectedVehicle12" and "12ChallengeDone0" are made only here.
#include <string>
#include <string_view>

namespace isles::PrefsKeys {

// Fixed keys.
inline constexpr std::string_view Begin1 = "Begin1";
inline constexpr std::string_view SoundVolume = "SoundVolume";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view UIScale = "UIScale";
inline constexpr std::string_view GameView = "GameView";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view ViewDistance = "ViewDistance";
inline constexpr std::string_view ObjectDistance = "ObjectDistance";
inline constexpr std::string_view Fog = "Fog";
inline constexpr std::string_view FPS = "FPS";
inline constexpr std::string_view TotalMoney = "TotalMoney";
inline constexpr std::string_view Screenshot = "Screenshot";
inline constexpr std::string_view StartVehicle = "StartVehicle";
inline constexpr std::string_view StartBoat = "StartBoat";
inline constexpr std::string_view StartChopper = "StartChopper";
inline constexpr std::string_view ActiveUser = "ActiveUser";
inline constexpr std::string_view Email = "Email";
inline constexpr std::string_view Password = "Password";
/// 0 hides the ghost of the best run on every course and stops recording it; unset or 1 shows it.
inline constexpr std::string_view GhostsShown = "GhostsShown";

/// Every fixed key, for checks that a name must not collide with one.
inline constexpr std::string_view kFixedKeys[] = {
    Begin1, SoundVolume, MusicVolume, UIScale, GameView, Quality, ViewDistance, ObjectDistance, Fog, FPS,
    TotalMoney, Screenshot, StartVehicle, StartBoat, StartChopper, ActiveUser, Email, Password, GhostsShown,
};

// First-run values of the settings keys.
inline constexpr float kFirstRunSoundVolume = 1;
inline constexpr float kFirstRunMusicVolume = 0.3f;
inline constexpr float kFirstRunUIScale = 1;
inline constexpr int kFirstRunGameView = 0;
inline constexpr int kFirstRunQuality = 3;
inline constexpr float kFirstRunViewDistance = 5000;
inline constexpr float kFirstRunObjectDistance = 500;

// Key patterns (V vehicle number, P customisation slot, O option, C challenge number, k star 0..2).
/// V + "Bought": vehicle V is owned.
std::string VehicleBought(int vehicle);
/// V + "Cards": cards found for vehicle V.
std::string VehicleCards(int vehicle);
/// "Card" + k + "CollectedVehicle" + V: card k of vehicle V was found.
std::string CardCollected(int card, int vehicle);
/// V + P + O + "Bought": option O of slot P of vehicle V is owned.
std::string PimpBought(int vehicle, int slot, int option);
/// "0" + P + O + "Bought": written when slot P starts with option O (the "0" is a literal digit).
std::string PimpStartBought(int slot, int option);
/// V + P: option fitted in slot P of vehicle V.
std::string PimpFitted(int vehicle, int slot);
/// C + "Challenge": challenge C completed within its slowest time.
std::string ChallengeCompleted(int challenge);
/// C + "ChallengeDone" + k: star k of challenge C earned.
std::string ChallengeStar(int challenge, int star);
/// A creative map's number key: the map name with every white-space character removed.
std::string CreativeMapNumber(std::string_view mapName);
/// The "this device rated map M" key: the loaded map's name as it is.
std::string MapRated(std::string_view mapName);
/// Map + "AuthorTime": the author's validated finish time of an own map, kept out of the file.
std::string MapAuthorTime(std::string_view mapName);

/// The text with every white-space character removed (the compact form).
std::string Compact(std::string_view text);
/// True when a name, used as a key, could overwrite or be read as one of the keys above:
/// a fixed key, or a name that starts with a digit or with "Card" and a digit.
bool CollidesWithKeys(std::string_view name);

}  // namespace isles::PrefsKeys
