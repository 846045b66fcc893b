#pragma once

#include "Orvak/Core/C2DSize.h"

#include <memory>

namespace Orvak::GUI
{
class CLightWidgetAdapter;
class IWidget;
namespace LightWidgets
{
class CTextLightWidget;
}
} // namespace Orvak::GUI

namespace Orvak::Audio::Plugin
{
// What the editor shows where no skin could be shown at all: a plain text on a plain background,
// saying why, so that the editor is never left blank without a word.
class CEditorMessageView
{
public:
    // The smallest size it takes, so that a few lines of text can be read.
    static constexpr int kMinWidth = 420;
    static constexpr int kMinHeight = 160;

    CEditorMessageView();
    CEditorMessageView(const CEditorMessageView&) = delete;
    CEditorMessageView& operator=(const CEditorMessageView&) = delete;
    ~CEditorMessageView();

    // Shows the text in the parent, at its top left, at least as large as the minimum; false when the
    // view could not be made. Showing again replaces the text.
    bool Show(GUI::IWidget& parent, const char* text, Core::C2DSize size);
    void Hide();
    [[nodiscard]] bool IsShown() const { return m_view != nullptr; }
    [[nodiscard]] Core::C2DSize GetSize() const;
    // The text shown; "" while hidden.
    [[nodiscard]] const char* GetText() const;

private:
    std::unique_ptr<GUI::CLightWidgetAdapter> m_view;
    // Owned by the view's background, which it sits in with a margin.
    GUI::LightWidgets::CTextLightWidget* m_text = nullptr;
};
} // namespace Orvak::Audio::Plugin
