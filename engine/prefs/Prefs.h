#pragma once
/// The game's access point to the PrefsStore in use.
#include "engine/prefs/PrefsStore.h"

#include <string>

namespace isles {

/// Static shortcuts to the current store. Until SetStore is called (the app sets the file
/// store at start-up) a process-wide in-memory store serves.
class Prefs {
public:
    /// The store in use.
    static PrefsStore& Store();
    /// Makes store current without taking ownership (it must outlive its use); nullptr returns
    /// to the in-memory store.
    static void SetStore(PrefsStore* store);

    /// Store().GetInt.
    static int GetInt(const std::string& key, int def = 0);
    /// Store().SetInt.
    static void SetInt(const std::string& key, int value);
    /// Store().GetFloat.
    static float GetFloat(const std::string& key, float def = 0.0f);
    /// Store().SetFloat.
    static void SetFloat(const std::string& key, float value);
    /// Store().GetString.
    static std::string GetString(const std::string& key, const std::string& def = "");
    /// Store().SetString.
    static void SetString(const std::string& key, const std::string& value);
    /// Store().DeleteAll.
    static void DeleteAll();
    /// Store().DeleteKey.
    static void DeleteKey(const std::string& key);
};

}  // namespace isles
