#include "PlugInLibrary/GuardedGroupCall.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcessGroupInterface.h"

#include <new>

namespace
{
template <typename F>
int32_t Converting(F&& run) noexcept
{
    try
    {
        return run();
    }
    catch (const std::bad_alloc&)
    {
        return kDAEErrOutOfMemory;
    }
    catch (const CDAEError& error)
    {
        return error.GetCode();
    }
    catch (...)
    {
        return kDAEErrUnexpected;
    }
}
} // namespace

int32_t GuardedGroupCall(CProcessGroupInterface& group, const SGenFuncRetLong& call, bool useSection)
{
    const bool entering = useSection && CProcessGroupInterface::GetHostVersion() != 0;
    if (entering)
    {
        const int32_t entered = Converting([&] {
            group.EnterCriticalSection();
            return 0;
        });
        if (entered != 0)
            return entered;
    }
    const int32_t result = Converting([&] { return call(); });
    // Left when entered, even if the operation changed the host version meanwhile: an unpaired leave
    // or enter would unbalance the section for every later call.
    if (entering)
        (void)Converting([&] { return group.LeaveCriticalSection(); });
    return result;
}
