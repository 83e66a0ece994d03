/*
 * Keeps one shared reference per type T and fills it on request, under a lock, either from the
 * scene or with a newly made object. Later requests return that reference as long as it still
 * tests as set; once it tests empty, the search runs again. The type's short name, cut out of the
 * compiler's function signature, labels the log messages and the created object.
 */
#pragma once
/// One-instance accessor for a behaviour type: finds the instance in the scene, or creates one
/// that survives scene loads. After the app starts quitting it returns null.
#include <mutex>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"

namespace isles {

template <typename T>
class Singleton : public Behaviour {
public:
    /// The single instance of T, created on demand.
    static T* Instance() {
        const std::string type = TypeNameOf();
        if (Application::isQuitting()) {
            Debug::LogWarning("[Singleton] Instance '" + type +
                              "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(lock_);
        if (!instance_) {
            Scene& scene = Engine::Current().scene();
            auto found = scene.FindObjectsOfType<T>(true);
            // With several found, the first is kept, so later calls return it without logging the
            // error again.
            if (!found.empty()) instance_ = found.front();
            if (found.size() > 1) {
                Debug::LogError(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it.");
                return instance_.get();
            }
            if (found.empty()) {
                GameObject* go = scene.Create(type + " (Singleton)");
                instance_ = go->AddComponent<T>();
                // Done only for an object made here; one found in the scene keeps the lifetime it
                // had.
                scene.DontDestroyOnLoad(go);
                Debug::Log("[Singleton] An instance of " + type + " is needed in the scene, so '" + go->name +
                           "' was created with DontDestroyOnLoad.");
            } else {
                Debug::Log("[Singleton] Using instance already created: " + instance_->gameObject().name);
            }
        }
        return instance_.get();
    }

private:
    static std::string TypeNameOf() {
        std::string full = __PRETTY_FUNCTION__;  // "... [with T = isles::Name; ...]"
        auto at = full.find("T = ");
        if (at == std::string::npos) return "T";
        auto end = full.find_first_of(";]", at);
        // Skips the four characters of "T = ", so "T = isles::Name;" gives "isles::Name", and the
        // cut after the last "::" leaves "Name".
        std::string name = full.substr(at + 4, end - at - 4);
        auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

    static inline std::mutex lock_;
    static inline Ref<T> instance_;
};

}  // namespace isles
