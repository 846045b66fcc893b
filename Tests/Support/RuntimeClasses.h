#pragma once

#include "Platform/Runtime/Runtime.h"

#include <string>
#include <vector>

namespace OrvakTest
{
// Records run-time misuse instead of aborting, for the lifetime of the scope.
class CMisuseRecorder
{
public:
    CMisuseRecorder();
    ~CMisuseRecorder();
    CMisuseRecorder(const CMisuseRecorder&) = delete;
    CMisuseRecorder& operator=(const CMisuseRecorder&) = delete;

    // What was recorded since the latest recorder began, oldest first.
    static std::vector<std::string>& Messages();

private:
    static void Record(const char* description);

    Platform::Runtime::MisuseHandler m_previous;
};

// A class name unique to the running test, so that tests never meet on one name.
std::string UniqueClassName(const char* stem);

// Builds a class under `superclass` (the root when null) and registers it; a failure fails the test.
Platform::Runtime::Class* BuildClass(const char* stem, Platform::Runtime::Class* superclass = nullptr);
} // namespace OrvakTest
