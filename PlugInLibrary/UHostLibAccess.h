#pragma once

#include "Platform/Carbon/MacTypes.h"
#include "Platform/CoreFoundation/CFBundle.h"

#include <stdint.h>

// Access to one of the host's frameworks: the bundle found by its identifier (or, for some, by file
// name) and a table of its functions resolved by name. The library never links the frameworks; a
// function the framework lacks stays null in the table.
class UHostLibAccess
{
public:
    // The identifier is not copied; it outlives the object.
    UHostLibAccess(int32_t functionCount, ConstStringPtr bundleIdentifier);
    virtual ~UHostLibAccess();
    UHostLibAccess(const UHostLibAccess&) = delete;
    UHostLibAccess& operator=(const UHostLibAccess&) = delete;

    // The name of the function at an index; 0, or -1 for an index without a name.
    virtual int32_t GetFunctionName(int32_t index, ConstStringPtr* name) = 0;

    // Finds and loads the framework and resolves every function. 0, or -9064/-9065 when the framework
    // cannot be found or loaded. A loaded framework answers 0 at once.
    int32_t Load();
    // Resolves one function: 0, or -9007 when the index has no name or the framework lacks it.
    int32_t Resolve(int32_t index);
    // The function at an index, null when not resolved or the index is outside the table.
    [[nodiscard]] void* GetFunction(int32_t index) const;

    [[nodiscard]] int32_t GetFunctionCount() const { return m_functionCount; }
    [[nodiscard]] CFBundleRef GetBundle() const { return m_bundle; }

private:
    int32_t LoadByIdentifier();
    int32_t LoadByFileName(const char* fileName);

    ConstStringPtr m_bundleIdentifier;
    int32_t m_functionCount;
    CFBundleRef m_bundle = nullptr;
    void** m_functions;
};

class CDAELibAccess final : public UHostLibAccess
{
public:
    CDAELibAccess();
    int32_t GetFunctionName(int32_t index, ConstStringPtr* name) override;
};

class CDSILibAccess final : public UHostLibAccess
{
public:
    CDSILibAccess();
    int32_t GetFunctionName(int32_t index, ConstStringPtr* name) override;
};

class CDSPMgrLibAccess final : public UHostLibAccess
{
public:
    CDSPMgrLibAccess();
    int32_t GetFunctionName(int32_t index, ConstStringPtr* name) override;
};

enum : int32_t
{
    kDAEErrFrameworkFileMissing = -9064,
    kDAEErrFrameworkNotLoaded = -9065,
    kDAEErrFrameworkFunctionMissing = -2802,
    kDAEErrFrameworkMissing = -2812,
};
