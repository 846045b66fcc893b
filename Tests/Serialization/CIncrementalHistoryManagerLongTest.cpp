// A plug-in-sized state recorded ten thousand times with one change each: the history must stay small
// (consecutive steps share what did not change) and every step must come back exactly.

#include "Orvak/Serialization/CIncrementalHistoryManager.h"
#include "Orvak/Serialization/CIncrementalMemDataObject.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/Serialization/IWriteDataStream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator interface (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace Orvak::Serialization;

namespace
{
// Live heap bytes. A sanitizer's allocator bypasses malloc, whose statistics then stay at zero: its own
// count is read instead.
size_t LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Whether LiveHeapBytes follows allocations here: not under a tool that replaces the allocator
// behind malloc's back (valgrind, say), where the sizes below cannot be measured.
bool HeapCounterIsLive()
{
    constexpr size_t kProbe = 64 * 1024;
    const size_t before = LiveHeapBytes();
    const auto probe = std::make_unique<char[]>(kProbe);
    probe[kProbe - 1] = 1;
    return LiveHeapBytes() >= before + kProbe;
}

constexpr int kParams = 256;
constexpr int kCurves = 16;
constexpr int kPoints = 8;

std::vector<std::string> Names(const char* prefix, int count)
{
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k)
        names.push_back(prefix + std::to_string(k));
    return names;
}

const std::vector<std::string>& ParamNames()
{
    static const std::vector<std::string> names = Names("param", kParams);
    return names;
}

const std::vector<std::string>& CurveNames()
{
    static const std::vector<std::string> names = Names("curve", kCurves);
    return names;
}

const std::vector<std::string>& PointNames()
{
    static const std::vector<std::string> names = Names("p", kPoints);
    return names;
}

// The points of a curve, as the "content" of a typed object.
struct SPoints : ISerializable
{
    float values[kPoints] = {};

    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = true;
        for (int k = 0; k < kPoints; ++k)
            result = stream.WriteFloat(PointNames()[k].c_str(), values[k]) && result;
        return result;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool result = true;
        for (int k = 0; k < kPoints; ++k)
            result = stream.ReadFloat(PointNames()[k].c_str(), values[k]) && result;
        return result;
    }
};

// A held function object in its saved form: "isNull", "type", "content".
struct SCurve : ISerializable
{
    bool isNull = false;
    std::string type = "{0F3A9C1D-2B4E-4c6a-9D8E-7A6B5C4D3E2F}";
    SPoints content;

    bool Serialize(IWriteDataStream& stream) const override
    {
        return stream.WriteBool("isNull", isNull) && stream.WriteString("type", type.c_str()) &&
               stream.WriteObject("content", content);
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        char* text = nullptr;
        bool result = stream.ReadBool("isNull", isNull) && stream.ReadString("type", text);
        type = text != nullptr ? text : "";
        delete[] text;
        return stream.ReadObject("content", content) && result;
    }
};

// Some four hundred items: a program name, the parameters and a few curves.
struct SPluginState : ISerializable
{
    std::string program = "User";
    float params[kParams] = {};
    SCurve curves[kCurves];

    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = stream.WriteString("program", program.c_str());
        for (int k = 0; k < kParams; ++k)
            result = stream.WriteFloat(ParamNames()[k].c_str(), params[k]) && result;
        for (int k = 0; k < kCurves; ++k)
            result = stream.WriteObject(CurveNames()[k].c_str(), curves[k]) && result;
        return result;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        char* text = nullptr;
        bool result = stream.ReadString("program", text);
        program = text != nullptr ? text : "";
        delete[] text;
        for (int k = 0; k < kParams; ++k)
            result = stream.ReadFloat(ParamNames()[k].c_str(), params[k]) && result;
        for (int k = 0; k < kCurves; ++k)
            result = stream.ReadObject(CurveNames()[k].c_str(), curves[k]) && result;
        return result;
    }

    bool SameAs(const SPluginState& other) const
    {
        if (program != other.program || std::memcmp(params, other.params, sizeof params) != 0)
            return false;
        for (int k = 0; k < kCurves; ++k)
        {
            const SCurve& a = curves[k];
            const SCurve& b = other.curves[k];
            if (a.isNull != b.isNull || a.type != b.type ||
                std::memcmp(a.content.values, b.content.values, sizeof a.content.values) != 0)
                return false;
        }
        return true;
    }

    // A state no step ever holds, so that a restore that misses an item shows.
    void Poison()
    {
        program = "poison";
        for (float& p : params)
            p = -1;
        for (SCurve& c : curves)
        {
            c.isNull = true;
            c.type.clear();
            for (float& v : c.content.values)
                v = -1;
        }
    }
};

// The one change of a step, both ways.
struct SChange
{
    enum EKind
    {
        kParam,
        kPoint,
        kProgram
    };
    EKind kind;
    int item;
    int point;
    float before;
    float after;
    int programBefore;
    int programAfter;
};

std::string ProgramName(int number)
{
    return number == 0 ? "User" : "P" + std::to_string(number);
}

void Apply(SPluginState& state, const SChange& change, bool forward)
{
    switch (change.kind)
    {
    case SChange::kParam: state.params[change.item] = forward ? change.after : change.before; break;
    case SChange::kPoint:
        state.curves[change.item].content.values[change.point] = forward ? change.after : change.before;
        break;
    case SChange::kProgram: state.program = ProgramName(forward ? change.programAfter : change.programBefore); break;
    }
}

// A change that gives a value no earlier step held.
SChange ChangeOfStep(const SPluginState& state, int step, int& program)
{
    SChange change{};
    if (step % 500 == 0)
    {
        change.kind = SChange::kProgram;
        change.programBefore = program;
        change.programAfter = program = step;
    }
    else if (step % 17 == 0)
    {
        change.kind = SChange::kPoint;
        change.item = (step / 17) % kCurves;
        change.point = step % kPoints;
        change.before = state.curves[change.item].content.values[change.point];
        change.after = static_cast<float>(step) * 0.5f;
    }
    else
    {
        change.kind = SChange::kParam;
        change.item = (step * 7919) % kParams;
        change.before = state.params[change.item];
        change.after = static_cast<float>(step) * 0.25f;
    }
    return change;
}
} // namespace

TEST(CIncrementalHistoryManager, TenThousandStepsShareTheirStateAndEachComesBackExactly)
{
    constexpr int kSteps = 10000;
    // What one step may cost: its own index (one pointer slot per item, at most three quarters of a
    // power-of-two table: 512 slots of 8 bytes for some 270 items at the top level), the snapshot
    // object and the changed item's new record, with its nested snapshot when a curve changed.
    constexpr size_t kBytesPerStep = 6 * 1024;

    SPluginState state;
    std::vector<SChange> changes;
    changes.reserve(kSteps);
    SPluginState expected;

    // A snapshot that shares nothing costs far more than a step may: the bound does tell sharing.
    const bool measured = HeapCounterIsLive();
    if (!measured)
        RecordProperty("heap", "not measurable here: the sizes are not checked");
    const size_t beforeCopy = LiveHeapBytes();
    auto copy = std::make_unique<CIncrementalMemDataObject>();
    ASSERT_TRUE(state.Serialize(*copy));
    const size_t fullCopy = LiveHeapBytes() - beforeCopy;
    copy.reset();
    if (measured)
    {
        EXPECT_GT(fullCopy, 4 * kBytesPerStep);
    }

    const size_t before = LiveHeapBytes();
    auto history = std::make_unique<CIncrementalHistoryManager>(&state);
    history->Record();
    int program = 0;
    for (int step = 1; step <= kSteps; ++step)
    {
        changes.push_back(ChangeOfStep(state, step, program));
        Apply(state, changes.back(), true);
        history->Record();
    }
    const size_t used = LiveHeapBytes() - before;
    if (measured)
    {
        EXPECT_LT(used, kSteps * kBytesPerStep) << "full copy " << fullCopy << " bytes";
    }
    RecordProperty("bytes_per_step", static_cast<int>(used / kSteps));

    expected = state;
    for (int step = kSteps; step >= 1; --step)
    {
        ASSERT_TRUE(history->CanUndo()) << step;
        state.Poison();
        history->Undo();
        Apply(expected, changes[step - 1], false);
        ASSERT_TRUE(state.SameAs(expected)) << "undo to step " << step - 1;
    }
    EXPECT_FALSE(history->CanUndo());
    for (int step = 1; step <= kSteps; ++step)
    {
        ASSERT_TRUE(history->CanRedo()) << step;
        state.Poison();
        history->Redo();
        Apply(expected, changes[step - 1], true);
        ASSERT_TRUE(state.SameAs(expected)) << "redo to step " << step;
    }
    EXPECT_FALSE(history->CanRedo());
}
