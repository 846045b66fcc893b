#include "Platform/AppKit/ControlLook.h"

#include "Platform/AppKit/Core.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/TextLine.h"

#include <algorithm>

namespace Platform::AppKit
{
double ControlLook::TextWidth(const std::string& utf8, Runtime::Object* font)
{
    if (utf8.empty())
        return 0.0;
    Graphics::TextLine* line = Graphics::CreateTextLine(utf8.c_str(), font, kText, false);
    const double width = Graphics::GetTextLineMetrics(line).width;
    Graphics::ReleaseTextLine(line);
    return width;
}

void ControlLook::DrawText(Graphics::Context* port, const std::string& utf8, Runtime::Object* font,
                           const Graphics::Rgba& color, double x, double y, double height)
{
    if (utf8.empty() || port == nullptr)
        return;
    Graphics::TextLine* line = Graphics::CreateTextLine(utf8.c_str(), font, color, false);
    if (line == nullptr)
        return;
    const Graphics::TextMetrics metrics = Graphics::GetTextLineMetrics(line);
    // The text matrix is no part of the saved state, so it holds whatever the views drawn before
    // left there (a top-down widget leaves a flipped one): the line sets its own, upright in the
    // control's space, whether that runs up (the usual) or down (a flipped control).
    const Graphics::AffineTransform ctm = Graphics::GetCTM(port);
    const bool yDown = ctm.a * ctm.d - ctm.b * ctm.c < 0.0;
    const double margin = (height - (metrics.ascent + metrics.descent)) / 2.0;
    const double baseline = y + margin + (yDown ? metrics.ascent : metrics.descent);
    const Graphics::AffineTransform before = Graphics::GetTextMatrix(port);
    Graphics::SetTextMatrix(port, {1.0, 0.0, 0.0, yDown ? -1.0 : 1.0, x, baseline});
    Graphics::DrawTextLine(line, port);
    Graphics::SetTextMatrix(port, before);
    Graphics::ReleaseTextLine(line);
}

void ControlLook::DrawFocusRing(Graphics::Context* port, double x, double y, double width, double height)
{
    const double ring = std::min({kFocusRingWidth, width / 2.0, height / 2.0});
    Graphics::SetFillColor(port, kFocusRing);
    Graphics::FillRect(port, {x, y, width, ring});
    Graphics::FillRect(port, {x, y + height - ring, width, ring});
    Graphics::FillRect(port, {x, y, ring, height});
    Graphics::FillRect(port, {x + width - ring, y, ring, height});
}

bool ControlLook::HasFocus(Runtime::Object* view)
{
    const Detail::SView* state = Detail::ViewOf(view);
    const Detail::SWindow* window = Detail::WindowOf(state != nullptr ? state->window : nullptr);
    return window != nullptr && window->firstResponder == view && Detail::App().keyWindow == state->window;
}
} // namespace Platform::AppKit
