/*
 * Checks, for a list of target and source pairs, whether CopyInPlace accepts the source and, where
 * it should, that the target then evaluates exactly like it. Each case holds two factories instead
 * of two objects, so the loop builds a fresh pair, finds the target's copying interface, compares
 * the returned flag and then samples both functions. The composite cases borrow the constants
 * below by address, so those constants must outlive them.
 */
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CJoinedFunctions.h"
#include "Orvak/Math/TICopyInPlace.h"
#include "Orvak/Math/TLUTFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Orvak::Math::CConstantFunction;
using Orvak::Math::CJoinedFunctions;
using Orvak::Math::IFunction;
using Orvak::Math::TICopyInPlace;

namespace
{
using Spline = Orvak::Core::TLookupTable<float, Orvak::Core::TConstrainedSplineInterpolator<float, float>>;
using Curve = Orvak::Math::TLUTFunction<Spline>;
using OldCircularCurve = Orvak::Math::TDeprecatedCircularLUTFunction<Spline>;
using Make = std::function<std::unique_ptr<IFunction>()>;

float Square(float x)
{
    return x * x;
}

float Ramp(float x)
{
    // Gives the target other values than Square, -0.25 at 0 for instance, so a copy that changed
    // nothing would be noticed.
    return 0.5f * x - 0.25f;
}

const CConstantFunction kOne(1.0f);
const CConstantFunction kZero(0.0f);
const CConstantFunction kMinusThree(-3.0f);

// Three segments of constants joined at two junctions; borrowed, or owned as a clone.
std::unique_ptr<IFunction> Joined(const CConstantFunction& middle, float from, float to, bool clone)
{
    auto joined = std::make_unique<CJoinedFunctions>(3, false);
    // With from = -1 and to = 1, x = -1 still reads the first function, 0 and 1 read the middle
    // one, and 1.125 reads the last.
    joined->SetJunction(0, from);
    joined->SetJunction(1, to);
    joined->SetFunction(0, &kOne);
    joined->SetFunction(1, &middle);
    joined->SetFunction(2, &kOne);
    // The clone must be taken while the borrowing object is alive; that object is destroyed on
    // return, and the caller owns the clone.
    if (clone)
        return std::unique_ptr<IFunction>(joined->Clone());
    return joined;
}

// The same, its middle function replaced after it was made: by a table (owned, so taken over), or
// by none.
std::unique_ptr<IFunction> JoinedWithMiddle(const IFunction* middle, bool clone)
{
    std::unique_ptr<IFunction> joined = Joined(kZero, -1.0f, 1.0f, clone);
    // With clone set, the joined function takes ownership, so middle must be a heap object;
    // without it, middle must outlive the result.
    dynamic_cast<CJoinedFunctions&>(*joined).SetFunction(1, middle);
    return joined;
}

struct SCopyCase
{
    const char* name;
    Make target;
    Make source;
    bool copies;
};
} // namespace

// A function object takes another's value in place only from its own class and within the storage it
// has; a joined function only as an owner (a clone), never writing into functions it borrows. Where
// it copies, it reads as the source everywhere.
TEST(CopyInPlace, TakesTheValueOfItsOwnClassWithinItsStorage)
{
    // Storage decides between tables: 33 points can take 9, but 9 cannot take 33. The class built
    // on the table's is refused even when both sides are of that class.
    const SCopyCase cases[] = {
        {"table of as many points", [] { return std::make_unique<Curve>(33, nullptr, -1.0f, 1.0f); },
         [] { return std::make_unique<Curve>(33, Square, -1.5f, 1.5f); }, true},
        {"table of fewer points", [] { return std::make_unique<Curve>(33, Ramp, 0.0f, 1.0f); },
         [] { return std::make_unique<Curve>(9, Square, -1.0f, 2.0f); }, true},
        {"table of more points", [] { return std::make_unique<Curve>(9); },
         [] { return std::make_unique<Curve>(33, Square, -1.0f, 1.0f); }, false},
        {"class built on the table's", [] { return std::make_unique<Curve>(33); },
         [] { return std::make_unique<OldCircularCurve>(33, Square, -1.0f, 1.0f); }, false},
        {"into a class built on the table's", [] { return std::make_unique<OldCircularCurve>(33); },
         [] { return std::make_unique<OldCircularCurve>(33, Square, -1.0f, 1.0f); }, false},
        {"constant", [] { return std::make_unique<CConstantFunction>(1.0f); },
         [] { return std::make_unique<CConstantFunction>(-3.0f); }, true},
        {"constant from a table", [] { return std::make_unique<CConstantFunction>(1.0f); },
         [] { return std::make_unique<Curve>(3, Square, -1.0f, 1.0f); }, false},
        {"joined clone", [] { return Joined(kZero, -1.0f, 1.0f, true); },
         [] { return Joined(kMinusThree, -0.5f, 0.25f, false); }, true},
        {"joined, borrowing its functions", [] { return Joined(kZero, -1.0f, 1.0f, false); },
         [] { return Joined(kMinusThree, -0.5f, 0.25f, false); }, false},
        {"joined clone whose middle became a table",
         [] { return JoinedWithMiddle(new Curve(33), true); },
         [] {
             // Static because the joined function keeps just the address, which must stay valid
             // after this factory returns.
             static const Curve middle(33, Square, -1.0f, 1.0f);
             return JoinedWithMiddle(&middle, false);
         },
         true},
        {"joined clone whose middle was taken away", [] { return JoinedWithMiddle(nullptr, true); },
         [] { return JoinedWithMiddle(nullptr, false); }, true},
        {"joined of another count", [] { return Joined(kZero, -1.0f, 1.0f, true); },
         [] { return std::make_unique<CJoinedFunctions>(2, false); }, false},
    };
    for (const SCopyCase& c : cases)
    {
        const std::unique_ptr<IFunction> target = c.target();
        const std::unique_ptr<IFunction> source = c.source();
        // A cast across to a separate interface, which gives null if the object's class does not
        // implement it.
        auto* copier = dynamic_cast<TICopyInPlace<IFunction>*>(target.get());
        ASSERT_NE(copier, nullptr) << c.name;
        EXPECT_EQ(copier->CopyInPlace(*source), c.copies) << c.name;
        if (!c.copies)
            continue;
        // A step of 0.125 is exact in binary, so x lands on the junctions -0.5 and 0.25
        // themselves, and the ends lie outside the tables' ranges.
        for (float x = -2.0f; x <= 2.0f; x += 0.125f)
            EXPECT_EQ(target->Evaluate(x), source->Evaluate(x)) << c.name << " at " << x;
    }
    // kZero was the middle of the borrowing target; a copy written through the pointer would have
    // left -3 here.
    EXPECT_EQ(kZero.Evaluate(0.0f), 0.0f) << "a borrowed function is never written";
}
