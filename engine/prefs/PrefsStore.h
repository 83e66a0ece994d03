#pragma once
/// The persistent key-value store of player progress and settings.
#include <functional>
#include <string>
#include <variant>

namespace isles {

/// Which of the three maps a key lives in.
enum class PrefType { Int, Float, String };

/// One stored value; its alternative matches its PrefType.
using PrefValue = std::variant<int, float, std::string>;

/// Three independent maps from key to int, float and string: the same key may hold an int and a
/// float at once. An unset key reads the given default (0, 0.0f, "" unless told). Every set is
/// stored at once; there is no save step. Keys are case-sensitive, any NUL-free text.
/// Stores are used from one thread (the main thread).
class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    /// The int stored under key, or def.
    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    /// Stores an int under key.
    virtual void SetInt(const std::string& key, int value) = 0;
    /// The float stored under key, or def.
    virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
    /// Stores a float under key.
    virtual void SetFloat(const std::string& key, float value) = 0;
    /// The string stored under key, or def.
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
    /// Stores a string under key.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    /// True when an int is stored under key.
    virtual bool HasInt(const std::string& key) const = 0;
    /// True when a float is stored under key.
    virtual bool HasFloat(const std::string& key) const = 0;
    /// True when a string is stored under key.
    virtual bool HasString(const std::string& key) const = 0;
    /// Removes every key of every type.
    virtual void DeleteAll() = 0;
    /// Removes the key from every type.
    virtual void DeleteKey(const std::string& key) = 0;
    /// Calls visit for every stored value: ints, then floats, then strings, each by key order.
    virtual void ForEach(const std::function<void(PrefType type, const std::string& key, const PrefValue& value)>& visit) const = 0;
};

}  // namespace isles
