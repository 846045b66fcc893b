#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/CFontDescription.h"
#include "Orvak/Graphics/IFont.h"

#include <memory>

namespace Orvak::Graphics
{
class CFontManager;

// A font whose native font is shared through a font manager: one share of the manager's entry for
// its description is held while it has a native font.
class CSharedFont : public CFontDescription, public virtual IFont
{
public:
    // The manager is not owned and must outlive the font.
    explicit CSharedFont(CFontManager* manager);
    CSharedFont(CFontManager* manager, const IFontDescription& description);
    CSharedFont(const CSharedFont& other);
    CSharedFont& operator=(const CSharedFont&) = delete;
    // Gives back the share it holds.
    ~CSharedFont() override;

    using CFontDescription::Assign;

    [[nodiscard]] IFont* Clone() const override;
    // When the description changed, gives back the share of the entry the old handle came from and
    // takes one of the entry for the current description. The handle stays valid while held.
    NativeFont GetNativeFont() override;
    NativeFont GetNativeFont() const override;

private:
    void MarkStale();
    void GiveBack() const;

    CFontManager* m_manager;
    mutable NativeFont m_native = nullptr;
    // The description the held share was asked for: a later change of this font's own description
    // must not send the share back to another entry.
    mutable std::unique_ptr<CFontDescription> m_heldKey;
    mutable bool m_stale = true;
    Core::TCommand<CSharedFont> m_listener{this, &CSharedFont::MarkStale};
};
} // namespace Orvak::Graphics
