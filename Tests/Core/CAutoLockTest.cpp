#include "Orvak/Core/CAutoLock.h"

#include <gtest/gtest.h>

#include <string>

using Orvak::Core::CAutoLock;
using Orvak::Core::ILock;

namespace
{
// Records the calls, so that the guard is seen to go through the interface.
class CRecordingLock final : public ILock
{
public:
    void Lock() override { trace += "L"; }
    void Unlock() override { trace += "U"; }
    std::string trace;
};
} // namespace

TEST(CAutoLock, LocksForTheScopeThroughTheInterface)
{
    CRecordingLock lock;
    {
        CAutoLock outer(lock);
        EXPECT_EQ(lock.trace, "L");
        {
            CAutoLock inner(lock);
        }
        EXPECT_EQ(lock.trace, "LLU");
    }
    EXPECT_EQ(lock.trace, "LLUU");
}
