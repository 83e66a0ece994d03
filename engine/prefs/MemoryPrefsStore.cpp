/*
 * Keeps preferences in three ordered maps, one for each value type, with no locking. Setters
 * insert or overwrite in their own map and getters share Lookup, while deletion works across all
 * three maps.
 */
#include "engine/prefs/MemoryPrefsStore.h"

namespace isles {
namespace {

// Searches without inserting, as operator[] would, so reading an unset key does not make its Has
// method true. A stored 0 wins over a def of 5.
template <typename Map, typename T>
T Lookup(const Map& map, const std::string& key, const T& def) {
    auto it = map.find(key);
    return it == map.end() ? def : it->second;
}

}  // namespace

int MemoryPrefsStore::GetInt(const std::string& key, int def) const { return Lookup(ints_, key, def); }
void MemoryPrefsStore::SetInt(const std::string& key, int value) { ints_[key] = value; }

float MemoryPrefsStore::GetFloat(const std::string& key, float def) const { return Lookup(floats_, key, def); }
void MemoryPrefsStore::SetFloat(const std::string& key, float value) { floats_[key] = value; }

std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& def) const {
    return Lookup(strings_, key, def);
}
void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) { strings_[key] = value; }

bool MemoryPrefsStore::HasInt(const std::string& key) const { return ints_.count(key) > 0; }
bool MemoryPrefsStore::HasFloat(const std::string& key) const { return floats_.count(key) > 0; }
bool MemoryPrefsStore::HasString(const std::string& key) const { return strings_.count(key) > 0; }

void MemoryPrefsStore::DeleteAll() {
    ints_.clear();
    floats_.clear();
    strings_.clear();
}

void MemoryPrefsStore::DeleteKey(const std::string& key) {
    // Erasing an absent key does nothing, so no check is needed.
    ints_.erase(key);
    floats_.erase(key);
    strings_.erase(key);
}

void MemoryPrefsStore::ForEach(
    const std::function<void(PrefType type, const std::string& key, const PrefValue& value)>& visit) const {
    // The PrefValue is a temporary that lasts only for the call, so visit must copy what it keeps.
    // It must not delete the visited key either, since that would invalidate the loop's iterator.
    for (const auto& [key, value] : ints_) visit(PrefType::Int, key, PrefValue(value));
    for (const auto& [key, value] : floats_) visit(PrefType::Float, key, PrefValue(value));
    for (const auto& [key, value] : strings_) visit(PrefType::String, key, PrefValue(value));
}

}  // namespace isles
