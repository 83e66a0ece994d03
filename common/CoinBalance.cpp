/*
 * Reads the stored balance afresh for each change and keeps no copy of its own.
 */
#include "common/CoinBalance.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/PrefsKeys.h"
#include "engine/prefs/Prefs.h"

namespace isles {

int CoinBalance::Get() { return Prefs::GetInt(std::string(PrefsKeys::TotalMoney)); }

void CoinBalance::Add(int64_t amount) {
    // Widened before adding: 2147483000 + 1000 would overflow a 32-bit int, while here the clamp
    // stores 2147483647.
    const int64_t sum = static_cast<int64_t>(Get()) + amount;
    const int64_t kept = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), kMax);
    Prefs::SetInt(std::string(PrefsKeys::TotalMoney), static_cast<int>(kept));
}

}  // namespace isles
