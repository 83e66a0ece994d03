/*
 * Keeps the pointer to the current clock; binding null returns to a standalone state.
 */
#include "engine/core/Time.h"

namespace isles {
namespace {
TimeState standalone;
TimeState* bound = &standalone;
}  // namespace

TimeState& Time::state() { return *bound; }
void Time::Bind(TimeState* s) { bound = s ? s : &standalone; }

}  // namespace isles
