#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/CFontDescription.h"
#include "Orvak/Graphics/IFont.h"

namespace Orvak::Graphics
{
// A font that owns its native font and makes it again, lazily, after its description changes.
class CFont : public CFontDescription, public virtual IFont
{
public:
    // Takes over the handle and describes it (a null handle leaves the defaults); not stale.
    explicit CFont(NativeFont native);
    // The description copied; no native font yet.
    explicit CFont(const IFontDescription& description);
    CFont(const CFont& other);
    CFont& operator=(const CFont&) = delete;
    // Releases the native font.
    ~CFont() override;

    using CFontDescription::Assign;

    [[nodiscard]] IFont* Clone() const override;
    NativeFont GetNativeFont() override;
    NativeFont GetNativeFont() const override;
    // Releases the old native font, takes over the new one and describes it (the defaults for null).
    void SetNativeFont(NativeFont native);
    // The native font, now owned by the caller. Until the description changes again, GetNativeFont
    // answers null.
    [[nodiscard]] NativeFont DetachNativeFont();

    // The process-wide default font: the platform's system interface font, shared through the font
    // manager, whose cache always holds it.
    [[nodiscard]] static IFont& GetDefaultFont();
    [[nodiscard]] static const IFontDescription& GetDefaultFontDescription();

private:
    void MarkStale();
    // Describes the native font, or resets to the defaults for null, without making the font stale.
    void Describe(NativeFont native);

    mutable NativeFont m_native = nullptr;
    mutable bool m_stale = true;
    Core::TCommand<CFont> m_listener{this, &CFont::MarkStale};
};

// Private font files are not loaded on this platform: LoadFontFile makes no font available and
// answers false for any path; UnloadFontFile does nothing.
bool LoadFontFile(const char* path);
void UnloadFontFile(const char* path);
} // namespace Orvak::Graphics
