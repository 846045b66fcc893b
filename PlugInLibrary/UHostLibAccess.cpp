/*
 * Reaches a host framework's functions at run time by finding its bundle, loading its code and
 * filling a table of pointers. Load finds the bundle by identifier or by file name, then has
 * Resolve ask the derived class for the name at each index and look that name up in the bundle.
 * The names are Pascal strings built into constant tables, one table per derived class.
 * GetFunction answers null until Load has succeeded, and the pointers it gives must not be used
 * once the object is destroyed.
 */
#include "PlugInLibrary/UHostLibAccess.h"

#include "PlugInLibrary/CDAEError.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/HostInterface/HostFrameworks.h"

#include <cstring>

namespace
{
// A length-prefixed function name, made from a literal when the table is compiled.
struct SFunctionName
{
    int32_t index;
    unsigned char text[64];
};

// Puts the length in text[0] and the characters after it, so "DAE" becomes 3, 'D', 'A', 'E'. At
// most 63 characters fit beside the length byte; a longer name is cut there.
constexpr SFunctionName MakeName(int32_t index, const char* name)
{
    SFunctionName entry{index, {}};
    unsigned char length = 0;
    while (name[length] != '\0' && length < 63)
    {
        entry.text[length + 1] = static_cast<unsigned char>(name[length]);
        ++length;
    }
    entry.text[0] = length;
    return entry;
}

#define ORVAK_FUNCTION_NAME(index, name, kind, result, parameters, arguments) MakeName(index, #name),
constexpr SFunctionName kDAENames[] = {ORVAK_DAE_FUNCTIONS(ORVAK_FUNCTION_NAME)};
constexpr SFunctionName kDSINames[] = {MakeName(1, "InitSADriver"), ORVAK_DSI_FUNCTIONS(ORVAK_FUNCTION_NAME)};
constexpr SFunctionName kDSPManagerNames[] = {ORVAK_DSPMANAGER_FUNCTIONS(ORVAK_FUNCTION_NAME)};
#undef ORVAK_FUNCTION_NAME

// Compares the stored index rather than using it as a position, so a table may skip numbers or
// list them in another order. On -1, name is left as it was.
template <size_t Count>
int32_t FindName(const SFunctionName (&table)[Count], int32_t index, ConstStringPtr* name)
{
    for (const SFunctionName& entry : table)
        if (entry.index == index)
        {
            *name = entry.text;
            return 0;
        }
    return -1;
}

// The base class keeps a bare pointer to the text, so these need static storage.
constexpr SFunctionName kDAEIdentifier = MakeName(0, ORVAK_DAE_IDENTIFIER);
constexpr SFunctionName kDSIIdentifier = MakeName(0, ORVAK_DSI_IDENTIFIER);
constexpr SFunctionName kDSPManagerIdentifier = MakeName(0, ORVAK_DSPMANAGER_IDENTIFIER);

bool IdentifierIs(ConstStringPtr identifier, const char* text)
{
    const size_t length = std::strlen(text);
    // The length byte is compared first, which keeps memcmp within the identifier's own
    // characters.
    return identifier != nullptr && identifier[0] == length && std::memcmp(identifier + 1, text, length) == 0;
}

// Owns one Core Foundation reference for a scope.
template <typename Ref>
class CReleasing
{
public:
    explicit CReleasing(Ref ref)
        : m_ref(ref)
    {
    }
    ~CReleasing()
    {
        // A failed Create or Copy call leaves null here, which CFRelease does not accept.
        if (m_ref != nullptr)
            CFRelease(m_ref);
    }
    CReleasing(const CReleasing&) = delete;
    CReleasing& operator=(const CReleasing&) = delete;
    Ref Get() const { return m_ref; }

private:
    Ref m_ref;
};
} // namespace

// A negative count gives an empty table, and the trailing parentheses set the entries to null.
UHostLibAccess::UHostLibAccess(int32_t functionCount, ConstStringPtr bundleIdentifier)
    : m_bundleIdentifier(bundleIdentifier)
    , m_functionCount(functionCount)
    , m_functions(new void*[static_cast<size_t>(functionCount > 0 ? functionCount : 0)]())
{
}

UHostLibAccess::~UHostLibAccess()
{
    delete[] m_functions;
    if (m_bundle != nullptr)
    {
        // Unloading comes before the release, while this object's reference still keeps the bundle
        // valid.
        CFBundleUnloadExecutable(m_bundle);
        CFRelease(m_bundle);
    }
}

int32_t UHostLibAccess::Load()
{
    if (m_bundle != nullptr)
        return 0;
    // Loading a framework can run its code, which may change the current resource file; it is set
    // back after the functions are resolved.
    const int16_t resourceFile = CurResFile();
    int32_t result = IdentifierIs(m_bundleIdentifier, ORVAK_STREAMMANAGER_IDENTIFIER)
        ? LoadByFileName("HostStreamManager.framework")
        : LoadByIdentifier();
    // The lookup by identifier finds just bundles the process already knows, so DAE gets a second
    // chance by file name.
    if (result != 0 && IdentifierIs(m_bundleIdentifier, ORVAK_DAE_IDENTIFIER))
        result = LoadByFileName("DAE.framework");
    if (result != 0)
    {
        m_bundle = nullptr;
        return result;
    }
    for (int32_t index = 0; index < m_functionCount; ++index)
    {
        // Resolve keeps an entry that is not null, so the entry is cleared to force a fresh
        // lookup. Its result is ignored: a missing function leaves null in the table and does not
        // fail the load.
        m_functions[index] = nullptr;
        Resolve(index);
    }
    UseResFile(resourceFile);
    return 0;
}

int32_t UHostLibAccess::Resolve(int32_t index)
{
    // Before a load the table holds nothing to keep and no bundle to ask.
    if (index < 0 || index >= m_functionCount || m_bundle == nullptr)
        return kDAEErrNoRoutine;
    if (m_functions[index] != nullptr)
        return 0;
    ConstStringPtr name = nullptr;
    if (GetFunctionName(index, &name) != 0)
        return kDAEErrNoRoutine;
    CReleasing<CFStringRef> nameString(CFStringCreateWithPascalString(nullptr, name, kCFStringEncodingMacRoman));
    m_functions[index] = CFBundleGetFunctionPointerForName(m_bundle, nameString.Get());
    return m_functions[index] != nullptr ? 0 : kDAEErrNoRoutine;
}

void* UHostLibAccess::GetFunction(int32_t index) const
{
    if (m_bundle == nullptr || index < 0 || index >= m_functionCount)
        return nullptr;
    return m_functions[index];
}

int32_t UHostLibAccess::LoadByIdentifier()
{
    CReleasing<CFStringRef> identifier(
        CFStringCreateWithPascalString(nullptr, m_bundleIdentifier, kCFStringEncodingMacRoman));
    CFBundleRef bundle = CFBundleGetBundleWithIdentifier(identifier.Get());
    if (bundle == nullptr)
        return kDAEErrFrameworkNotLoaded;
    // The lookup hands back a reference this object does not own; retaining it balances the
    // release in the destructor.
    CFRetain(bundle);
    if (!CFBundleLoadExecutable(bundle))
    {
        CFRelease(bundle);
        return kDAEErrFrameworkNotLoaded;
    }
    m_bundle = bundle;
    return 0;
}

// Tries the folder that holds the host's bundle, then the shared frameworks folder. For a host at
// /Applications/Host.app, DAE.framework is sought in /Applications first. When both fail, the
// error is that of the last folder tried.
int32_t UHostLibAccess::LoadByFileName(const char* fileName)
{
    CReleasing<CFStringRef> name(CFStringCreateWithCString(nullptr, fileName, kCFStringEncodingMacRoman));
    CReleasing<CFURLRef> hostBundle(CFBundleCopyBundleURL(CFBundleGetMainBundle()));
    CReleasing<CFURLRef> hostFolder(CFURLCreateCopyDeletingLastPathComponent(nullptr, hostBundle.Get()));
    CReleasing<CFStringRef> frameworksPath(
        CFStringCreateWithCString(nullptr, "/Library/Frameworks/", kCFStringEncodingMacRoman));
    CReleasing<CFURLRef> frameworks(
        CFURLCreateWithFileSystemPath(nullptr, frameworksPath.Get(), kCFURLPOSIXPathStyle, true));

    int32_t result = kDAEErrFrameworkFileMissing;
    for (CFURLRef folder : {hostFolder.Get(), frameworks.Get()})
    {
        CReleasing<CFURLRef> url(CFURLCreateCopyAppendingPathComponent(nullptr, folder, name.Get(), true));
        FSRef reference;
        // Making an FSRef succeeds just for something that exists, so this also tests that the
        // framework is there.
        if (url.Get() == nullptr || !CFURLGetFSRef(url.Get(), &reference))
        {
            result = kDAEErrFrameworkFileMissing;
            continue;
        }
        CFBundleRef bundle = CFBundleCreate(nullptr, url.Get());
        if (bundle == nullptr)
        {
            result = kDAEErrFrameworkNotLoaded;
            continue;
        }
        if (!CFBundleLoadExecutable(bundle))
        {
            CFRelease(bundle);
            result = kDAEErrFrameworkNotLoaded;
            continue;
        }
        // CFBundleCreate already gave an owned reference, so no retain is needed, unlike in
        // LoadByIdentifier.
        m_bundle = bundle;
        return 0;
    }
    return result;
}

CDAELibAccess::CDAELibAccess()
    : UHostLibAccess(kDAEFunctionCount, kDAEIdentifier.text)
{
}

// Load gets here by a virtual call through Resolve, so it cannot be called from the base
// constructor.
int32_t CDAELibAccess::GetFunctionName(int32_t index, ConstStringPtr* name)
{
    return FindName(kDAENames, index, name);
}

CDSILibAccess::CDSILibAccess()
    : UHostLibAccess(kDSIFunctionCount, kDSIIdentifier.text)
{
}

int32_t CDSILibAccess::GetFunctionName(int32_t index, ConstStringPtr* name)
{
    return FindName(kDSINames, index, name);
}

CDSPMgrLibAccess::CDSPMgrLibAccess()
    : UHostLibAccess(kDSPManagerFunctionCount, kDSPManagerIdentifier.text)
{
}

int32_t CDSPMgrLibAccess::GetFunctionName(int32_t index, ConstStringPtr* name)
{
    return FindName(kDSPManagerNames, index, name);
}
