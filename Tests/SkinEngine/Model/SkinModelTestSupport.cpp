/*
 * Helpers that turn logs and dictionaries into standard containers a test can compare in one step,
 * describe a parameter's range, and start the classes that function objects need.
 */
#include "SkinEngine/Model/SkinModelTestSupport.h"

namespace OrvakTest
{
std::vector<std::string> MessagesOf(const Orvak::CoreUtilities::CMemMessageLog& log)
{
    std::vector<std::string> messages;
    const auto& entries = log.GetEntries();
    for (int i = 0; i < entries.GetCount(); ++i)
        messages.push_back(std::to_string(entries[i].kind) + ":" + entries[i].text.GetString());
    return messages;
}

void Describe(Orvak::DataModel::Objects::CCaptureParam& param, const char* name, float min, float max,
              float defaultValue)
{
    auto& info = param.GetInfo();
    info.SetName(name);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
}
} // namespace OrvakTest

#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"

#include <gtest/gtest.h>

namespace OrvakTest
{
void StartFunctionClasses()
{
    // The static is built on the first call only, from the foundation's rows followed by the math
    // rows. The check below runs on each call, so a failed start shows up in every test that asks
    // for it.
    static const Orvak::Runtime::CModuleStartup startup(
        {Orvak::Serialization::GetFoundationLoadTimeRows(), Orvak::Math::GetMathLoadTimeRows()});
    EXPECT_TRUE(startup.IsComplete()) << "a row of the module was refused";
}
} // namespace OrvakTest

#include "Orvak/Containers/IConstValueIterator.h"

#include <memory>

namespace OrvakTest
{
std::set<std::string> IdsOf(const Orvak::SkinEngine::ISkinDynamicObjectsDictionary& dictionary)
{
    // The set sorts the ids, so comparisons do not depend on the dictionary's own order.
    std::set<std::string> ids;
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> walk(dictionary.GetIdsIterator());
    for (walk->MoveToFirst(); !walk->IsAtEnd(); walk->MoveToNext())
        ids.insert(walk->GetValue());
    return ids;
}
} // namespace OrvakTest
