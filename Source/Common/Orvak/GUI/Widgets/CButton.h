#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/IButton.h"
#include "Orvak/GUI/Mac/CWidget.h"

namespace Orvak::GUI::Widgets
{
// The native push button: a momentary button with a rounded bezel and a title, whose every click
// (mouse, keyboard, default-button Return or Click) fires the clicked event once.
class CButton : public CWidget, public IButton
{
public:
    CButton();
    CButton(const CButton&) = delete;
    CButton& operator=(const CButton&) = delete;
    ~CButton() override;

    bool CreateNativeView(IWidget& parent) override;
    void SetDefault(bool isDefault) override;
    void Click() override;

    // Null sets an empty title.
    void SetTitle(const char* title);
    [[nodiscard]] const char* GetTitle() const { return m_title.GetString(); }
    Core::IEventProvider& GetClickedEventProvider() { return m_clicked; }

private:
    void OnNativeAction();

    Core::CEventProvider m_clicked;
    NativeObject* m_actionTarget = nullptr;
    Core::TCommand<CButton> m_clickCommand;
    Core::CCharString m_title;
};
} // namespace Orvak::GUI::Widgets
