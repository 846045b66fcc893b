// A stand-in for the plug-in bundle: a module that the start-up tests load with dlopen, twice in one
// process. Like the bundle's entry file, this file holds the module's start-up object, so the
// foundation's, the function objects' and the audio engine's rows are in place as soon as the module
// is loaded and torn down as it unloads. It provides the product entry row itself, as the product's
// entry file does.

#include "ModuleStartup/ExpectedLoadTable.h"

#include "Orvak/Audio/DSP/AudioLoadTimeRows.h"
#include "Orvak/Audio/Plugin/PluginLoadTimeRows.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/Math/CFunctionProxy.h"
#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Runtime/CDynamicObject.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "PluginsFilters/CLumetraPro.h"
#include "PluginsFilters/PluginsFiltersLoadTimeRows.h"
#include "PlugInLibrary/PlugInLibraryLoadTimeRows.h"

#include <cstring>

#define TEST_BUNDLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
using namespace Orvak;

using AbsFunction = Math::TFunction<&Math::FunctionsLibrary::Abs>;

// Told when the product row is torn down, the last of the teardown.
void (*g_teardownObserver)(int startCount, float productCurveAtTeardown) = nullptr;
int g_productDescriptions = 0;
// Like a product description whose curves default to a shared library function: lent, never owned,
// and still read while the description is torn down.
const Math::IFunction* g_productCurve = nullptr;

bool StartProduct()
{
    ++g_productDescriptions;
    g_productCurve = AbsFunction::GetInstance();
    return true;
}

void StopProduct()
{
    --g_productDescriptions;
    if (g_teardownObserver != nullptr)
        g_teardownObserver(Runtime::GetModuleLoadTimeTable().GetStartCount(), g_productCurve->Evaluate(-1.5f));
    g_productCurve = nullptr;
}

constexpr Runtime::SLoadTimeRow kProductRows[] = {
    Runtime::LoadTimeRoutines(Runtime::ELoadTimeRow::ProductEntry, &StartProduct, &StopProduct),
};

const Runtime::CModuleStartup g_startup({Runtime::MakeLoadTimeRows(kProductRows), Serialization::GetFoundationLoadTimeRows(),
                                         Math::GetMathLoadTimeRows(), Audio::DSP::GetAudioLoadTimeRows(),
                                         Audio::Plugin::GetPluginLoadTimeRows(),
                                         PluginsFilters::GetPluginsFiltersLoadTimeRows(),
                                         GetPlugInLibraryLoadTimeRows()});
} // namespace

TEST_BUNDLE_EXPORT int TestBundle_StartCount()
{
    return Runtime::GetModuleLoadTimeTable().GetStartCount();
}

// 1 when every row the module provides was taken and the product row ran, else 0.
TEST_BUNDLE_EXPORT int TestBundle_IsComplete()
{
    return g_startup.IsComplete() && g_productDescriptions == 1 ? 1 : 0;
}

// The registration faults seen inside the module, one per line; the length of the full report is
// returned, and as much as fits is copied with its NUL.
TEST_BUNDLE_EXPORT size_t TestBundle_CheckRegistrations(char* report, size_t size)
{
    const std::string faults = LoadTimeTest::CheckRegistrations();
    if (size > 0)
    {
        const size_t copied = faults.size() < size - 1 ? faults.size() : size - 1;
        std::memcpy(report, faults.data(), copied);
        report[copied] = '\0';
    }
    return faults.size();
}

// Reaches shared instances the way a plug-in does while it runs, so that the unload meets objects
// created on first use: a library function lent to a dynamic object, the dynamic object's type
// description, and a proxy that starts on the shared identity. Gives |x| through the dynamic object
// plus the proxy's identity of x.
TEST_BUNDLE_EXPORT float TestBundle_UseSharedInstances(float x)
{
    constexpr const char* kCurveMember = "{bundle curve}";
    Runtime::CDynamicObject object;
    const Math::IFunction* shared = AbsFunction::GetInstance();
    object.AddMember(new Core::TOwnership<const Math::IFunction>(shared, 0), kCurveMember);
    if (std::strcmp(object.GetTypeInfo().GetClassName(), "CDynamicObject") != 0)
        return -1.0f;
    const auto* member = static_cast<const Math::IFunction*>(object.GetMember(kCurveMember));
    const Math::CFunctionProxy proxy;
    return member->Evaluate(x) + proxy.Evaluate(x);
}

TEST_BUNDLE_EXPORT void TestBundle_SetTeardownObserver(void (*observer)(int startCount, float productCurve))
{
    g_teardownObserver = observer;
}

// An analyser made inside the module, as a plug-in instance makes one while the module runs: the
// counts of its input parameter, output parameter and curve descriptions, which it copies from the
// product description's row.
TEST_BUNDLE_EXPORT void TestBundle_AnalyserDescriptionCounts(int counts[3])
{
    const PluginsFilters::CLumetraPro analyser;
    counts[0] = analyser.GetInputParamsInfo().GetCount();
    counts[1] = analyser.GetOutputParamsInfo().GetCount();
    counts[2] = analyser.GetOutputCurvesInfo().GetCount();
}
