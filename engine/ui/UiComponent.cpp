/*
 * Looks the RectTransform up afresh on each call; destroying a part skips the cache reset when
 * there is none.
 */
#include "engine/ui/UiComponent.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace isles {

RectTransform* UiComponent::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

void UiComponent::OnDestroy() {
    if (RectTransform* rt = rectTransform()) rt->InvalidateParts();
}

}  // namespace isles
