/*
 * Forwards the static preference calls to one current store, which Store looks up anew each time,
 * so a SetStore takes effect from the next call on.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/MemoryPrefsStore.h"

namespace isles {
namespace {

// Returns the pointer by reference so that SetStore can assign through it.
PrefsStore*& Current() {
    static PrefsStore* current = nullptr;
    return current;
}

// Lives until the process ends. Values set here are not copied to a store chosen later, but are
// found again after SetStore(nullptr).
PrefsStore& Fallback() {
    static MemoryPrefsStore fallback;
    return fallback;
}

}  // namespace

PrefsStore& Prefs::Store() {
    PrefsStore* current = Current();
    return current ? *current : Fallback();
}

void Prefs::SetStore(PrefsStore* store) { Current() = store; }

int Prefs::GetInt(const std::string& key, int def) { return Store().GetInt(key, def); }
void Prefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
float Prefs::GetFloat(const std::string& key, float def) { return Store().GetFloat(key, def); }
void Prefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
std::string Prefs::GetString(const std::string& key, const std::string& def) { return Store().GetString(key, def); }
void Prefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }

}  // namespace isles
