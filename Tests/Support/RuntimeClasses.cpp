/*
 * Swaps the runtime's misuse handler for one that collects messages, and registers classes under
 * names derived from the running test.
 */
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

namespace OrvakTest
{
CMisuseRecorder::CMisuseRecorder() : m_previous(Platform::Runtime::SetMisuseHandler(&Record))
{
    Messages().clear();
}

CMisuseRecorder::~CMisuseRecorder()
{
    Platform::Runtime::SetMisuseHandler(m_previous);
}

std::vector<std::string>& CMisuseRecorder::Messages()
{
    // Static because the handler is a plain function with no recorder to reach; nested recorders
    // therefore share one list.
    static std::vector<std::string> messages;
    return messages;
}

void CMisuseRecorder::Record(const char* description)
{
    Messages().emplace_back(description);
}

std::string UniqueClassName(const char* stem)
{
    // Null outside a running test, so call this only from within one.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + stem;
    for (char& c : name)
    {
        // Parameterised and typed tests have slashes in their names: suite S/0, test T and stem
        // Base give S_0_T_Base.
        if (c == '/')
            c = '_';
    }
    return name;
}

Platform::Runtime::Class* BuildClass(const char* stem, Platform::Runtime::Class* superclass)
{
    using namespace Platform::Runtime;
    Class* cls = AllocateClass(UniqueClassName(stem).c_str(), superclass != nullptr ? superclass : RootClass());
    EXPECT_NE(cls, nullptr);
    EXPECT_TRUE(RegisterClass(cls));
    return cls;
}
} // namespace OrvakTest
