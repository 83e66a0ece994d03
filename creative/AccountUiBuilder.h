#pragma once
/// Builds the account screens (sign-in, registration, user data, scoreboard) and the loading
/// indicator on their own canvas, with the FirebaseManager and UIManager that drive them.
namespace isles {

class CreativeManager;
class FirebaseManager;
class GameObject;
class Scene;

/// Puts the account panel on the scene and joins it to creative mode; call inside the scene's build.
FirebaseManager* SetUpAccounts(Scene& scene, GameObject& host, CreativeManager& creative);

}  // namespace isles
