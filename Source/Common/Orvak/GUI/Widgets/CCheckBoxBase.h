#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/GUI/Widgets/IButtonEventsHandler.h"

namespace Orvak::GUI::Widgets
{
// The native check box, shown as a switch or as a push-on/push-off button. The on/off state lives
// in the native button only; each user click runs the events handler (which already reads the new
// state), then fires the clicked event.
class CCheckBoxBase : public CWidget
{
public:
    CCheckBoxBase(const CCheckBoxBase&) = delete;
    CCheckBoxBase& operator=(const CCheckBoxBase&) = delete;
    ~CCheckBoxBase() override;

    bool CreateNativeView(IWidget& parent) override;
    virtual IButtonEventsHandler& GetEventsHandler() = 0;

    // Null sets an empty title.
    void SetTitle(const char* title);
    [[nodiscard]] const char* GetTitle() const { return m_title.GetString(); }
    void SetPushButtonStyle(bool pushButtonStyle);
    [[nodiscard]] bool IsPushButtonStyle() const { return m_pushButtonStyle; }
    // Sets the state without a click: neither the handler nor the clicked event hears of it.
    void SetChecked(bool checked);
    // False without a native button.
    [[nodiscard]] bool IsChecked();
    Core::IEventProvider& GetClickedEventProvider() { return m_clicked; }

protected:
    CCheckBoxBase();

private:
    void OnNativeAction();
    void SendStyle(NativeObject* button) const;

    Core::CEventProvider m_clicked;
    NativeObject* m_actionTarget = nullptr;
    Core::TCommand<CCheckBoxBase> m_clickCommand;
    bool m_pushButtonStyle = false;
    Core::CCharString m_title;
};
} // namespace Orvak::GUI::Widgets
