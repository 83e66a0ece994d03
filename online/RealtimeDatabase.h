#pragma once
/// The realtime database the game keeps user records in.
#include "engine/net/Task.h"
#include "online/DataSnapshot.h"

#include <cstdint>
#include <functional>
#include <string>

namespace isles {

/// Set values at slash-separated paths ("users/<uid>/kills") and read them back.
class RealtimeDatabase {
public:
    virtual ~RealtimeDatabase() = default;
    /// Sets a string at path.
    virtual net::Task<net::Unit> SetString(const std::string& path, const std::string& value) = 0;
    /// Sets an integer at path.
    virtual net::Task<net::Unit> SetInt(const std::string& path, int64_t value) = 0;
    /// Reads path once.
    virtual net::Task<DataSnapshot> Get(const std::string& path) = 0;
    /// Reads path's children once, ordered by the value of their child named child.
    virtual net::Task<DataSnapshot> GetOrderedByChild(const std::string& path, const std::string& child) = 0;
    /// Replaces the string at path with update(current) as one compare-and-set, tried again while
    /// another writer changes it in between; current is "" when path holds no string. Gives the text written.
    virtual net::Task<std::string> TransactString(const std::string& path,
                                                  std::function<std::string(const std::string&)> update) = 0;
};

}  // namespace isles
