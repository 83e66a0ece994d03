/*
 * Logs a trigger entry, then calls the callback if one is set.
 */
#include "progression/Checkpoint.h"

#include "engine/core/Debug.h"

namespace isles {

void Checkpoint::OnTriggerEnter(Collider&) {
    Debug::Log("Activate");
    if (CheckpointActivated) CheckpointActivated();
}

}  // namespace isles
