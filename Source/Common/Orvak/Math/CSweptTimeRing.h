#pragma once

#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::Serialization
{
class IReadDataStream;
class IWriteDataStream;
} // namespace Orvak::Serialization

namespace Orvak::Math
{
// The time side of the swept objects: a ring of point times, with the newest point's slot, the number
// of points held and the measured rate of points. The swept object keeps its payload in a ring of the
// same size, slot for slot, and asks this one which slot to fill and which slots to read.
//
// A ring's size is a power of two and slots are addressed as (index & mask). The points held are the
// slots currentIndex - pointsCount + 1 to currentIndex; their times strictly increase.
class CSweptTimeRing
{
public:
    // The largest ring: longer histories than this many points are cut to it, so that a size computed
    // from a skin's duration cannot exhaust memory.
    static constexpr int kMaxSize = 1 << 20;

    // The items a swept object saves around the ring's own: the format version, its payload ring (the
    // list of one item per slot, each named by the prefix and its slot) and its default.
    static constexpr const char* kVersionKey = "version";
    static constexpr int kVersion = 1;
    static constexpr const char* kValuesKey = "values";
    static constexpr const char* kValuePrefix = "value";
    static constexpr const char* kDefaultValueKey = "defaultValue";

    // Where a moment falls among the points held.
    struct CPosition
    {
        enum EKind
        {
            kDefault, // before the oldest point, or no point to read: the object's default
            kNewest,  // at or after the newest point
            kBetween  // after the point of slot and at or before the one of nextSlot
        };

        EKind kind = kDefault;
        int slot = 0;
        int nextSlot = 0;
        float time = 0.0f;     // the moment, in the time of the points
        float slotTime = 0.0f; // the times of slot and nextSlot
        float nextTime = 0.0f;

        // p + (next - p)·(time - slotTime)/(nextTime - slotTime), in single precision and in this order.
        [[nodiscard]] float Interpolate(float p, float next) const;
    };

    // n when n >= 2 is a power of two, otherwise 2 to the power of n's bit length: 0 (and any negative
    // n) gives 1, 1 gives 2, 3 gives 4, 5 to 8 give 8. Never above kMaxSize.
    static int RingSize(int requested);

    // A new ring has no slot: no point can be added before Resize.
    CSweptTimeRing();

    // size slots, all at time 0, no point held.
    void Resize(int size);
    // Frees the slots; the indexes are left as they are.
    void Empty();
    // The state after a stream that does not fit together: no slot, mask 0, currentIndex 0, no point.
    void Invalidate();
    // Takes the source's whole state into the slots this ring has; false, and this ring unchanged,
    // when it has fewer than the source.
    bool CopyInPlace(const CSweptTimeRing& source);

    [[nodiscard]] int GetSize() const { return m_times.GetCount(); }
    [[nodiscard]] int GetPointsCount() const { return m_pointsCount; }
    [[nodiscard]] int GetNewestSlot() const { return m_currentIndex & m_mask; }
    void SetDuration(float seconds) { m_duration = seconds; }

    // The slot in which to store the payload of a new point at time, now the newest; -1 when the
    // point is refused and nothing changed: the ring has no slot, or the time is not after the newest
    // point's (a NaN time never is).
    int Advance(float time);

    // Where the moment x seconds from the newest point falls: x >= 0 is the newest point, x < 0 (or
    // NaN) somewhere in the past. The search starts where the measured rate puts the moment, so that
    // it is short when points come regularly; the result does not depend on where it starts.
    [[nodiscard]] CPosition Locate(float x) const;

    // "times" (the ring, under the item name "time"), then "currentIndex", "mask", "pointsCount",
    // "duration" and "pointsPerSecond". Each writes every item; true when all were written.
    bool WriteTimes(Serialization::IWriteDataStream& stream) const;
    bool WriteIndexes(Serialization::IWriteDataStream& stream) const;
    // Read back what the writers wrote; a missing item leaves its field unchanged.
    bool ReadTimes(const Serialization::IReadDataStream& stream);
    bool ReadIndexes(const Serialization::IReadDataStream& stream);

    // Whether what was read fits together with a payload ring of payloadCount slots: the same size, a
    // power of two of at least 2, the mask of that size, the indexes within the ring and the held
    // times strictly increasing.
    [[nodiscard]] bool IsConsistent(int payloadCount) const;

private:
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_times;
    int m_currentIndex;
    int m_mask;
    int m_pointsCount;
    float m_duration;
    float m_pointsPerSecond;
};
} // namespace Orvak::Math
