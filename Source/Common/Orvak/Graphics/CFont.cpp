/*
 * Keeps a native font in step with a description that can change. The setters fire the changed
 * event, whose listener only marks the native font stale; the next GetNativeFont replaces it, so
 * several changes in a row cost one rebuild. The end of the code makes the shared default font and
 * passes font files on to the platform.
 */
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CFontManager.h"
#include "Orvak/Graphics/CSharedFont.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Font.h"

namespace Orvak::Graphics
{
CFont::CFont(NativeFont native) : m_native(native), m_stale(false)
{
    ReadNativeFontDescription(native, *this);
    // Added only after the description is read: a change event fired by that reading would mark
    // the font just taken over as stale.
    GetChangedEvent().AddListener(m_listener);
}

CFont::CFont(const IFontDescription& description) : CFontDescription(description)
{
    GetChangedEvent().AddListener(m_listener);
}

CFont::CFont(const CFont& other) : IFontDescription(other), IFont(other), CFontDescription(other)
{
    GetChangedEvent().AddListener(m_listener);
}

CFont::~CFont()
{
    // The event sits in the base class and outlives m_listener, so the listener has to leave it
    // first.
    GetChangedEvent().RemoveListener(m_listener);
    ReleaseNativeFont(m_native);
}

void CFont::MarkStale()
{
    m_stale = true;
}

IFont* CFont::Clone() const
{
    return new CFont(*this);
}

NativeFont CFont::GetNativeFont()
{
    return static_cast<const CFont&>(*this).GetNativeFont();
}

NativeFont CFont::GetNativeFont() const
{
    if (m_stale)
    {
        ReleaseNativeFont(m_native);
        m_native = CreateNativeFont(*this);
        m_stale = false;
    }
    return m_native;
}

void CFont::Describe(NativeFont native)
{
    if (native != nullptr)
        ReadNativeFontDescription(native, *this);
    else
        Assign(CFontDescription());
    // Cleared last, because filling in the description can fire the changed event and set it.
    m_stale = false;
}

void CFont::SetNativeFont(NativeFont native)
{
    ReleaseNativeFont(m_native);
    m_native = native;
    Describe(native);
}

NativeFont CFont::DetachNativeFont()
{
    // Builds a stale font first, so the caller gets one that fits the current description;
    // clearing the handle then keeps the destructor from releasing it.
    NativeFont native = GetNativeFont();
    m_native = nullptr;
    m_stale = false;
    return native;
}

namespace
{
// The system interface font, kept retained for the whole process.
class CSystemFontHolder
{
public:
    CSystemFontHolder() : m_font(Platform::Graphics::CreateSystemFont(0.0)) {}
    ~CSystemFontHolder() { ReleaseNativeFont(m_font); }
    CSystemFontHolder(const CSystemFontHolder&) = delete;
    CSystemFontHolder& operator=(const CSystemFontHolder&) = delete;
    [[nodiscard]] NativeFont Get() const { return m_font; }

private:
    NativeFont m_font;
};

CSharedFont& DefaultFont()
{
    static const CSystemFontHolder systemFont;
    static CSharedFont font = [] {
        // The extra reference is for this local CFont, which releases its handle when it goes; the
        // holder keeps its own.
        const CFont described(Platform::Runtime::Retain(systemFont.Get()));
        return CSharedFont(&CFontManager::GetInstance(), described);
    }();
    static const NativeFont cached = font.GetNativeFont();
    (void)cached;
    return font;
}
} // namespace

IFont& CFont::GetDefaultFont()
{
    return DefaultFont();
}

const IFontDescription& CFont::GetDefaultFontDescription()
{
    return DefaultFont();
}

bool LoadFontFile(const char* path)
{
    return Platform::Graphics::RegisterFontFile(path);
}

void UnloadFontFile(const char* path)
{
    Platform::Graphics::UnregisterFontFile(path);
}
CFontFileBatch::CFontFileBatch()
{
    Platform::Graphics::BeginFontFileBatch();
}

CFontFileBatch::~CFontFileBatch()
{
    Platform::Graphics::EndFontFileBatch();
}
} // namespace Orvak::Graphics
