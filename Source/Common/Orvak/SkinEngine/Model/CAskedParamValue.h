#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"

namespace Orvak::SkinEngine
{
// What the state of a skin keeps of a persistent parameter: the value it was asked for, apart from those
// a loop of collection counts sets. A change of counts that loops back on itself (the count sets the
// parameter through links, the parameter sets the count again) leaves values that follow from the one
// asked for: the skin built with that value sets them again the same way, whereas built with the value
// the loop left, it would loop on from there. So do the values that the build's steps taken again (a
// settle) set. Values that changes set without looping, and those a parameter made within a change (an
// item's, as it is built) takes from it, are the parameter's own.
class CAskedParamValue final : private CCountChange::IWatcher
{
public:
    // Follows the parameter (not owned) from now on; it outlives this.
    explicit CAskedParamValue(CParamObject& param);
    ~CAskedParamValue();
    CAskedParamValue(const CAskedParamValue&) = delete;
    CAskedParamValue& operator=(const CAskedParamValue&) = delete;

    // The value asked for while a loop has set the parameter since, else its value.
    [[nodiscard]] float GetValue() const;
    // The parameter's value is asked for as it stands (a state applied), whether or not it changed.
    void Ask();
    // The parameter back at the value asked for, where a change of counts set it since (the build taken
    // again sets it the same way, a loop that a busy link cut short included), and asked for as it
    // stands then: what a build that starts from the values asked for starts from.
    void Restore();

private:
    void OnValueChanged();
    void OnEveryListenerTold();
    void OnChangeEnded(bool looped) override;

    CParamObject& m_param;
    // The value last asked for from outside the changes of counts.
    float m_asked;
    // A change that looped, or the build's steps taken again, set the parameter since.
    bool m_looped = false;
    // A change of counts set the parameter since it was asked for.
    bool m_setInChange = false;
    // Made within the change under way: what it sets is the parameter's own until it ends.
    bool m_madeInChange;
    // Set within the change under way, which is watched until it ends.
    bool m_watching = false;
    // A value asked for is being told to the parameter's listeners.
    bool m_told = false;
    Core::TCommand<CAskedParamValue> m_listener{this, &CAskedParamValue::OnValueChanged};
    // Listens after the others while a value asked for is told.
    Core::TCommand<CAskedParamValue> m_toldListener{this, &CAskedParamValue::OnEveryListenerTold};
};
} // namespace Orvak::SkinEngine
