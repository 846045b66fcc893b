#pragma once

#include "Platform/Graphics/Types.h"
#include "Platform/Runtime/Runtime.h"

#include <string>

// How the stand-in's own controls look: flat, fixed colours, text in the default interface font,
// so that pictures are the same on every machine. Drawing happens in the control's coordinates
// with the display pass's context.
namespace Platform::Graphics
{
struct Context;
}

namespace Platform::AppKit::ControlLook
{
inline constexpr double kFocusRingWidth = 2.0;
inline constexpr Graphics::Rgba kFocusRing{0.30, 0.55, 0.95, 1.0};
inline constexpr Graphics::Rgba kText{0.0, 0.0, 0.0, 1.0};
// Behind the selected text of a field that is being edited.
inline constexpr Graphics::Rgba kSelection{0.70, 0.82, 1.0, 1.0};
// Disabled controls draw at this alpha.
inline constexpr double kDisabledAlpha = 0.5;
// Where a text field's text starts.
inline constexpr double kTextInset = 3.0;

// The width of the text in the font (the default interface font for nil).
[[nodiscard]] double TextWidth(const std::string& utf8, Runtime::Object* font);

// Draws one line of text upright with its left end at x, centred on the height of the box that
// starts at y, whichever way the control's y runs; the context's text matrix is left as it was.
void DrawText(Graphics::Context* port, const std::string& utf8, Runtime::Object* font, const Graphics::Rgba& color,
              double x, double y, double height);

// A ring just inside the rectangle.
void DrawFocusRing(Graphics::Context* port, double x, double y, double width, double height);

// Whether the view holds the keyboard in the key window, and so shows its focus.
[[nodiscard]] bool HasFocus(Runtime::Object* view);
} // namespace Platform::AppKit::ControlLook
