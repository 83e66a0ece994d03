#pragma once
/// The realtime database's documented ordering of children, shared by the client and isles-backend.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace isles {

/// Sorting rules: keys (32-bit integer keys first, numerically, then strings) and child values
/// (missing or null first, then false, true, numbers ascending, strings ascending, objects; ties by key).
class DatabaseOrder {
public:
    /// Key order.
    static bool KeyLess(const std::string& a, const std::string& b);
    /// The keys of an object's children ordered by the value at childPath ("a" or "a/b").
    static std::vector<std::string> ByChild(const nlohmann::json& object, const std::string& childPath);
    /// The keys of an object's children in key order.
    static std::vector<std::string> ByKey(const nlohmann::json& object);
    /// The keys of an object's children ordered by their own values.
    static std::vector<std::string> ByValue(const nlohmann::json& object);
};

}  // namespace isles
