/*
 * Checks which function a proxy calls, when it deletes that function, and what proxies and
 * constants hold after a save, a restore or a failed read. Ownership is observed through
 * CCountedFunction::Live(), one count shared by the whole test program, so a test that leaves an
 * instance behind upsets the others. Saved forms are looked into or built by hand with
 * CItemsReader and CItemsWriter, under the "value" name that the proxies use. Tests that go
 * through the factory or read a typed object back call StartFunctionObjects first.
 */
#include "MathTestSupport.h"

#include "Orvak/Math/CBinaryFunctionProxy.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CFunctionProxy.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Runtime/CObjectsFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

using namespace Orvak::Math;
using MathTest::CCountedFunction;
using Orvak::Serialization::CMemDataObject;
namespace FL = Orvak::Math::FunctionsLibrary;

namespace
{
using MathTest::kNaN;

// Unlike the helper of the same name in MathTest, this returns the concrete class T, so that a
// test can reach more than the interface.
template <class T, class I>
std::unique_ptr<T> CreateByGUIDs()
{
    return std::unique_ptr<T>(
        dynamic_cast<T*>(static_cast<I*>(Orvak::Runtime::CreateObject(T::kTypeGUID, I::kTypeGUID))));
}
} // namespace

TEST(FunctionProxies, WithoutAFunctionTheyAreIdentityAndAverage)
{
    // The inputs and results of this test are exact in binary floating point, so they are compared
    // without a tolerance.
    EXPECT_EQ(CFunctionProxy().Evaluate(3.5f), 3.5f);
    EXPECT_EQ(CBinaryFunctionProxy().Evaluate(1.0f, 3.0f), 2.0f);
    // The owned flag of a missing function is ignored: the shared default is never deleted.
    {
        CFunctionProxy proxy(nullptr, true);
        CBinaryFunctionProxy binary(nullptr, true);
        EXPECT_EQ(proxy.Evaluate(-2.0f), -2.0f);
    }
    // By now both proxies above are destroyed, so these calls also show that the shared instances
    // outlived them.
    EXPECT_EQ(TFunction<&FL::Identity>::GetInstance()->Evaluate(1.25f), 1.25f);
    EXPECT_EQ(TBinaryFunction<&FL::Average>::GetInstance()->Evaluate(1.0f, 2.0f), 1.5f);

    // Binary proxies pass their arguments in order.
    CBinaryFunctionProxy difference(TBinaryFunction<&FL::Difference>::GetInstance(), false);
    // 5 - 3 gives 2; swapped arguments would give -2.
    EXPECT_EQ(difference.Evaluate(5.0f, 3.0f), 2.0f);
}

TEST(FunctionProxies, DeleteOnlyWhatTheyOwn)
{
    // The counts below are absolute, so an instance left over from an earlier test would shift all
    // of them.
    ASSERT_EQ(CCountedFunction::Live(), 0);
    // This one lives on the stack and must never be deleted by a proxy. It counts as one live
    // instance until the test ends.
    CCountedFunction lent(1.0f);
    {
        CFunctionProxy proxy(new CCountedFunction(10.0f), true);
        EXPECT_EQ(proxy.Evaluate(1.0f), 11.0f);
        // The two are the lent function and the owned one.
        EXPECT_EQ(CCountedFunction::Live(), 2);

        proxy.SetValue(&lent, false); // the owned function goes first
        EXPECT_EQ(CCountedFunction::Live(), 1);
        EXPECT_EQ(proxy.Evaluate(1.0f), 2.0f);

        proxy.SetValue(TFunction<&FL::Square>::GetInstance(), false); // the lent one stays
        EXPECT_EQ(CCountedFunction::Live(), 1);
        EXPECT_EQ(proxy.Evaluate(3.0f), 9.0f);

        // The pointer is kept so that the same object can be handed over twice. If the second
        // SetValue deleted its old function without comparing, the Evaluate after it would use a
        // dead object.
        auto* owned = new CCountedFunction(5.0f);
        proxy.SetValue(owned, true);
        proxy.SetValue(owned, true); // holding it again must not delete it
        EXPECT_EQ(proxy.Evaluate(0.0f), 5.0f);

        proxy.SetValue(nullptr, true); // back on the default, the owned function deleted
        EXPECT_EQ(CCountedFunction::Live(), 1);
        EXPECT_EQ(proxy.Evaluate(7.0f), 7.0f);
    }
    {
        CFunctionProxy borrower(&lent, false);
        std::unique_ptr<IFunction> copy(borrower.Clone());
        EXPECT_EQ(CCountedFunction::Live(), 2); // the copy owns a clone of the lent function
        EXPECT_EQ(copy->Evaluate(1.0f), 2.0f);
    }
    // The copy took its clone with it and the borrower left the lent function alone, so the count
    // falls from 2 to 1.
    EXPECT_EQ(CCountedFunction::Live(), 1);
    EXPECT_EQ(lent.Evaluate(0.0f), 1.0f);
}

TEST(FunctionProxies, FactoryProxySavesTheIdentityAndRestoresOwningItsOwn)
{
    MathTest::StartFunctionObjects();
    auto proxy = CreateByGUIDs<CFunctionProxy, IFunction>();
    ASSERT_NE(proxy, nullptr);

    CMemDataObject saved;
    ASSERT_TRUE(proxy->Serialize(saved));
    std::string type;
    // Starts as true, so that the check for false below passes only if the read really stored a
    // value.
    bool isNull = true;
    MathTest::CItemsReader peek([&](const Orvak::Serialization::IReadDataStream& value) {
        char* text = nullptr;
        // If the flag cannot be read, the string is not tried and text stays null.
        const bool ok = value.ReadBool("isNull", isNull) && value.ReadString("type", text);
        type = text != nullptr ? text : "";
        // The string arrives as an array that the caller frees. It has been copied into type by
        // now, and delete[] on null does nothing.
        delete[] text;
        return ok;
    });
    ASSERT_TRUE(saved.ReadObject("value", peek));
    EXPECT_FALSE(isNull);
    EXPECT_EQ(type, TFunction<&FL::Identity>::kTypeGUID);

    // The restored proxy owns a fresh identity: destroying it must neither touch the shared
    // instance nor leak its own (the sanitizers watch both).
    auto restored = CreateByGUIDs<CFunctionProxy, IFunction>();
    ASSERT_TRUE(restored->DeSerialize(saved));
    EXPECT_EQ(restored->Evaluate(3.5f), 3.5f);
    restored.reset();
    EXPECT_EQ(TFunction<&FL::Identity>::GetInstance()->Evaluate(2.0f), 2.0f);

    // Nested proxies travel whole.
    CFunctionProxy outer(new CFunctionProxy(TFunction<&FL::Square>::GetInstance()->Clone(), true), true);
    // The interface is named explicitly, so the result comes back as an IFunction and not as the
    // proxy class of the argument.
    auto copy = MathTest::SaveAndRestore<IFunction>(outer);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Evaluate(-3.0f), 9.0f);

    auto surface = MathTest::SaveAndRestore<IBinaryFunction>(
        CBinaryFunctionProxy(TBinaryFunction<&FL::Power>::GetInstance()->Clone(), true));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Evaluate(2.0f, 3.0f), 8.0f);
}

TEST(FunctionProxies, UnreadableValueFallsBackOnTheDefault)
{
    MathTest::StartFunctionObjects();
    struct Case
    {
        const char* what;
        std::function<void(CMemDataObject&)> write;
        bool expectedResult;
    };
    // Builds the "value" object as a proxy would save it. A null type leaves out both "type" and
    // "content"; otherwise the content is written empty, so a CCountedFunction can be created from
    // it but finds no "offset" to read.
    const auto writeValue = [](CMemDataObject& stream, bool isNull, const char* type) {
        stream.WriteObject("value", MathTest::CItemsWriter([=](Orvak::Serialization::IWriteDataStream& value) {
            value.WriteBool("isNull", isNull);
            if (type != nullptr)
            {
                value.WriteString("type", type);
                value.WriteObject("content", MathTest::CItemsWriter([](auto&) { return true; }));
            }
            return true;
        }));
    };
    const Case cases[] = {
        {"no value", [](CMemDataObject&) {}, false},
        {"unknown class", [&](CMemDataObject& s) { writeValue(s, false, "{00000000-0000-0000-0000-000000000000}"); },
         false},
        {"interface GUID as class", [&](CMemDataObject& s) { writeValue(s, false, IFunction::kTypeGUID); }, false},
        {"unreadable content", [&](CMemDataObject& s) { writeValue(s, false, CCountedFunction::kTypeGUID); },
         false},
        // A saved null reads as a success, and the proxy keeps a function to call.
        {"saved null", [&](CMemDataObject& s) { writeValue(s, true, nullptr); }, true},
    };
    // Both proxies start with a function whose result differs from the default's, so a fallback is
    // visible: x + 1 gives 5 at 4 where the identity gives 4, and the product of 1 and 3 is 3
    // where the average is 2.
    for (const Case& c : cases)
    {
        CMemDataObject stream;
        c.write(stream);
        CFunctionProxy proxy(new CCountedFunction(1.0f), true);
        EXPECT_EQ(proxy.DeSerialize(stream), c.expectedResult) << c.what;
        // Zero means that the old function is gone even when the read fails, and that a half-read
        // new one was not leaked.
        EXPECT_EQ(CCountedFunction::Live(), 0) << c.what;
        EXPECT_EQ(proxy.Evaluate(4.0f), 4.0f) << c.what;

        CBinaryFunctionProxy binary(TBinaryFunction<&FL::Product>::GetInstance()->Clone(), true);
        EXPECT_EQ(binary.DeSerialize(stream), c.expectedResult) << c.what;
        EXPECT_EQ(binary.Evaluate(1.0f, 3.0f), 2.0f) << c.what;
    }
}

TEST(Constants, GiveTheirValueWhateverTheArguments)
{
    CConstantFunction two(2.0f);
    // NaN would spread through any arithmetic on the argument, so a clean 2 shows that it is
    // ignored.
    EXPECT_EQ(two.Evaluate(kNaN), 2.0f);
    EXPECT_EQ(two.Evaluate(-1e30f), 2.0f);
    two.SetValue(-0.5f);
    // The clone is taken after SetValue and must carry the current value, not the one from
    // construction.
    std::unique_ptr<IFunction> copy(two.Clone());
    EXPECT_EQ(copy->Evaluate(3.0f), -0.5f);

    CConstantBinaryFunction surface(7.0f);
    EXPECT_EQ(surface.Evaluate(kNaN, 1.0f), 7.0f);
    surface.SetValue(1.0f);
    EXPECT_EQ(std::unique_ptr<IBinaryFunction>(surface.Clone())->Evaluate(0.0f, 0.0f), 1.0f);

    CConstant pi(3.1415927f);
    EXPECT_EQ(pi.GetValue(), 3.1415927f);
    pi.SetValue(1.0f);
    EXPECT_EQ(std::unique_ptr<IConstant>(pi.Clone())->GetValue(), 1.0f);
}

TEST(Constants, FactoryInstancesAreZeroAndAMissingValueKeepsTheOldOne)
{
    MathTest::StartFunctionObjects();
    auto constant = CreateByGUIDs<CConstant, IConstant>();
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->GetValue(), 0.0f);
    CMemDataObject saved;
    ASSERT_TRUE(constant->Serialize(saved));
    // Starts away from zero, so that the 0 checked below must come from the stream.
    float value = -1.0f;
    ASSERT_TRUE(saved.ReadFloat("value", value));
    EXPECT_EQ(value, 0.0f);

    auto function = CreateByGUIDs<CConstantFunction, IFunction>();
    auto surface = CreateByGUIDs<CConstantBinaryFunction, IBinaryFunction>();
    ASSERT_NE(function, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(function->Evaluate(5.0f), 0.0f);
    EXPECT_EQ(surface->Evaluate(5.0f, 6.0f), 0.0f);

    // A failed read leaves a constant as it was, whereas a proxy drops its function and returns to
    // the default.
    CMemDataObject empty;
    CConstant kept(4.0f);
    EXPECT_FALSE(kept.DeSerialize(empty));
    EXPECT_EQ(kept.GetValue(), 4.0f);
    CConstantFunction keptFunction(4.0f);
    EXPECT_FALSE(keptFunction.DeSerialize(empty));
    EXPECT_EQ(keptFunction.Evaluate(0.0f), 4.0f);
}
