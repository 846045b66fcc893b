/*
 * Checks the library's plain math functions at ordinary and edge inputs, then the function objects
 * that wrap them. The formula tests walk lists of cases and hand each result to one comparer,
 * which asks for the same bits or for closeness within a tolerance. The object tests follow a
 * wrapper from its shared instance through cloning, concurrent first use, saving and restoring.
 * Tests that re-create an object from its class GUID call StartFunctionObjects first.
 */
#include "MathTestSupport.h"

#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Runtime/CObjectsFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvak::Math;
namespace FL = Orvak::Math::FunctionsLibrary;

namespace
{
using MathTest::kInf;
using MathTest::kNaN;

// A tolerance of 0 asks for the exact bits, sign of zero included.
struct UnaryCase
{
    const char* name;
    UnaryLibraryFunction function;
    float x;
    float expected;
    float tolerance;
};

// Arguments are passed in the order x, y, which matters for rows such as Difference, where 5, 3
// gives 2 and 3, 5 gives -2.
struct BinaryCase
{
    const char* name;
    BinaryLibraryFunction function;
    float x;
    float y;
    float expected;
    float tolerance;
};

// Works for both case types because it reads just the expected and tolerance members, which they
// share; the caller has already made the call and passes its text for the failure message.
template <class Case>
void ExpectResult(const Case& c, float actual, const std::string& call)
{
    // Plain equality would not do here: it takes 0.0 and -0.0 as equal and fails NaN against NaN,
    // and the lists contain rows that depend on both.
    if (c.tolerance == 0.0f)
        EXPECT_TRUE(MathTest::SameFloat(actual, c.expected)) << call << " gave " << actual << " for " << c.expected;
    else
        EXPECT_NEAR(actual, c.expected, c.tolerance) << call;
}
} // namespace

TEST(FunctionsLibrary, OneArgumentFunctionsFollowTheirFormulasAtTheEdges)
{
    // Round takes halves away from zero (2.5 to 3, -2.5 to -3) and turns -0.4 into a positive
    // zero. The decibel rows fit 20 dB per factor of ten, so 0.5 is about -6.02 dB. The NormLog3
    // rows fit log(1 + 1000x) / log(1001): at -0.001 the logarithm's argument is 0, which gives
    // -inf, and at -0.01 it is -9, which gives NaN. SquareRoot gives 0 for a negative argument
    // instead of NaN.
    const UnaryCase cases[] = {
        {"Abs", FL::Abs, -0.0f, 0.0f, 0},
        {"Abs", FL::Abs, -2.5f, 2.5f, 0},
        {"Round", FL::Round, 0.5f, 1.0f, 0},
        {"Round", FL::Round, -0.5f, -1.0f, 0},
        {"Round", FL::Round, 1.4999f, 1.0f, 0},
        {"Round", FL::Round, 0.0f, 0.0f, 0},
        {"Round", FL::Round, 2.5f, 3.0f, 0},
        {"Round", FL::Round, -2.5f, -3.0f, 0},
        {"Round", FL::Round, -0.4f, 0.0f, 0},
        {"Round", FL::Round, 8388607.5f, 8388608.0f, 0},
        // Beyond what the 32-bit intermediate holds: already integral, returned as is.
        {"Round", FL::Round, 3e9f, 3e9f, 0},
        {"Round", FL::Round, -3e9f, -3e9f, 0},
        {"Round", FL::Round, 2147483648.0f, 2147483648.0f, 0},
        {"Round", FL::Round, kInf, kInf, 0},
        {"Round", FL::Round, kNaN, kNaN, 0},
        {"Ceil", FL::Ceil, 1.2f, 2.0f, 0},
        {"Floor", FL::Floor, -1.2f, -2.0f, 0},
        {"Sin", FL::Sin, 1.5707964f, 1.0f, 1e-6f},
        {"Cos", FL::Cos, 0.0f, 1.0f, 0},
        {"Tan", FL::Tan, 0.7853982f, 1.0f, 1e-6f},
        {"Tanh", FL::Tanh, 100.0f, 1.0f, 0},
        {"Sinh", FL::Sinh, 0.0f, 0.0f, 0},
        {"Cosh", FL::Cosh, 0.0f, 1.0f, 0},
        {"Not", FL::Not, 0.0f, 1.0f, 0},
        {"Not", FL::Not, -0.0f, 1.0f, 0},
        {"Not", FL::Not, 0.5f, 0.0f, 0},
        {"Not", FL::Not, -1.0f, 0.0f, 0},
        {"FromdB", FL::FromdB, 0.0f, 1.0f, 0},
        {"FromdB", FL::FromdB, 20.0f, 10.0f, 0},
        {"FromdB", FL::FromdB, -6.0f, 0.501187f, 1e-5f},
        {"TodB", FL::TodB, 0.0f, -kInf, 0},
        {"TodB", FL::TodB, -1.0f, kNaN, 0},
        {"TodB", FL::TodB, 1.0f, 0.0f, 0},
        {"TodB", FL::TodB, 0.5f, -6.0206f, 1e-4f},
        {"NormLog", FL::NormLog, 0.0f, 0.0f, 0},
        {"NormLog", FL::NormLog, 1.0f, 1.0f, 0},
        {"NormLog", FL::NormLog, 0.5f, 0.5849625f, 1e-6f},
        {"NormLog1", FL::NormLog1, 1.0f, 1.0f, 0},
        {"NormLog2", FL::NormLog2, 1.0f, 1.0f, 0},
        {"NormLog3", FL::NormLog3, 0.0f, 0.0f, 0},
        {"NormLog3", FL::NormLog3, 1.0f, 1.0f, 0},
        {"NormLog3", FL::NormLog3, 0.5f, 0.8998157f, 1e-6f},
        {"NormLog3", FL::NormLog3, -0.001f, -kInf, 0},
        {"NormLog3", FL::NormLog3, -0.01f, kNaN, 0},
        {"NormExp", FL::NormExp, 0.0f, 0.0f, 0},
        {"NormExp", FL::NormExp, 0.5f, 0.4142136f, 1e-6f},
        {"NormExp3", FL::NormExp3, 0.0f, 0.0f, 0},
        {"NormExp3", FL::NormExp3, 0.5f, 0.0306386f, 1e-6f},
        {"Log", FL::Log, 0.0f, -kInf, 0},
        {"Log", FL::Log, -1.0f, kNaN, 0},
        {"Exp", FL::Exp, 0.0f, 1.0f, 0},
        {"SquareRoot", FL::SquareRoot, -4.0f, 0.0f, 0},
        {"SquareRoot", FL::SquareRoot, -0.0f, 0.0f, 0},
        {"SquareRoot", FL::SquareRoot, 9.0f, 3.0f, 0},
        {"Square", FL::Square, -3.0f, 9.0f, 0},
        {"Negate", FL::Negate, 0.0f, -0.0f, 0},
        {"Negate", FL::Negate, -2.0f, 2.0f, 0},
        {"Identity", FL::Identity, -0.0f, -0.0f, 0},
    };
    for (const UnaryCase& c : cases)
        ExpectResult(c, c.function(c.x), std::string(c.name) + "(" + std::to_string(c.x) + ")");
}

TEST(FunctionsLibrary, NormalisedExponentialsInvertTheirLogarithms)
{
    // Each row holds a logarithm first and its inverse second; the loop depends on that order.
    const UnaryLibraryFunction pairs[][2] = {
        {FL::NormLog, FL::NormExp},
        {FL::NormLog1, FL::NormExp1},
        {FL::NormLog2, FL::NormExp2},
        {FL::NormLog3, FL::NormExp3},
    };
    for (const auto& pair : pairs)
    {
        // The samples include both ends, 0 and 1, which the normalised pairs map onto themselves.
        for (float x : {0.0f, 0.01f, 0.3f, 0.77f, 1.0f})
            EXPECT_NEAR(pair[1](pair[0](x)), x, 2e-6f) << x;
        // A round trip would also succeed for a falling function and its inverse, so the direction
        // is checked separately.
        EXPECT_LT(pair[0](0.1f), pair[0](0.2f));
    }
    // 0.25 is about -12.04 dB; the way back goes through two rounded results, hence a tolerance.
    EXPECT_NEAR(FL::FromdB(FL::TodB(0.25f)), 0.25f, 1e-6f);
}

TEST(FunctionsLibrary, TwoArgumentFunctionsFollowTheirFormulasAtTheEdges)
{
    // Min and Max return their first argument when the two compare equal, so the sign of zero
    // follows the argument order. And and Or take a nonzero value of either sign as true: 0.001
    // and -2 give 1. With a NaN operand, Equality, LowerThan and LowerThanEqual give 1 while
    // NotEqual, GreaterThan and GreaterThanEqual give 0, so these are not the C++ operators'
    // results and must not be simplified to them.
    const BinaryCase cases[] = {
        {"Sum", FL::Sum, 1.0f, 2.0f, 3.0f, 0},
        {"Difference", FL::Difference, 5.0f, 3.0f, 2.0f, 0},
        {"Difference", FL::Difference, 3.0f, 5.0f, -2.0f, 0},
        {"Product", FL::Product, -1.5f, 2.0f, -3.0f, 0},
        {"Division", FL::Division, 1.0f, 0.0f, kInf, 0},
        {"Division", FL::Division, -1.0f, 0.0f, -kInf, 0},
        {"Division", FL::Division, 0.0f, 0.0f, kNaN, 0},
        {"Power", FL::Power, 2.0f, 0.5f, 1.4142135f, 1e-6f},
        {"Min", FL::Min, 1.0f, 2.0f, 1.0f, 0},
        {"Min", FL::Min, 0.0f, -0.0f, 0.0f, 0},
        {"Min", FL::Min, -0.0f, 0.0f, -0.0f, 0},
        {"Max", FL::Max, 1.0f, 2.0f, 2.0f, 0},
        {"Max", FL::Max, 0.0f, -0.0f, 0.0f, 0},
        {"Max", FL::Max, -0.0f, 0.0f, -0.0f, 0},
        {"Average", FL::Average, 1.0f, 2.0f, 1.5f, 0},
        {"Distance", FL::Distance, 3.0f, 5.0f, 2.0f, 0},
        {"Distance", FL::Distance, 5.0f, 3.0f, 2.0f, 0},
        {"Module", FL::Module, 3.0f, 4.0f, 5.0f, 0},
        {"X", FL::X, 3.0f, 4.0f, 3.0f, 0},
        {"Y", FL::Y, 3.0f, 4.0f, 4.0f, 0},
        {"And", FL::And, 0.001f, -2.0f, 1.0f, 0},
        {"And", FL::And, 1.0f, 0.0f, 0.0f, 0},
        {"And", FL::And, 1.0f, -0.0f, 0.0f, 0},
        {"Or", FL::Or, 0.0f, -0.0f, 0.0f, 0},
        {"Or", FL::Or, 0.0f, 3.0f, 1.0f, 0},
        {"Equality", FL::Equality, 0.1f, 0.1f, 1.0f, 0},
        {"Equality", FL::Equality, 0.0f, -0.0f, 1.0f, 0},
        {"Equality", FL::Equality, 0.1f, 0.2f, 0.0f, 0},
        {"NotEqual", FL::NotEqual, 0.1f, 0.2f, 1.0f, 0},
        {"NotEqual", FL::NotEqual, 2.0f, 2.0f, 0.0f, 0},
        {"LowerThan", FL::LowerThan, 2.0f, 2.0f, 0.0f, 0},
        {"LowerThan", FL::LowerThan, 1.0f, 2.0f, 1.0f, 0},
        {"LowerThanEqual", FL::LowerThanEqual, 2.0f, 2.0f, 1.0f, 0},
        {"LowerThanEqual", FL::LowerThanEqual, 3.0f, 2.0f, 0.0f, 0},
        {"GreaterThan", FL::GreaterThan, 2.0f, 2.0f, 0.0f, 0},
        {"GreaterThan", FL::GreaterThan, 3.0f, 2.0f, 1.0f, 0},
        {"GreaterThanEqual", FL::GreaterThanEqual, 2.0f, 2.0f, 1.0f, 0},
        {"GreaterThanEqual", FL::GreaterThanEqual, 1.0f, 2.0f, 0.0f, 0},
        // Unordered pairs: the formula language's forms.
        {"Equality", FL::Equality, kNaN, 1.0f, 1.0f, 0},
        {"Equality", FL::Equality, kNaN, kNaN, 1.0f, 0},
        {"NotEqual", FL::NotEqual, 1.0f, kNaN, 0.0f, 0},
        {"LowerThan", FL::LowerThan, kNaN, 1.0f, 1.0f, 0},
        {"LowerThan", FL::LowerThan, 1.0f, kNaN, 1.0f, 0},
        {"LowerThanEqual", FL::LowerThanEqual, kNaN, 1.0f, 1.0f, 0},
        {"GreaterThan", FL::GreaterThan, kNaN, 1.0f, 0.0f, 0},
        {"GreaterThan", FL::GreaterThan, 1.0f, kNaN, 0.0f, 0},
        {"GreaterThanEqual", FL::GreaterThanEqual, kNaN, 1.0f, 0.0f, 0},
    };
    for (const BinaryCase& c : cases)
        ExpectResult(c, c.function(c.x, c.y),
                     std::string(c.name) + "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
}

TEST(FunctionsLibrary, RangeHelpersNeverDivideByAnEmptyRange)
{
    // With min equal to max the result is the plain offset from min, 5 - 2 = 3, instead of a
    // division by zero.
    EXPECT_EQ(FL::Normalize(5.0f, 2.0f, 2.0f), 3.0f);
    EXPECT_EQ(FL::Normalize(3.0f, 2.0f, 4.0f), 0.5f);
    // (6 - 2) / (4 - 2) = 2: a value outside the range is not clamped to 1.
    EXPECT_EQ(FL::Normalize(6.0f, 2.0f, 4.0f), 2.0f);
    EXPECT_EQ(FL::Denormalize(0.5f, 2.0f, 4.0f), 3.0f);
    // 3.5 becomes 0.75 and then 2 + 0.75 · 2 = 3.5; these steps are exact in binary, so equality
    // is fair.
    EXPECT_EQ(FL::Denormalize(FL::Normalize(3.5f, 2.0f, 4.0f), 2.0f, 4.0f), 3.5f);
}

TEST(LibraryFunctionObjects, EvaluateTheirLibraryFunctionAndNameTheirClass)
{
    // The wrapped function is a template argument, so each library function has its own wrapper
    // class, with its own shared instance and type GUID.
    EXPECT_EQ(TFunction<&FL::Round>::GetInstance()->Evaluate(-2.5f), -3.0f);
    EXPECT_EQ(TFunction<&FL::TodB>::GetInstance()->Evaluate(0.0f), -kInf);
    EXPECT_STREQ(TFunction<&FL::Abs>::GetInstance()->GetTypeName(), "{7D162F87-5903-4052-9DE6-1A40211A5812}");
    // Called through the interface, with the arguments swapped in the second call to show that
    // their order is kept.
    const IBinaryFunction& difference = *TBinaryFunction<&FL::Difference>::GetInstance();
    EXPECT_EQ(difference.Evaluate(5.0f, 3.0f), 2.0f);
    EXPECT_EQ(difference.Evaluate(3.0f, 5.0f), -2.0f);
    // An object made directly works as well as the shared one.
    EXPECT_EQ(TBinaryFunction<&FL::Module>().Evaluate(3.0f, 4.0f), 5.0f);
    EXPECT_STREQ(TBinaryFunction<&FL::Y>::GetInstance()->GetTypeName(), "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}");
}

TEST(LibraryFunctionObjects, SharedInstanceIsBuiltOnceAndItsClonesAreSeparate)
{
    const TFunction<&FL::Identity>* shared = TFunction<&FL::Identity>::GetInstance();
    ASSERT_NE(shared, nullptr);
    // Callers may keep the pointer, since a later call returns the same object.
    EXPECT_EQ(shared, TFunction<&FL::Identity>::GetInstance());

    std::unique_ptr<IFunction> copy(shared->Clone());
    ASSERT_NE(copy, nullptr);
    // Both sides are compared as IFunction pointers, because the same object could have different
    // addresses as different base classes.
    EXPECT_NE(copy.get(), static_cast<const IFunction*>(shared));
    EXPECT_EQ(copy->Evaluate(4.25f), 4.25f);
    EXPECT_STREQ(copy->GetTypeName(), shared->GetTypeName());
    // Deleting a clone must not touch the shared instance, which is evaluated again afterwards.
    copy.reset();
    EXPECT_EQ(shared->Evaluate(-1.5f), -1.5f);

    std::unique_ptr<IBinaryFunction> average(TBinaryFunction<&FL::Average>::GetInstance()->Clone());
    EXPECT_NE(average.get(), static_cast<const IBinaryFunction*>(TBinaryFunction<&FL::Average>::GetInstance()));
    average.reset();
    EXPECT_EQ(TBinaryFunction<&FL::Average>::GetInstance()->Evaluate(1.0f, 2.0f), 1.5f);
}

TEST(LibraryFunctionObjects, ConcurrentFirstCallsShareOneInstance)
{
    // Sized before the threads start and never resized while they run, so each thread can write
    // its own element without a lock.
    std::vector<const void*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while earlier threads may still
    // be running. No other test in the file asks for the Cosh instance, so these can be the calls
    // that build it.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = TFunction<&FL::Cosh>::GetInstance(); });
    // The joins must come before the reads below: they make the threads' writes to the elements
    // visible here.
    for (std::thread& thread : threads)
        thread.join();
    for (const void* instance : seen)
        EXPECT_EQ(instance, TFunction<&FL::Cosh>::GetInstance());
}

TEST(LibraryFunctionObjects, SavedFormIsTheClassGUIDWithAnEmptyContent)
{
    MathTest::StartFunctionObjects();
    auto stream = MathTest::SaveTyped(TFunction<&FL::Identity>::GetInstance());
    // ReadString stores a newly allocated array in this pointer, and the caller has to release it
    // with delete[].
    char* type = nullptr;
    ASSERT_TRUE(stream->ReadString("type", type));
    EXPECT_STREQ(type, TFunction<&FL::Identity>::kTypeGUID);
    delete[] type;

    // A clone writes the same type, and restoring gives a fresh object, not the shared one.
    std::unique_ptr<IFunction> clone(TFunction<&FL::Identity>::GetInstance()->Clone());
    auto restored = MathTest::SaveAndRestore<IFunction>(*clone);
    ASSERT_NE(restored, nullptr);
    EXPECT_NE(restored.get(), static_cast<const IFunction*>(TFunction<&FL::Identity>::GetInstance()));
    EXPECT_STREQ(restored->GetTypeName(), TFunction<&FL::Identity>::kTypeGUID);

    // Shows that the same path works for the two-argument interface, here from a temporary object
    // that need not outlive the call.
    auto module = MathTest::SaveAndRestore<IBinaryFunction>(TBinaryFunction<&FL::Module>());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Evaluate(3.0f, 4.0f), 5.0f);
}

TEST(LibraryFunctionObjects, RestoreNeedsAClassRegisteredForTheInterfaceRead)
{
    MathTest::StartFunctionObjects();
    using Orvak::Runtime::CreateObject;
    // This GUID names the interface itself, not a class that could be created.
    EXPECT_EQ(CreateObject(IFunction::kTypeGUID, IFunction::kTypeGUID), nullptr);
    // The class exists but is asked for under the wrong interface, so nothing is created.
    EXPECT_EQ(CreateObject(TFunction<&FL::Abs>::kTypeGUID, IBinaryFunction::kTypeGUID), nullptr);
    // The GUID of Abs in lower case: type names are matched by exact spelling.
    EXPECT_EQ(CreateObject("{7d162f87-5903-4052-9de6-1a40211a5812}", IFunction::kTypeGUID), nullptr);

    // The saved form built by hand: not null, a type that cannot be created, and an empty content.
    Orvak::Serialization::CMemDataObject stream;
    stream.WriteBool("isNull", false);
    stream.WriteString("type", IFunction::kTypeGUID);
    Orvak::Serialization::CMemDataObject content;
    stream.WriteObject("content", content);
    // Starts as true so that a restore which left the flag alone would be caught below.
    bool read = true;
    EXPECT_EQ(MathTest::RestoreTyped<IFunction>(stream, &read), nullptr);
    EXPECT_FALSE(read);

    // A binary function saved where a curve is read is not re-created either.
    auto binary = MathTest::SaveTyped(TBinaryFunction<&FL::Sum>::GetInstance());
    EXPECT_EQ(MathTest::RestoreTyped<IFunction>(*binary, &read), nullptr);
    EXPECT_FALSE(read);
}

TEST(LibraryFunctionObjects, NullPointerSavesOnlyItsFlagAndRestoresAsNull)
{
    bool written = false;
    auto stream = MathTest::SaveTyped(nullptr, &written);
    EXPECT_TRUE(written);
    EXPECT_FALSE(stream->HasValue("type"));
    EXPECT_FALSE(stream->HasValue("content"));
    // A null result has two meanings, a saved null or a failed restore, and only this flag tells
    // them apart. It starts as false so that success has to be reported.
    bool read = false;
    EXPECT_EQ(MathTest::RestoreTyped<IFunction>(*stream, &read), nullptr);
    EXPECT_TRUE(read);
}
