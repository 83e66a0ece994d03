#pragma once
/// The loading scene's behaviour: starts loading the game scene asynchronously and shows the
/// progress in its text until the game scene replaces this one.
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"

namespace isles {

class Text;

class LoadingScreen : public Behaviour {
public:
    /// Build index of the scene to load.
    int SceneToLoad = 1;
    /// The progress label ("Loading 40%").
    Text* ProgressText = nullptr;

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<AsyncOperation> operation_;
};

}  // namespace isles
