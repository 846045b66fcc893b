#pragma once

#include "Orvak/Core/ICapture.h"

namespace Orvak::SkinEngine
{
class CSkinModel;
// The queue of widget openings of the skin UI's elements handler. The collections only hand it on.
class ISkinWidgetOpenList;

// The skin data of a skin UI: its model and everything its elements created. The skin UI implements it;
// the collections of a skin build their UI items on it, one skin data per item, nested in the skin's own.
// Its capture state is held while the user holds any of its controls, or any control of a nested skin
// data added as a capture.
class ISkinUI : public virtual Core::IConstCapture
{
public:
    ~ISkinUI() override = default;
    // Follows the capture and release of the capture (a nested skin data among others), not owned.
    virtual void AddCapture(Core::IConstCapture* capture) = 0;
    // Forgets every listing of the capture and stops following it.
    virtual void RemoveCapture(Core::IConstCapture* capture) = 0;
    virtual CSkinModel& GetModel() = 0;
    // Clears the model (its objects stay) and lets go of the connections, cells and widgets' parents.
    virtual void Reset() = 0;
    // Drops from the queue the openings of this skin data's widgets that have not run yet, so that none
    // runs on a widget the skin data has destroyed.
    virtual void RemovePendingOpens(ISkinWidgetOpenList* openList) = 0;
    // Activates the layout of every cell this skin data made (built inactive), so that each asks for
    // its own place from now on.
    virtual void ActivateLayout() {}
    // Whether the skin is shown: built, with the state it opens with. Until then every count of its
    // collections goes in at once, as its build sets it.
    [[nodiscard]] virtual bool IsShown() const { return true; }
};
} // namespace Orvak::SkinEngine
