/*
 * Registers the two filter settings by name; values are stored unclamped, and AudioSystem::Publish
 * limits them.
 */
#include "engine/audio/AudioLowPassFilter.h"

#include "engine/scene/Fields.h"

namespace isles {

void AudioLowPassFilter::DeclareFields(FieldRegistry& fields) {
    fields.Field("cutoffFrequency", cutoffFrequency);
    fields.Field("lowpassResonanceQ", lowpassResonanceQ);
}

}  // namespace isles
