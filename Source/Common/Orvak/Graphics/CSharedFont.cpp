/*
 * Hands out the native font that the manager gives for the current description, fetching it only
 * on request. A change of description merely sets the stale flag; the next GetNativeFont gives the
 * old share back, takes a new one and remembers its key.
 */
#include "Orvak/Graphics/CSharedFont.h"
#include "Orvak/Graphics/CFontManager.h"

namespace Orvak::Graphics
{
CSharedFont::CSharedFont(CFontManager* manager) : m_manager(manager)
{
    GetChangedEvent().AddListener(m_listener);
}

CSharedFont::CSharedFont(CFontManager* manager, const IFontDescription& description)
    : CFontDescription(description), m_manager(manager)
{
    GetChangedEvent().AddListener(m_listener);
}

// The share is not copied: the new font starts stale and takes its own at its first request, so
// each font gives back only what it took.
CSharedFont::CSharedFont(const CSharedFont& other)
    : IFontDescription(other), IFont(other), CFontDescription(other), m_manager(other.m_manager)
{
    GetChangedEvent().AddListener(m_listener);
}

CSharedFont::~CSharedFont()
{
    GetChangedEvent().RemoveListener(m_listener);
    GiveBack();
}

void CSharedFont::MarkStale()
{
    m_stale = true;
}

void CSharedFont::GiveBack() const
{
    if (m_heldKey && m_manager != nullptr)
        m_manager->ReleaseFont(*m_heldKey);
    m_heldKey.reset();
    m_native = nullptr;
}

IFont* CSharedFont::Clone() const
{
    return new CSharedFont(*this);
}

NativeFont CSharedFont::GetNativeFont()
{
    return static_cast<const CSharedFont&>(*this).GetNativeFont();
}

NativeFont CSharedFont::GetNativeFont() const
{
    // Without a manager the font stays stale and the handle stays null.
    if (m_stale && m_manager != nullptr)
    {
        GiveBack();
        m_native = m_manager->GetFont(*this);
        m_heldKey = std::make_unique<CFontDescription>(static_cast<const IFontDescription&>(*this));
        m_stale = false;
    }
    return m_native;
}
} // namespace Orvak::Graphics
