#pragma once
/// The player's coin balance, "TotalMoney" in the prefs store. Every payment goes through Add,
/// which stops at the largest 32-bit balance instead of wrapping to a negative one.
#include <cstdint>

namespace isles {

class CoinBalance {
public:
    /// The largest balance the store's 32-bit value holds.
    static constexpr int32_t kMax = 2147483647;

    /// The current balance.
    static int Get();
    /// Adds `amount` coins (negative spends), kept within the 32-bit range.
    static void Add(int64_t amount);
};

}  // namespace isles
