#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/IEventProvider.h"

#include <memory>
#include <vector>

namespace Orvak::GUI
{
class IButton;

// Keeps one push button of a window marked as the default button (the one Return presses), and
// lets the mark follow the keyboard focus among the buttons that were once made default: a focus
// change of any of them makes it the default again. A button that goes away leaves the manager.
class CDefaultButtonManager
{
public:
    CDefaultButtonManager() = default;
    // Stops listening to every registered button.
    ~CDefaultButtonManager();

    CDefaultButtonManager(const CDefaultButtonManager&) = delete;
    CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;

    [[nodiscard]] IButton* GetDefaultButton() const { return m_default; }
    // Unmarks the current default button and marks this one; null only forgets the current one.
    void SetDefaultButton(IButton* button);

    // Makes its button the default one when the button's focus changes.
    class CButtonFocusCommand : public Core::ICommand
    {
    public:
        CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button) : m_manager(&manager), m_button(&button) {}
        void Execute() override { m_manager->SetDefaultButton(m_button); }

    private:
        CDefaultButtonManager* m_manager;
        IButton* m_button;
    };

private:
    // Drops the button's registration when the button is being deleted.
    class CButtonDeletedCommand : public Core::ICommand
    {
    public:
        CButtonDeletedCommand(CDefaultButtonManager& manager, IButton& button) : m_manager(&manager), m_button(&button) {}
        void Execute() override { m_manager->Unregister(*m_button); }

    private:
        CDefaultButtonManager* m_manager;
        IButton* m_button;
    };

    // The button's events are kept from the start: once the button is being deleted, nothing may
    // be asked of it any more.
    struct SRegistration
    {
        IButton* button;
        Core::IEventProvider* focusChanged;
        Core::IEventProvider* deleted;
        std::unique_ptr<CButtonFocusCommand> focusCommand;
        std::unique_ptr<CButtonDeletedCommand> deletedCommand;
    };

    void Register(IButton& button);
    void Unregister(IButton& button);
    static void StopListening(SRegistration& registration);

    IButton* m_default = nullptr;
    std::vector<SRegistration> m_registrations;
};
} // namespace Orvak::GUI
