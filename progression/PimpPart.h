#pragma once
/// One customisable part of a vehicle: a colour, an object variant (spoilers, bumpers) or a
/// wheel set. Every choice has a price and is bought once; the selected one is shown in the
/// world, and while the showroom browses the part shows the choice under the cursor.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "progression/WheelPimp.h"

namespace isles {

class PimpPart : public Behaviour {
public:
    /// The part's number within its vehicle (1..9); it keys persistence.
    int IdentityPimp = 1;
    /// The choice being browsed; the scene value is the starting choice.
    int WhichPimp = 0;
    bool IsColorPimp = false;
    /// Colour choices.
    std::vector<std::shared_ptr<Material>> ColorPimps;
    /// The material slot: the slot-th renderer under TargetColorPartPimp.
    int WhichMatId = 0;
    /// The coloured object; its renderers, in order, are its material slots.
    Ref<GameObject> TargetColorPartPimp;
    /// Object-variant choices.
    std::vector<Ref<GameObject>> PimpObj;
    /// Coins per choice.
    std::vector<int> Prices;
    /// Its rotation is the showroom camera's angle for this part.
    Ref<Transform> LookPos;
    /// The part's button picture.
    Sprite RepImg;
    bool IsWheelPimp = false;
    std::vector<Ref<WheelPimp>> TheWheels;

    /// How many choices the part has.
    int Choices() const;
    /// The vehicle number of the price tag of this part's vehicle, or 0.
    int VehicleNumber() const;
    /// The selected choice: the stored one, 0 when unset or out of range (the key is kept).
    int SelectedChoice() const;
    /// Shows the selected choice.
    void ResetSelection();
    /// Shows choice Which; an index out of range changes nothing.
    void RefreshPimp(int Which);
    /// Browses with wrap-around.
    void Next();
    void Prev();

    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
