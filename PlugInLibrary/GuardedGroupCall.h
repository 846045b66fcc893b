#pragma once

#include <stdint.h>

class CProcessGroupInterface;

// A call of one process group operation with its arguments bound, answering the operation's result.
struct SGenFuncRetLong
{
    virtual ~SGenFuncRetLong() = default;
    virtual int32_t operator()() const = 0;
};

// Runs the call, inside the group's critical section when asked and the host version is not 0, and
// turns exceptions into host codes: CDAEError into its code, std::bad_alloc into -9006, anything else
// into -7401. The section is left exactly when it was entered, also after a failure.
[[nodiscard]] int32_t GuardedGroupCall(CProcessGroupInterface& group, const SGenFuncRetLong& call, bool useSection);
