#pragma once
/// The card panel on the GameController object: the cards of a set turning face-up as they are
/// found, and the unlock panel once a set is complete.
#include <array>

#include "common/CardsShowFace.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "progression/CardManager.h"

namespace isles {

class CardMove;

class CardsShow : public CardsShowFace {
public:
    // BlockCards is declared on CardsShowFace.
    Sprite CarSprite;
    Sprite UnlockCarSprite;
    /// The unlock panel's vehicle picture.
    Ref<Image> UnlockCarSpriteShow;
    /// The renderers of the three card faces.
    std::array<Ref<MeshRenderer>, 3> TheCardsMat;
    /// The card set being shown.
    Ref<CardManager> TheMan;
    /// The card panel.
    Ref<GameObject> Holder;
    /// The unlock panel and its UI.
    Ref<GameObject> UnlockVehicleShow, UnlockVehicleShowUI;
    /// A counter of cards seen face-up, at most 3.
    int CardCollected = 0;
    /// The 3D stage the cards are drawn on.
    Ref<GameObject> CardRenderHolder;

    /// Shows the stage with every card face-down.
    void ResetCards();
    void ShowHolder() override;
    void CloseHolder();
    void ShowUnlock() override;
    /// Hides the unlock panel; a set of exactly 3 cards is then acknowledged (4).
    void CloseUnlock();
    /// The shown set's pictures on the cards, and its found cards turning face-up.
    void Refresh();

    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    CardMove* Move(int i) const;
};

}  // namespace isles
