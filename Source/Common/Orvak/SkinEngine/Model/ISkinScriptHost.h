#pragma once

namespace Orvak::Core
{
class ICommand;
}

namespace Orvak::SkinEngine
{
class ISkinModel;

// Runs the scripts a model file attaches to its objects. Optional: a model reader without one ignores
// the scripts.
class ISkinScriptHost
{
public:
    // A listener that runs the script when the object's value changes, handed over to the caller; null
    // when the host refuses the script.
    virtual Core::ICommand* CreateValueChangedHandler(const char* id, const char* script) = 0;
    // The model is complete.
    virtual void OnModelLoaded(ISkinModel& model) = 0;
    virtual ~ISkinScriptHost() = default;
};
} // namespace Orvak::SkinEngine
