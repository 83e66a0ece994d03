/*
 * Produces the key lists that put an object's children in database order. The three public sorts
 * differ only in the value they pick for each child; Sorted compares those values by type rank,
 * then by content, and settles ties with KeyLess. The result holds copies of the keys, while the
 * values are only pointed to during the sort.
 */
#include "online/DatabaseOrder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace isles {
namespace {

using nlohmann::json;

// Accepts only the canonical spelling of a 32-bit integer. Eleven characters is the length of
// "-2147483648"; "2147483648" is short enough but overflows in from_chars, so it counts as a
// string key.
bool AsInt32Key(const std::string& key, int32_t& out) {
    if (key.empty() || key.size() > 11) return false;
    size_t digits = key[0] == '-' ? 1 : 0;
    if (digits == key.size()) return false;
    if (key[digits] == '0' && key.size() > digits + 1) return false;  // "01" is a string key
    if (key == "-0") return false;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), out);
    return ec == std::errc() && end == key.data() + key.size();
}

// Types sort as null or missing, false, true, numbers, strings, then objects and arrays. Giving
// the two booleans separate ranks means they need no comparison of their own.
int Rank(const json* v) {
    if (!v || v->is_null()) return 0;
    if (v->is_boolean()) return v->get<bool>() ? 2 : 1;
    if (v->is_number()) return 3;
    if (v->is_string()) return 4;
    return 5;
}

// <0, 0, >0 like strcmp; objects and arrays tie (the key decides).
int CompareValues(const json* a, const json* b) {
    int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 3) {
        // Two integers are compared as integers because a double cannot tell neighbouring values
        // above 2^53 apart.
        if (a->is_number_integer() && b->is_number_integer()) {
            auto x = a->get<int64_t>(), y = b->get<int64_t>();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        double x = a->get<double>(), y = b->get<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 4) return a->get_ref<const std::string&>().compare(b->get_ref<const std::string&>());
    return 0;
}

// A missing step gives null, which ranks lowest, so children without the path come first. An empty
// path gives the node itself.
const json* AtPath(const json& node, const std::string& path) {
    const json* at = &node;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        if (!at->is_object()) return nullptr;
        auto it = at->find(part);
        if (it == at->end()) return nullptr;
        at = &*it;
        if (end == path.size()) break;
    }
    return at;
}

template <typename ValueOf> std::vector<std::string> Sorted(const json& object, ValueOf valueOf) {
    std::vector<std::pair<std::string, const json*>> items;
    // A scalar, array or null has no keyed children and yields an empty list.
    if (!object.is_object()) return {};
    for (auto it = object.begin(); it != object.end(); ++it) items.emplace_back(it.key(), valueOf(it.value()));
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        int c = CompareValues(a.second, b.second);
        if (c != 0) return c < 0;
        return DatabaseOrder::KeyLess(a.first, b.first);
    });
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (auto& [key, value] : items) keys.push_back(key);
    return keys;
}

}  // namespace

// Integer keys precede string keys and compare by number: "2", "10", "a". Plain text order would
// put "10" before "2".
bool DatabaseOrder::KeyLess(const std::string& a, const std::string& b) {
    int32_t x = 0, y = 0;
    bool ia = AsInt32Key(a, x), ib = AsInt32Key(b, y);
    if (ia && ib) return x < y;
    if (ia != ib) return ia;
    return a < b;
}

std::vector<std::string> DatabaseOrder::ByChild(const json& object, const std::string& childPath) {
    return Sorted(object, [&](const json& child) { return AtPath(child, childPath); });
}

std::vector<std::string> DatabaseOrder::ByKey(const json& object) {
    // A null value for every child makes all comparisons tie, leaving the order to KeyLess alone.
    return Sorted(object, [](const json&) -> const json* { return nullptr; });
}

std::vector<std::string> DatabaseOrder::ByValue(const json& object) {
    // The reference parameter matters: Sorted keeps this address, so it must point into the object
    // and not at a copy.
    return Sorted(object, [](const json& child) { return &child; });
}

}  // namespace isles
