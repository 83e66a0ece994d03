#pragma once
/// The body of a member whose feature is still to come: it says so in the log, once per member,
/// so the call site is real code the compiler checks and a player's log shows what is missing.
#include <string_view>

namespace isles {

/// Logs "<member> not built yet" the first time it is called with that member name.
void NotBuiltYet(std::string_view member);

}  // namespace isles
