/*
 * Gives read access to a parsed JSON tree without copying it. Every snapshot of a value pairs a
 * shared pointer to the whole tree with a raw pointer to one node in it, so a child stays valid
 * after its parent snapshot is gone. FromJson goes through FromValue to build the root; Child and
 * Children then derive further snapshots. Missing values are snapshots with a null node, so
 * lookups can be chained without checks.
 */
#include "online/DataSnapshot.h"

#include "online/DatabaseOrder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>

namespace isles {

using nlohmann::json;

DataSnapshot::DataSnapshot(std::shared_ptr<const json> root, const json* node, std::string key)
    : root_(std::move(root)), node_(node), key_(std::move(key)) {}

std::optional<DataSnapshot> DataSnapshot::FromJson(const std::string& key, const std::string& text) {
    // With exceptions turned off, bad input comes back as a discarded value instead of a throw.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return FromValue(key, std::move(parsed));
}

DataSnapshot DataSnapshot::FromValue(const std::string& key, json value) {
    auto root = std::make_shared<const json>(std::move(value));
    // Taken before root is moved; moving the shared pointer does not relocate the tree, so the
    // address stays good.
    const json* node = root.get();
    return DataSnapshot(std::move(root), node, key);
}

// The order belongs to this copy alone: snapshots made by Child or Children start without one.
DataSnapshot DataSnapshot::WithChildOrder(std::vector<std::string> keys) const {
    DataSnapshot copy = *this;
    copy.order_ = std::move(keys);
    return copy;
}

bool DataSnapshot::Exists() const { return node_ && !node_->is_null(); }

// Empty segments are skipped, so "a//b" equals "a/b", and an empty path gives this same node with
// an empty key. When a step fails, the key is the segment that failed: with no "a", Child("a/b")
// has the key "a".
DataSnapshot DataSnapshot::Child(const std::string& path) const {
    const json* at = node_;
    std::string last;
    size_t start = 0;
    while (at && start < path.size()) {
        // On the last segment find returns npos, which min cuts to the path's length.
        size_t end = std::min(path.find('/', start), path.size());
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        if (!at->is_object()) return DataSnapshot({}, nullptr, part);
        auto it = at->find(part);
        at = it == at->end() ? nullptr : &*it;
        last = part;
    }
    if (!at) return DataSnapshot({}, nullptr, last);
    return DataSnapshot(root_, at, last);
}

bool DataSnapshot::HasChild(const std::string& path) const { return Child(path).Exists(); }

std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> out;
    if (!node_ || !node_->is_object()) return out;
    std::vector<std::string> keys = order_.empty() ? DatabaseOrder::ByKey(*node_) : order_;
    for (const std::string& k : keys) {
        auto it = node_->find(k);
        // Keys in the order that the object lacks are dropped, and children the order leaves out
        // are not listed, so the count can differ from ChildrenCount.
        if (it != node_->end()) out.push_back(DataSnapshot(root_, &*it, k));
    }
    return out;
}

std::size_t DataSnapshot::ChildrenCount() const { return (node_ && node_->is_object()) ? node_->size() : 0; }

std::string DataSnapshot::ValueText() const {
    if (!node_) return {};
    if (node_->is_string()) return node_->get<std::string>();
    if (node_->is_boolean()) return node_->get<bool>() ? "true" : "false";
    if (node_->is_number_integer()) return std::to_string(node_->get<int64_t>());
    if (node_->is_number_unsigned()) return std::to_string(node_->get<uint64_t>());
    if (node_->is_number_float()) return fmt::format("{}", node_->get<double>());
    return {};
}

std::optional<int64_t> DataSnapshot::IntValue() const {
    if (!node_) return std::nullopt;
    if (node_->is_number_integer()) return node_->get<int64_t>();
    if (node_->is_number_float()) {
        double d = node_->get<double>();
        // Accepts a float only if it survives the round trip: 3.0 gives 3, while 3.5 gives
        // nothing.
        if (d == static_cast<double>(static_cast<int64_t>(d))) return static_cast<int64_t>(d);
        return std::nullopt;
    }
    if (node_->is_string()) {
        const std::string& s = node_->get_ref<const std::string&>();
        int64_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole string must be consumed: "42" passes, "42a" and " 42" do not, and neither does
        // a number beyond 64 bits.
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return v;
    }
    return std::nullopt;
}

std::string DataSnapshot::ToJson() const { return node_ ? node_->dump() : "null"; }

}  // namespace isles
