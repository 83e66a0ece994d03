#pragma once
/// One read result of the realtime database: a value, or a tree of children in order.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace isles {

/// An immutable view of a value read from the database.
class DataSnapshot {
public:
    /// A snapshot of nothing (the path holds no value).
    DataSnapshot() = default;
    /// Parses a JSON answer; nothing when it is not JSON.
    static std::optional<DataSnapshot> FromJson(const std::string& key, const std::string& text);
    /// A snapshot of an already parsed value.
    static DataSnapshot FromValue(const std::string& key, nlohmann::json value);
    /// The same value with its children listed in the given key order (an ordered query).
    DataSnapshot WithChildOrder(std::vector<std::string> keys) const;

    /// The last segment of the read path.
    const std::string& Key() const { return key_; }
    /// True when the path holds a value.
    bool Exists() const;
    /// True when the value has a child at path ("a" or "a/b").
    bool HasChild(const std::string& path) const;
    /// The child at path; a snapshot of nothing when missing.
    DataSnapshot Child(const std::string& path) const;
    /// Children in order (query order when ordered, else key order).
    std::vector<DataSnapshot> Children() const;
    /// Number of children.
    std::size_t ChildrenCount() const;
    /// The value as text: strings as they are, numbers in decimal, "true"/"false", "" when missing or a tree.
    std::string ValueText() const;
    /// The value as an integer when it is an integral number or a string holding one.
    std::optional<int64_t> IntValue() const;
    /// The value as JSON text ("null" when missing).
    std::string ToJson() const;

private:
    DataSnapshot(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node, std::string key);
    std::shared_ptr<const nlohmann::json> root_;
    const nlohmann::json* node_ = nullptr;
    std::string key_;
    std::vector<std::string> order_;
};

}  // namespace isles
