#pragma once

#include "Orvak/Core/TOwnership.h"
#include "Orvak/GUI/CKeyboardTarget.h"
#include "Orvak/GUI/CMouseTarget.h"
#include "Orvak/GUI/Mac/CWidget.h"

namespace Orvak::GUI::Widgets
{
// The native scroll pane: one content widget scrolled in a flipped clip view, so that the
// content's origin is its top-left corner, with scrollers that hide when not needed. Its mouse and
// keyboard target parts hand everything to the widget's default targets; derived panes may install
// them.
class CScrollablePane : public CWidget, public CMouseTarget, public CKeyboardTarget
{
public:
    CScrollablePane(const CScrollablePane&) = delete;
    CScrollablePane& operator=(const CScrollablePane&) = delete;
    ~CScrollablePane() override;

    bool CreateNativeView(IWidget& parent) override;

    // Ownership 1 hands the content over: it is deleted when replaced or with the pane. Setting
    // the content already held keeps it. Null removes the document view.
    void SetContentWidget(IWidget* content, int ownership);
    [[nodiscard]] IWidget* GetContentWidget() const { return m_content.GetObject(); }
    void SetHorizontalLineScroll(int points);
    void SetVerticalLineScroll(int points);
    // Sent to the scroll view only: set them once it exists.
    void SetHasHorizontalScroller(bool has);
    void SetHasVerticalScroller(bool has);

protected:
    CScrollablePane();

private:
    [[nodiscard]] NativeObject* ScrollView() const;

    int m_horizontalLineScroll = 1;
    int m_verticalLineScroll = 1;
    Core::TOwnership<IWidget> m_content;
};
} // namespace Orvak::GUI::Widgets
