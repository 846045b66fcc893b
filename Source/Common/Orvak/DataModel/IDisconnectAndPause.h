#pragma once

#include "Orvak/Core/IDisconnect.h"

namespace Orvak::DataModel
{
// What every link and connection between model objects offers its owner besides its enabled flag:
// Disconnect lets go of the objects it joins, and a paused link ignores its objects' changes until
// it is resumed, which brings its objects up to date again.
class IDisconnectAndPause : public virtual Core::IDisconnect
{
public:
    ~IDisconnectAndPause() override = default;
    virtual void SetPaused(bool paused) = 0;
    // Whether the link reads the object whose most derived part stands at `object`. A link that cannot
    // tell answers false.
    [[nodiscard]] virtual bool ReadsFrom(const void* /*object*/) const { return false; }
};
} // namespace Orvak::DataModel
