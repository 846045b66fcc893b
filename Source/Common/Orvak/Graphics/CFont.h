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

// A TrueType or OpenType file whose faces are offered by family name to the fonts made afterwards, in
// this whole process: false, and nothing offered, for a file that is missing, unreadable or holds no
// face. UnloadFontFile withdraws them; it does nothing for a path that was not loaded.
bool LoadFontFile(const char* path);
void UnloadFontFile(const char* path);

// While one lives, font files loaded and unloaded are offered and withdrawn together: the faces on
// offer are rebuilt once, and the text layout told once, when the last one goes (or, for the files
// loaded, as soon as a text is laid out meanwhile, so that they serve at once). A skin's files come and
// go in one.
class CFontFileBatch
{
public:
    CFontFileBatch();
    ~CFontFileBatch();
    CFontFileBatch(const CFontFileBatch&) = delete;
    CFontFileBatch& operator=(const CFontFileBatch&) = delete;
};
} // namespace Orvak::Graphics
