#pragma once

// Shared by the dispatch tests and the test plug-in bundle: what the bundle's factory and group do,
// and what they saw. The record lives in the test; the bundle writes into it through a pointer, so
// that nothing depends on state the two share otherwise.

#include <stdint.h>

namespace Platform::HostInterface
{
class CStandInDAE;
}

namespace PlugInTest
{
enum class EFactory : int32_t
{
    Group,
    // A group of the library's own with three process types (Tests/PlugInLibraryBundle/TestProductGroup.h).
    Product,
    Null,
    ThrowHostError,
    ThrowOther,
};

enum class EThrow : int32_t
{
    Nothing,
    HostError,
    OutOfMemory,
    Other,
};

struct STestGroupScript
{
    // Script.
    EFactory factory = EFactory::Group;
    EThrow operationThrows = EThrow::Nothing; // by HostRequest16
    int32_t errorCode = 0;
    void* pointerAnswer = nullptr; // of HostRequest73 and HostRequest74

    // Record.
    int32_t created = 0;
    int32_t initialized = 0;
    int32_t destroyed = 0;
    int32_t entered = 0;
    int32_t left = 0;
    int32_t calls = 0;
    char lastOperation[32] = {};
    int64_t arguments[8] = {};
    int32_t argumentCount = 0;
    int32_t depthAtLastCall = 0;

    // Script and record of the product group.
    int32_t createAnswer = 0; // what a type answers instead of making a process
    int32_t typesTerminated = 0;
    int32_t processesDeleted = 0;
};

// The bundle carries its own copy of the platform stand-ins, so the engine the bundle reaches and the
// resource chain it uses are the bundle's: the test makes and reads them through these functions.
// The engine stand-in is made and destroyed inside the bundle; the test reads it through its class.
struct SBundlePlatform
{
    Platform::HostInterface::CStandInDAE* (*createEngine)();
    void (*destroyEngine)();
    int (*countOpenResourceMaps)();
    int16_t (*currentResourceFile)();
    int32_t (*engineServer)();
    int32_t (*engineObject)();
    bool (*isEngineLoaded)();
};
} // namespace PlugInTest

extern "C"
{
// Exported by the test bundle.
typedef void PlugInTestBundleSetScript(PlugInTest::STestGroupScript* script);
typedef void PlugInTestBundleSetHostVersion(int32_t version);
typedef const PlugInTest::SBundlePlatform* PlugInTestBundlePlatform(void);
}
