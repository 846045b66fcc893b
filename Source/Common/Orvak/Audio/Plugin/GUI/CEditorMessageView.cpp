/*
 * Shows a centred, word-wrapped text on a plain background as a view inside a given parent. Each
 * showing builds a fresh tree of background and label, wraps it in an adapter and creates that in
 * the parent. The adapter and the label pointer are set and cleared together, so a hidden view has
 * neither.
 */
#include "Orvak/Audio/Plugin/GUI/CEditorMessageView.h"

#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"
#include "Orvak/Graphics/CColorDrawer.h"
#include "Orvak/Graphics/CTextFormat.h"

#include <algorithm>

namespace Orvak::Audio::Plugin
{
namespace
{
constexpr Graphics::CRGBColor kBackground(236, 236, 236);
constexpr Graphics::CRGBColor kTextColor(0, 0, 0);
constexpr int kMargin = 16;
} // namespace

CEditorMessageView::CEditorMessageView() = default;

CEditorMessageView::~CEditorMessageView()
{
    Hide();
}

bool CEditorMessageView::Show(GUI::IWidget& parent, const char* text, Core::C2DSize size)
{
    // The former view goes first, so there is at most one at a time.
    Hide();
    // Each side is raised on its own: a request for 300 x 200 gives 420 x 200.
    const Core::C2DSize shown(std::max(size.width, kMinWidth), std::max(size.height, kMinHeight));
    auto* background = new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(kBackground, false), 1);
    background->GetGraphics().SetSize(shown);
    auto* label = new GUI::LightWidgets::CTextLightWidget(true);
    Graphics::CTextDrawer& drawer = label->GetTextDrawer();
    drawer.SetAutoSize(false);
    drawer.SetTextFormat(Graphics::CTextFormat(Graphics::CTextFormat::kWordBreak, Graphics::CTextFormat::kAlignCenter,
                                               Graphics::CTextFormat::kAlignCenter));
    drawer.SetTextColor(kTextColor);
    label->GetText().SetValue(text != nullptr ? text : "");
    // The margin is taken off both sides: a 420 x 160 view leaves 388 x 128 for the text.
    drawer.SetSize(Core::C2DSize(shown.width - 2 * kMargin, shown.height - 2 * kMargin));
    label->SetPosition(Core::C2DPoint(kMargin, kMargin));
    background->AddChild(*label, 1);
    m_view = std::make_unique<GUI::CLightWidgetAdapter>(background, 1);
    m_view->SetPosition(Core::C2DPoint(0, 0));
    m_text = label;
    // Both members are already set here, so a failed creation can be undone by Hide like a view
    // that was shown.
    if (!m_view->Create(parent))
    {
        Hide();
        return false;
    }
    return true;
}

void CEditorMessageView::Hide()
{
    if (m_view == nullptr)
        return;
    m_view->DestroySystemObject();
    m_view.reset();
    // The label went with the view, so the pointer must not outlive it.
    m_text = nullptr;
}

Core::C2DSize CEditorMessageView::GetSize() const
{
    return m_view != nullptr ? m_view->GetSize() : Core::C2DSize(0, 0);
}

const char* CEditorMessageView::GetText() const
{
    return m_text != nullptr ? m_text->GetText().GetValue() : "";
}
} // namespace Orvak::Audio::Plugin
