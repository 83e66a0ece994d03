#pragma once
/// The coin balance, the prefs int "TotalMoney". Every payment goes through here so that a
/// large reward saturates at the largest int instead of wrapping to a negative balance.
#include <cstdint>

namespace isles::Wallet {

/// The balance now.
int Balance();
/// Adds (or, negative, takes) coins, clamped to the int range; returns the new balance.
int Add(int64_t coins);

}  // namespace isles::Wallet
