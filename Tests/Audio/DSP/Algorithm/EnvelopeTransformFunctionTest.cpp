/*
 * Pins down how an envelope value is mapped through a range, amount, offset and mirror switch, and
 * how that mapping is created by identifier, saved and restored. The expected values fit one
 * formula: mirror x as min + max - x if reversed, then take min + (x - min) * amount + offset *
 * (max - min). The factory and round-trip tests start the audio engine before they create or
 * restore objects by type. The last test covers a separate static lookup that turns a response
 * code into a shaping function and its inverse.
 */
#include "Audio/DSP/DSPTestSupport.h"
#include "Orvak/Audio/DSP/Algorithm/CEnvelopeTransformFunction.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Runtime/CObjectsFactory.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"

#include <gtest/gtest.h>

#include <memory>

using Orvak::Audio::DSP::Algorithm::CEnvelopeTransformFunction;
using Orvak::Math::IFunction;
using Orvak::Math::TFunction;
using Orvak::Serialization::CMemDataObject;
namespace FL = Orvak::Math::FunctionsLibrary;

namespace
{
// Sets the five settings on a fresh object, so a test does not depend on the initial values.
CEnvelopeTransformFunction MakeTransform(float min, float max, float amount, float offset, bool reverse)
{
    CEnvelopeTransformFunction transform;
    transform.SetMin(min);
    transform.SetMax(max);
    transform.SetAmount(amount);
    transform.SetOffset(offset);
    transform.SetReverse(reverse);
    return transform;
}
} // namespace

TEST(CEnvelopeTransformFunction, MapsWithinItsRange)
{
    struct Case
    {
        float min, max, amount, offset;
        bool reverse;
        float x, expected;
    };
    // The reversed and scaled row shows the order of steps: x = -1.5 is mirrored to 1.5, scaling
    // gives -1.5 + 3 * 0.5 = 0, and the offset adds -2 * 3, which makes -6. Scaling before
    // mirroring would give -4.5 instead.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, false, 123.0f, 0.0f},  // the initial state maps everything to 0
        {-1.5f, 1.5f, 1.0f, 0.0f, false, 0.7f, 0.7f},   // identity
        {-1.5f, 1.5f, 1.0f, 0.5f, false, 0.0f, 1.5f},   // offset as a fraction of the range
        {-1.5f, 1.5f, 1.0f, 0.0f, true, 1.0f, -1.0f},   // mirror: min + max - x
        {-1.5f, 1.5f, 2.0f, 0.0f, false, 0.0f, 1.5f},   // scaling pivots on min, no clamping
        {-1.5f, 1.5f, 4.0f, 0.0f, false, 1.5f, 10.5f},  // far outside the range
        {-1.5f, 1.5f, 0.5f, -2.0f, true, -1.5f, -6.0f}, // reversed, scaled and shifted
        {2.0f, 2.0f, 1.0f, 0.75f, false, 3.0f, 3.0f},   // an empty range drops the offset term
    };
    for (const Case& c : cases)
    {
        const CEnvelopeTransformFunction transform = MakeTransform(c.min, c.max, c.amount, c.offset, c.reverse);
        // Allows for a few units of float rounding, since values such as 0.7 have no exact binary
        // form.
        EXPECT_FLOAT_EQ(transform.Evaluate(c.x), c.expected) << "x " << c.x << " amount " << c.amount;
    }
    // An object on which no setter was called must behave like the all-zero row of the table, also
    // for negative input.
    EXPECT_EQ(CEnvelopeTransformFunction().Evaluate(-7.0f), 0.0f);
}

TEST(CEnvelopeTransformFunction, IsCreatedByTheFactoryUnderBothKeys)
{
    OrvakTest::StartAudioEngine();
    const char* own = CEnvelopeTransformFunction::kTypeGUID;
    // The literal is repeated here on purpose of comparison: a changed identifier fails this line
    // even if class and factory still agree with each other.
    ASSERT_STREQ(own, "{04B682F9-E95D-4c47-846E-E9E4EA5C3BF9}");

    // The first key selects the class to create, the second the type it is asked for as. The cast
    // has to name the same type as the second key.
    std::unique_ptr<CEnvelopeTransformFunction> asClass(
        static_cast<CEnvelopeTransformFunction*>(Orvak::Runtime::CreateObject(own, own)));
    // Stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(asClass, nullptr);
    EXPECT_EQ(asClass->Evaluate(5.0f), 0.0f);

    std::unique_ptr<IFunction> asFunction(
        static_cast<IFunction*>(Orvak::Runtime::CreateObject(own, IFunction::kTypeGUID)));
    ASSERT_NE(asFunction, nullptr);
    // Seen through the interface, the object still reports the identifier of its class, not that
    // of IFunction.
    EXPECT_STREQ(asFunction->GetTypeName(), own);

    // Identifiers are compared exactly.
    EXPECT_EQ(Orvak::Runtime::CreateObject("{04b682f9-e95d-4c47-846e-e9e4ea5c3bf9}", IFunction::kTypeGUID), nullptr);
    EXPECT_EQ(Orvak::Runtime::CreateObject(own, "{00000000-0000-0000-0000-000000000000}"), nullptr);
}

TEST(CEnvelopeTransformFunction, SavedSettingsComeBackThroughTheFactory)
{
    OrvakTest::StartAudioEngine();
    // These five values differ from the initial state, so a setting lost on the way would show.
    // They are also exact in binary, which lets the checks below compare without a tolerance.
    const CEnvelopeTransformFunction source = MakeTransform(-1.5f, 1.5f, 2.5f, -0.25f, true);

    CMemDataObject stream;
    ASSERT_TRUE(Orvak::Serialization::CTypeSerializer(&source).Serialize(stream));
    // The reader is told only the interface; which class to build has to come from the stream.
    Orvak::Serialization::TRuntimeDeSerializer<IFunction> reader;
    ASSERT_TRUE(reader.DeSerialize(stream));
    // The test takes ownership of the object that was read and deletes it at the end.
    std::unique_ptr<IFunction> restored(reader.GetObject());
    ASSERT_NE(restored, nullptr);

    // A borrowed view of the object held by restored, not a second owner. It also proves that the
    // concrete class came back.
    auto* transform = dynamic_cast<CEnvelopeTransformFunction*>(restored.get());
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetAmount(), 2.5f);
    EXPECT_EQ(transform->GetOffset(), -0.25f);
    EXPECT_EQ(transform->GetMin(), -1.5f);
    EXPECT_EQ(transform->GetMax(), 1.5f);
    EXPECT_TRUE(transform->IsReversed());
    // Equal settings must give exactly equal results. For x = 0 that is -1.5 + 1.5 * 2.5 = 2.25,
    // less 0.25 * 3, so 1.5.
    for (float x : {-1.5f, -0.3f, 0.0f, 1.2f})
        EXPECT_EQ(transform->Evaluate(x), source.Evaluate(x));

    // The items by name, as other readers of saved state see them.
    CMemDataObject items;
    ASSERT_TRUE(source.Serialize(items));
    // Both start at values other than the saved ones, so a read that left them untouched would
    // fail the checks below.
    float amount = 0.0f;
    bool reverse = false;
    EXPECT_TRUE(items.ReadFloat("amount", amount));
    EXPECT_TRUE(items.ReadBool("reverse", reverse));
    EXPECT_EQ(amount, 2.5f);
    EXPECT_TRUE(reverse);

    // A clone is independent of its source.
    std::unique_ptr<IFunction> clone(source.Clone());
    // Mirrored to -0.5, the input gives -1.5 + 1 * 2.5 = 1, and the offset takes off 0.75, leaving
    // 0.25 on both sides.
    EXPECT_EQ(clone->Evaluate(0.5f), source.Evaluate(0.5f));
}

TEST(CEnvelopeTransformFunction, ReadingIncompleteSettingsReportsFailure)
{
    CMemDataObject partial;
    partial.WriteFloat("amount", 3.0f);
    partial.WriteFloat("max", 1.0f);
    // Amount and max start at 1 and 0, unlike the 3 and 1 in the data, so the checks can tell a
    // value that was read from one that was kept.
    CEnvelopeTransformFunction transform = MakeTransform(-1.0f, 0.0f, 1.0f, 0.0f, false);
    // A false result does not mean that the object is unchanged. A caller that needs the old
    // settings after a failure has to keep a copy.
    EXPECT_FALSE(transform.DeSerialize(partial));
    // What was there is read; the rest keeps its value.
    EXPECT_EQ(transform.GetAmount(), 3.0f);
    EXPECT_EQ(transform.GetMax(), 1.0f);
    EXPECT_EQ(transform.GetMin(), -1.0f);
}

TEST(CEnvelopeTransformFunction, ResponseCurvesPairEachShapeWithItsInverse)
{
    struct Case
    {
        int code;
        const IFunction* shaping;
        const IFunction* inverse;
    };
    // Expected for the middle code 6, for 3 and 9, and for codes outside 0 to 12, here -1 and 13.
    const IFunction* identity = TFunction<&FL::Identity>::GetInstance();
    // The table compares addresses, so it relies on GetInstance returning the same object for the
    // same function on each call.
    const Case cases[] = {
        {0, TFunction<&FL::NormLog3>::GetInstance(), TFunction<&FL::NormExp3>::GetInstance()},
        {1, TFunction<&FL::NormLog2>::GetInstance(), TFunction<&FL::NormExp2>::GetInstance()},
        {2, TFunction<&FL::NormLog1>::GetInstance(), TFunction<&FL::NormExp1>::GetInstance()},
        {3, identity, identity},
        {4, TFunction<&FL::SquareRoot>::GetInstance(), TFunction<&FL::Square>::GetInstance()},
        {5, TFunction<&FL::NormLog>::GetInstance(), TFunction<&FL::NormExp>::GetInstance()},
        {6, identity, identity},
        {7, TFunction<&FL::NormExp>::GetInstance(), TFunction<&FL::NormLog>::GetInstance()},
        {8, TFunction<&FL::Square>::GetInstance(), TFunction<&FL::SquareRoot>::GetInstance()},
        {9, identity, identity},
        {10, TFunction<&FL::NormExp1>::GetInstance(), TFunction<&FL::NormLog1>::GetInstance()},
        {11, TFunction<&FL::NormExp2>::GetInstance(), TFunction<&FL::NormLog2>::GetInstance()},
        {12, TFunction<&FL::NormExp3>::GetInstance(), TFunction<&FL::NormLog3>::GetInstance()},
        {13, identity, identity},
        {-1, identity, identity},
    };
    for (const Case& c : cases)
    {
        // Null at the start, so a code for which the lookup sets nothing fails instead of passing
        // on leftovers from the row before.
        const IFunction* shaping = nullptr;
        const IFunction* inverse = nullptr;
        CEnvelopeTransformFunction::GetTransferFunctions(c.code, shaping, inverse);
        EXPECT_EQ(shaping, c.shaping) << "code " << c.code;
        EXPECT_EQ(inverse, c.inverse) << "code " << c.code;
    }

    // Codes c and 12 - c undo each other on [0, 1].
    for (int code = 0; code <= 12; ++code)
    {
        const IFunction* shaping = nullptr;
        const IFunction* inverse = nullptr;
        CEnvelopeTransformFunction::GetTransferFunctions(code, shaping, inverse);
        const IFunction* mirrorShaping = nullptr;
        const IFunction* mirrorInverse = nullptr;
        CEnvelopeTransformFunction::GetTransferFunctions(12 - code, mirrorShaping, mirrorInverse);
        // Code 4 shapes with SquareRoot, and code 8 has SquareRoot as its inverse: the very same
        // object is expected. Code 6 is its own mirror.
        EXPECT_EQ(shaping, mirrorInverse) << "code " << code;
        // Checks the numbers as well as the pairing: for code 4, 0.3 becomes about 0.5477 and
        // squaring brings it back to 0.3. The tolerance covers float rounding in the two steps.
        EXPECT_NEAR(inverse->Evaluate(shaping->Evaluate(0.3f)), 0.3f, 1e-5f) << "code " << code;
    }
}
