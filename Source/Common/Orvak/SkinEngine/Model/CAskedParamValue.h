#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"

namespace Orvak::SkinEngine
{
// The value a parameter was asked for: the one it was set to from outside the build's steps and the
// changes of collection counts (a knob, a state, a link from either, a link from a value that follows the
// audio). What those set follows from the values asked for: the skin built with them sets it again the
// same way. The state keeps the value asked for, and a replay of the skin's build starts from it.
class CAskedParamValue final
{
public:
    // Follows the parameter (not owned) from now on, from the value it holds; it outlives this. The
    // watcher (not owned, null for none) learns of every value that a change of counts sets, and of
    // every value asked for anew: what follows settles them where they need it.
    CAskedParamValue(CParamObject& param, CCountChange::IWatcher* watcher);
    ~CAskedParamValue();
    CAskedParamValue(const CAskedParamValue&) = delete;
    CAskedParamValue& operator=(const CAskedParamValue&) = delete;

    [[nodiscard]] float GetValue() const { return m_asked; }
    // The parameter followed, by its most derived part.
    [[nodiscard]] const void* GetObject() const { return m_object; }
    // How often the value was asked for so far.
    [[nodiscard]] unsigned GetAskCount() const { return m_asks; }
    // The parameter's value is asked for as it stands.
    void Ask();
    // The parameter back at the value asked for, where the build's steps or a change of counts set it
    // since: what a replay of the build starts from.
    void Restore();

private:
    void OnValueChanged();

    CParamObject& m_param;
    const void* m_object;
    CCountChange::IWatcher* m_watcher;
    float m_asked;
    unsigned m_asks = 0;
    Core::TCommand<CAskedParamValue> m_listener{this, &CAskedParamValue::OnValueChanged};
};
} // namespace Orvak::SkinEngine
