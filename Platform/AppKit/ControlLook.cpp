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
    const double baseline = y + (height - (metrics.ascent + metrics.descent)) / 2.0 + metrics.descent;
    Graphics::SetTextPosition(port, x, baseline);
    Graphics::DrawTextLine(line, port);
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
