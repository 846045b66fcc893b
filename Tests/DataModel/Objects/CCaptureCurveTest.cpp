/*
 * Checks curves, surfaces and the adapter that shows a constant as a parameter: their initial
 * values, who owns what they hold, and which events they fire. Writable objects keep a clone of
 * what they are given; read-only ones hold the very object passed in, owned or borrowed by a flag.
 * A counting function makes clones and deletions visible. The last test reaches read-only objects
 * through the wrapper interface that formula objects add beside them.
 */
#include "Support/EventCounter.h"

#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureSurface.h"
#include "Orvak/DataModel/Objects/CConstantToCaptureParamAdapter.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::DataModel::Objects;
using namespace Orvak::Math;
using OrvakTest::CEventCounter;

namespace
{
// A constant curve that counts its live instances, so that tests can see who deletes it.
class CCountingFunction : public CConstantFunction
{
public:
    explicit CCountingFunction(float value) : CConstantFunction(value) { ++s_live; }
    // Copies must count too, since the destructor counts each instance down. IFunction is a
    // virtual base, so this most derived class has to construct it itself.
    CCountingFunction(const CCountingFunction& source) : IFunction(), CConstantFunction(source) { ++s_live; }
    ~CCountingFunction() override { --s_live; }
    // Without this override a curve would keep a plain constant function, and its clones would
    // escape the count.
    [[nodiscard]] IFunction* Clone() const override { return new CCountingFunction(*this); }

    static inline int s_live = 0;
};

// An object built the way the model's formula objects are: a read-only object as its base, the
// disconnectable wrapper interface beside it, driving the capture mark and events itself.
template <class Base, class V, class Info>
class TDrivenObject : public Base, public virtual Orvak::DataModel::TIConstCaptureObjectWrapper<V, Info>
{
public:
    // Passes 0, so the object only borrows the value; the caller must keep it alive longer.
    template <class Value>
    explicit TDrivenObject(Value* value) : Base(value, 0)
    {
    }

    void Disconnect() override { ++m_disconnects; }
    // The members of a template-dependent base are found only through this->. The call goes
    // straight to the capture mark that the read-only base keeps.
    void Hold() { this->m_capture.Capture(); }

    int m_disconnects = 0;
};

// Capture, Capture, Release, Release: one start, one release, and nothing more afterwards.
void ExpectCaptureRules(Orvak::Core::ICapture& object)
{
    CEventCounter started(object.GetCaptureEventProvider());
    CEventCounter released(object.GetReleaseEventProvider());
    // A release without a capture before it must change nothing and stay silent.
    object.Release();
    EXPECT_EQ(released.Take(), 0);
    EXPECT_FALSE(object.IsCaptured());
    object.Capture();
    object.Capture();
    EXPECT_TRUE(object.IsCaptured());
    object.Release();
    object.Release();
    EXPECT_FALSE(object.IsCaptured());
    EXPECT_EQ(started.Take(), 1);
    EXPECT_EQ(released.Take(), 1);
}
} // namespace

TEST(CCaptureCurve, NewCurveIsTheIdentityWithAnEmptyDescription)
{
    CCaptureCurve curve;
    for (const float x : {-3.0f, 0.0f, 0.25f, 7.0f})
        EXPECT_EQ(curve.GetValue().Evaluate(x), x);
    EXPECT_STREQ(curve.GetInfo().GetName(), "");
    EXPECT_EQ(curve.GetInfo().GetXInfo().GetMax(), 0.0f);
    // Not the shared instance: the curve holds its own.
    EXPECT_NE(&curve.GetValue(), static_cast<const IFunction*>(TFunction<&FunctionsLibrary::Identity>::GetInstance()));
}

// The same function set twice fires twice: the curve does not compare functions, it clones and
// announces each time.
TEST(CCaptureCurve, SetValueKeepsAPrivateCloneAndAlwaysNotifies)
{
    const int before = CCountingFunction::s_live;
    {
        CCaptureCurve curve;
        CEventCounter changed(curve.GetValueChangedEventProvider());
        {
            const CCountingFunction function(4.0f);
            curve.SetValue(function);
            curve.SetValue(function);
            EXPECT_EQ(changed.Take(), 2);
            EXPECT_NE(&curve.GetValue(), static_cast<const IFunction*>(&function));
        }
        EXPECT_EQ(curve.GetValue().Evaluate(0.0f), 4.0f);
        // The local function ended with its block and the second clone replaced the first, so one
        // instance is left.
        EXPECT_EQ(CCountingFunction::s_live, before + 1);

        // Its own value passed back is cloned before the old one goes.
        curve.SetValue(curve.GetValue());
        EXPECT_EQ(changed.Take(), 1);
        EXPECT_EQ(curve.GetValue().Evaluate(1.0f), 4.0f);
        EXPECT_EQ(CCountingFunction::s_live, before + 1);
    }
    EXPECT_EQ(CCountingFunction::s_live, before);
}

TEST(CConstCaptureCurve, OwnsOrBorrowsItsFunction)
{
    // Taken before the lent function exists, which is why the final count is one higher: the owned
    // function is gone and the lent one is still there.
    const int before = CCountingFunction::s_live;
    const CCountingFunction lent(2.0f);
    {
        const CConstCaptureCurve borrowed(&lent, 0);
        EXPECT_EQ(&borrowed.GetValue(), static_cast<const IFunction*>(&lent));
        const CConstCaptureCurve owned(new CCountingFunction(3.0f), 1);
        EXPECT_EQ(owned.GetValue().Evaluate(9.0f), 3.0f);
        EXPECT_FALSE(owned.IsCaptured());
    }
    EXPECT_EQ(CCountingFunction::s_live, before + 1);
}

TEST(CCaptureCurve, CaptureRules)
{
    CCaptureCurve curve;
    ExpectCaptureRules(curve);
    CCaptureSurface surface;
    ExpectCaptureRules(surface);
}

TEST(CCaptureSurface, NewSurfaceIsTheAverageAndSetValueClones)
{
    CCaptureSurface surface;
    // The average of 1 and 3 is 2, and of -4 and 1 it is -1.5.
    EXPECT_EQ(surface.GetValue().Evaluate(1.0f, 3.0f), 2.0f);
    EXPECT_EQ(surface.GetValue().Evaluate(-4.0f, 1.0f), -1.5f);
    EXPECT_EQ(surface.GetInfo().GetZInfo().GetDefault(), 0.0f);

    CEventCounter changed(surface.GetValueChangedEventProvider());
    {
        const TBinaryFunction<&FunctionsLibrary::Product> product;
        surface.SetValue(product);
        surface.SetValue(product);
    }
    EXPECT_EQ(changed.Take(), 2);
    // The product function has ended with its block, so 3 * 4 = 12 can only come from the
    // surface's own clone.
    EXPECT_EQ(surface.GetValue().Evaluate(3.0f, 4.0f), 12.0f);
    // Its own function comes back as the argument, so it must be cloned before the old one is
    // deleted.
    surface.SetValue(surface.GetValue());
    EXPECT_EQ(surface.GetValue().Evaluate(3.0f, 4.0f), 12.0f);
}

TEST(CConstantToCaptureParamAdapter, ReadsTheConstantOnEveryCallWithoutEvents)
{
    CConstant constant(1.5f);
    CConstantToCaptureParamAdapter adapter(&constant, 0);
    CEventCounter changed(adapter.GetValueChangedEventProvider());
    EXPECT_EQ(adapter.GetValue(), 1.5f);
    // The adapter keeps no copy of the value and is not told of this change, so the new value
    // shows at the next read while the changed event stays silent.
    constant.SetValue(-7.0f);
    EXPECT_EQ(adapter.GetValue(), -7.0f);
    EXPECT_EQ(changed.GetCount(), 0);
    EXPECT_FALSE(adapter.IsCaptured());
    EXPECT_EQ(adapter.GetInfo().GetType(), kParamTypeContinuous);

    // The owner describes it in place.
    adapter.GetInfo().SetName("Level");
    EXPECT_STREQ(adapter.GetInfo().GetName(), "Level");

    // With no constant behind it, the adapter reads as 0.
    const CConstantToCaptureParamAdapter zero(nullptr, 0);
    EXPECT_EQ(zero.GetValue(), 0.0f);
    const CConstantToCaptureParamAdapter owned(new CConstant(2.0f), 1);
    EXPECT_EQ(owned.GetValue(), 2.0f);
}

TEST(CConstCaptureCurve, ReadOnlyObjectsCarryTheWrapperInterface)
{
    using Orvak::DataModel::TIConstCaptureObjectWrapper;
    const TFunction<&FunctionsLibrary::Square> square;
    // The curve borrows the square function, so that function is declared first and outlives it.
    TDrivenObject<CConstCaptureCurve, const IFunction&, IConstCurveInfo> curve(&square);
    TIConstCaptureObjectWrapper<const IFunction&, IConstCurveInfo>& wrapper = curve;
    CEventCounter started(wrapper.GetCaptureEventProvider());
    // The capture is made through the read-only base and seen through the wrapper interface, which
    // shows that both lead to the same mark and the same event.
    curve.Hold();
    EXPECT_TRUE(wrapper.IsCaptured());
    EXPECT_EQ(started.Take(), 1);
    EXPECT_EQ(wrapper.GetValue().Evaluate(3.0f), 9.0f);
    wrapper.Disconnect();
    EXPECT_EQ(curve.m_disconnects, 1);

    const TBinaryFunction<&FunctionsLibrary::Sum> sum;
    TDrivenObject<CConstCaptureSurface, const IBinaryFunction&, IConstSurfaceInfo> surface(&sum);
    const TIConstCaptureObjectWrapper<const IBinaryFunction&, IConstSurfaceInfo>& surfaceWrapper = surface;
    // The sum function gives 3 + 4 = 7 through the interface, as the square gave 9 for 3 above.
    EXPECT_EQ(surfaceWrapper.GetValue().Evaluate(3.0f, 4.0f), 7.0f);

    CConstant constant(0.5f);
    // The same template also takes the adapter, whose value is a plain float and not a reference
    // to a function.
    TDrivenObject<CConstantToCaptureParamAdapter, float, IConstParamInfo> param(&constant);
    const TIConstCaptureObjectWrapper<float, IConstParamInfo>& paramWrapper = param;
    EXPECT_EQ(paramWrapper.GetValue(), 0.5f);
    EXPECT_EQ(paramWrapper.GetInfo().GetType(), kParamTypeContinuous);
}
