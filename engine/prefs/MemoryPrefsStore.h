/*
 * Implements the PrefsStore interface on three maps with no file behind them.
 */
#pragma once
/// A PrefsStore that lives only in memory: tests, and the cache behind the file store.
#include "engine/prefs/PrefsStore.h"

#include <map>

namespace isles {

/// In-memory PrefsStore; forgets everything when destroyed.
class MemoryPrefsStore : public PrefsStore {
public:
    // Default arguments come from the static type at the call, not from the override that runs.
    // Those here must match PrefsStore, or the same call would give different results through the
    // base and through this class.
    int GetInt(const std::string& key, int def = 0) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float def = 0.0f) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasInt(const std::string& key) const override;
    bool HasFloat(const std::string& key) const override;
    bool HasString(const std::string& key) const override;
    void DeleteAll() override;
    void DeleteKey(const std::string& key) override;
    void ForEach(const std::function<void(PrefType type, const std::string& key, const PrefValue& value)>& visit) const override;

private:
    // Ordered maps give ForEach its key order; std::less<> also permits lookups by string-like
    // types without building a std::string.
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> strings_;
};

}  // namespace isles
