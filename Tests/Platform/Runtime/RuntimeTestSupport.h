#pragma once

#include "Platform/Runtime/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RuntimeTest
{
// Records run-time misuse instead of aborting, for the lifetime of the scope.
class CMisuseRecorder
{
public:
    CMisuseRecorder() : m_previous(Platform::Runtime::SetMisuseHandler(&Record)) { Messages().clear(); }
    ~CMisuseRecorder() { Platform::Runtime::SetMisuseHandler(m_previous); }
    CMisuseRecorder(const CMisuseRecorder&) = delete;
    CMisuseRecorder& operator=(const CMisuseRecorder&) = delete;

    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void Record(const char* description) { Messages().emplace_back(description); }

    Platform::Runtime::MisuseHandler m_previous;
};

// Class names unique to the running test, so that tests never meet on one name.
inline std::string UniqueClassName(const char* stem)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + stem;
    for (char& c : name)
    {
        if (c == '/')
            c = '_';
    }
    return name;
}

// Builds a class under `superclass` (the root when null) and registers it.
inline Platform::Runtime::Class* BuildClass(const char* stem, Platform::Runtime::Class* superclass = nullptr)
{
    using namespace Platform::Runtime;
    Class* cls = AllocateClass(UniqueClassName(stem).c_str(), superclass != nullptr ? superclass : RootClass());
    EXPECT_NE(cls, nullptr);
    EXPECT_TRUE(RegisterClass(cls));
    return cls;
}
} // namespace RuntimeTest
