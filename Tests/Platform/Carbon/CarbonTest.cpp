#include "Platform/Carbon/EventManager.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/TextUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The first byte holds the length and no zero ends the text: the bytes 2, '4', '2' give "42".
std::string Text(const unsigned char* text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

TEST(CarbonMemory, HandleLifecycleIsTracked)
{
    // Counted relative to the start, so handles still alive from elsewhere do not matter.
    const int before = Platform::Carbon::CountLiveHandles();
    Handle handle = NewHandle(12);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(handle), 12);
    EXPECT_EQ(Platform::Carbon::CountLiveHandles(), before + 1);
    // Not cleared, as on the real platform: an unwritten byte is recognisable.
    EXPECT_EQ(static_cast<unsigned char>((*handle)[11]), Platform::Carbon::kUnwrittenByte);

    EXPECT_FALSE(Platform::Carbon::WasHandleMovedHigh(handle));
    MoveHHi(handle);
    EXPECT_TRUE(Platform::Carbon::WasHandleMovedHigh(handle));
    HLock(handle);
    EXPECT_TRUE(Platform::Carbon::IsHandleLocked(handle));
    HUnlock(handle);
    EXPECT_FALSE(Platform::Carbon::IsHandleLocked(handle));
    DisposeHandle(handle);
    EXPECT_EQ(Platform::Carbon::CountLiveHandles(), before);
}

TEST(CarbonMemory, LockedBlockIsNotMoved)
{
    Handle handle = NewHandle(4);
    ASSERT_NE(handle, nullptr);
    HLock(handle);
    MoveHHi(handle);
    EXPECT_EQ(MemError(), memLockedErr);
    EXPECT_FALSE(Platform::Carbon::WasHandleMovedHigh(handle));
    DisposeHandle(handle);
}

TEST(CarbonMemory, InjectedFailuresAnswerNull)
{
    // Each call uses up one failure: the first two answer null and the third succeeds. The
    // negative size further down is then refused on its own account.
    Platform::Carbon::FailNextNewHandles(2);
    EXPECT_EQ(NewHandle(8), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(NewHandle(8), nullptr);
    Handle handle = NewHandle(8);
    EXPECT_NE(handle, nullptr);
    DisposeHandle(handle);
    EXPECT_EQ(NewHandle(-1), nullptr);
    DisposeHandle(nullptr);
    EXPECT_EQ(MemError(), nilHandleErr);
}

TEST(CarbonEvents, EventAvailTellsTheObserverAndAnswersNoEvent)
{
    std::vector<EventMask> masks;
    // The observer refers to the local vector, so it must be unset before the test ends. The call
    // made after that leaves no third mask.
    Platform::Carbon::SetEventAvailObserver([&](EventMask mask) { masks.push_back(mask); });
    EventRecord event{};
    // Preset to something other than 0, so that the 0 read below proves the record was written.
    event.what = 3;
    EXPECT_FALSE(EventAvail(0, &event));
    EXPECT_EQ(event.what, 0);
    EXPECT_FALSE(EventAvail(0xFFFF, nullptr));
    Platform::Carbon::SetEventAvailObserver({});
    EventAvail(0, nullptr);
    EXPECT_EQ(masks, (std::vector<EventMask>{0, 0xFFFF}));
}

TEST(CarbonEvents, GetKeysReportsTheScriptedKeys)
{
    KeyMapByteArray keys;
    // Key 58 is bit 58 % 8 = 2 of byte 58 / 8 = 7. Key 200 would fall in byte 25, beyond the map's
    // 16 bytes.
    Platform::Carbon::SetKeyHeld(58, true);
    Platform::Carbon::SetKeyHeld(200, true);
    GetKeys(keys);
    EXPECT_EQ(keys[7], 1u << 2);
    Platform::Carbon::ReleaseAllKeys();
    GetKeys(keys);
    EXPECT_EQ(keys[7], 0);
}

TEST(CarbonEvents, TickCountFollowsTheTestClock)
{
    // Two ticks below the wrap: three steps lead over 0xFFFFFFFF and 0 to 1.
    Platform::Carbon::UseTestTickClock(true, 0xFFFFFFFEu);
    EXPECT_EQ(TickCount(), 0xFFFFFFFEu);
    Platform::Carbon::AdvanceTicks(3); // wraps like the 32-bit counter it models
    EXPECT_EQ(TickCount(), 1u);
    Platform::Carbon::UseTestTickClock(false);
    const uint32_t first = TickCount();
    EXPECT_LE(TickCount() - first, 60u); // real time: far less than a second between the two
}

TEST(CarbonText, NumToStringWritesLengthPrefixedDecimal)
{
    const struct
    {
        long number;
        const char* text;
    } cases[] = {{0, "0"}, {42, "42"}, {-7, "-7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    // The smallest 32-bit number has no positive counterpart in 32 bits, so it would expose a
    // conversion that simply negates first.
    for (const auto& c : cases)
    {
        Str255 text;
        NumToString(c.number, text);
        EXPECT_EQ(Text(text), c.text);
    }
}
} // namespace
