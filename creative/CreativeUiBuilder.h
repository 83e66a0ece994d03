#pragma once
/// Builds the creative screens on their own canvas and wires them into a CreativeManager: the
/// enter button, the main menu, the new-map panel with its game-type chooser, the own-maps list
/// and its entries, the map dialog, rename, sign-in and error panels, and the editor screen with
/// its toolbar and catalogue buttons. Every button calls a manager handler by name.
#include <string>
#include <vector>

#include "creative/EditorCatalogue.h"
#include "engine/ui/UiBuilder.h"

namespace isles {

class CreativeManager;

/// One catalogue button: the preview index it selects, its label and its panel.
struct CatalogueButton {
    int index = 0;
    std::string label;
    CatalogueTab tab = CatalogueTab::Tools;
};

class CreativeUiBuilder {
public:
    explicit CreativeUiBuilder(Scene& scene) : scene_(scene), ui_(scene) {}

    /// Builds every screen and sets the manager's panel, text, button and list fields.
    void Build(CreativeManager& man, const std::vector<CatalogueButton>& catalogue);
    /// The template of one own-map list entry (a button carrying a MapBtnSc).
    static Template LocalMapEntry();
    /// The template of one online list entry.
    static Template DownloadMapEntry();

private:
    void MainMenu(CreativeManager& man, Transform* root);
    void NewMapPanel(CreativeManager& man, Transform* root);
    void MyMapsPanel(CreativeManager& man, Transform* root);
    void MapDialogs(CreativeManager& man, Transform* root);
    void Editor(CreativeManager& man, Transform* root, const std::vector<CatalogueButton>& catalogue);
    void Catalogue(CreativeManager& man, Transform* parts, const std::vector<CatalogueButton>& catalogue);
    void Messages(CreativeManager& man, Transform* root);
    void OnlineMapsPanel(CreativeManager& man, Transform* root);
    void PublishSlots(CreativeManager& man, Transform* dialog);
    void ServerPanels(CreativeManager& man, Transform* root);
    /// A coloured strip with a message and a close button, hidden.
    GameObject* Notice(Transform* parent, const std::string& name, const UiPlace& place, Color color, const std::string& close,
                       Text** text);
    GameObject* Panel(Transform* parent, const std::string& name, Vector2 size, const std::string& title, bool shown);
    Text* Label(Transform* parent, const std::string& name, const UiPlace& place, const std::string& text, int size);

    Scene& scene_;
    UiBuilder ui_;
};

}  // namespace isles
