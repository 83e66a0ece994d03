/*
 * Holds no balance in memory: each call reads the stored value, and Add writes back the clamped
 * sum.
 */
#include "common/Wallet.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/PrefsKeys.h"
#include "engine/prefs/Prefs.h"

namespace isles::Wallet {

int Balance() { return Prefs::GetInt(std::string(PrefsKeys::TotalMoney)); }

int Add(int64_t coins) {
    const int64_t sum = static_cast<int64_t>(Balance()) + coins;
    const int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The clamp comes before the narrowing: 2147483000 plus 1000 is stored as 2147483647.
    const int balance = static_cast<int>(std::clamp(sum, lo, hi));
    Prefs::SetInt(std::string(PrefsKeys::TotalMoney), balance);
    return balance;
}

}  // namespace isles::Wallet
