#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/Mac/CWidget.h"

namespace Orvak::GUI::Widgets
{
// The native tab view: each tab shows one widget as its page. The widget keeps the selected
// tab's index, which follows the user's choice through a native delegate; no event is fired.
class CTabWidget : public CWidget
{
public:
    CTabWidget();
    CTabWidget(const CTabWidget&) = delete;
    CTabWidget& operator=(const CTabWidget&) = delete;
    ~CTabWidget() override;

    bool CreateNativeView(IWidget& parent) override;

    // Creates the page in the tab widget when it is not yet created; the first tab is selected.
    // Null labels the tab "".
    void AddTab(IWidget& page, const char* label);
    // Removes every tab (the pages live on) without moving the stored index; false without a
    // native tab view.
    bool RemoveAllTabs();
    // Stores the index; selects that tab when it exists.
    void SetSelectedIndex(int index);
    // The index of the tab really selected when there is one, else the index last stored; -1
    // until a tab is selected.
    [[nodiscard]] int GetSelectedIndex();

private:
    void OnTabSelected(int index);
    [[nodiscard]] NativeObject* TabView() const;

    int m_selectedIndex = -1;
    NativeObject* m_delegate = nullptr;
    Core::TArgCommand<CTabWidget, int> m_selectionCommand;
};

// The delegate class of tab widgets, built once per module: "tabView:didSelectTabViewItem:" hands
// the selected item's index to the command its instance points at.
[[nodiscard]] NativeClass* GetTabWidgetTargetClass();
} // namespace Orvak::GUI::Widgets
