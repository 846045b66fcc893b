#pragma once

#include "Orvak/Graphics/IFontDescription.h"
#include "Orvak/Graphics/NativeHandles.h"

namespace Orvak::Graphics
{
// A font description bound to a native font.
class IFont : public virtual IFontDescription
{
public:
    // A new font with the same description, owned by the caller.
    [[nodiscard]] virtual IFont* Clone() const = 0;
    // The native font of the current description, kept by the font; made when first asked for.
    virtual NativeFont GetNativeFont() = 0;
    virtual NativeFont GetNativeFont() const = 0;
};
} // namespace Orvak::Graphics
