#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/GUI/Widgets/IDropDownListEventsHandler.h"

namespace Orvak::Graphics
{
class IFont;
}

namespace Orvak::GUI::Widgets
{
// The native drop-down list: a pop-up button of text items. Items live in the native pop-up only;
// each user choice reaches the events handler as begin, the chosen index, end.
class CDropDownListWidgetBase : public CWidget
{
public:
    CDropDownListWidgetBase(const CDropDownListWidgetBase&) = delete;
    CDropDownListWidgetBase& operator=(const CDropDownListWidgetBase&) = delete;
    ~CDropDownListWidgetBase() override;

    bool CreateNativeView(IWidget& parent) override;
    virtual IDropDownListEventsHandler& GetEventsHandler() = 0;

    // Keeps a copy, applied now or when the pop-up is made.
    void SetFont(const Graphics::IFont& font);
    // The index of the new item; 0, and nothing added, without a native pop-up. Null adds "".
    int AddItem(const char* text);
    // A hint of what is about to be added; nothing here needs it. Answers the count.
    int ReserveItems(int count, int textBytes);
    [[nodiscard]] int GetItemCount();
    // Shows the item without telling the events handler.
    void SetSelectedIndex(int index);

protected:
    CDropDownListWidgetBase();

private:
    void OnMenuItemSelected(int index);
    [[nodiscard]] NativeObject* PopUp() const;

    Core::TArgCommand<CDropDownListWidgetBase, int> m_itemCommand;
    NativeObject* m_itemTarget = nullptr;
    Graphics::IFont* m_font = nullptr;
};
} // namespace Orvak::GUI::Widgets
