#include "Orvak/GUI/Mac/CDefaultButtonManager.h"

#include "Orvak/GUI/IButton.h"
#include "Orvak/GUI/Mac/CWidgetRoot.h"

#include <algorithm>

namespace Orvak::GUI
{
CDefaultButtonManager::~CDefaultButtonManager()
{
    for (SRegistration& registration : m_registrations)
        StopListening(registration);
}

void CDefaultButtonManager::SetDefaultButton(IButton* button)
{
    if (button == nullptr)
    {
        m_default = nullptr;
        return;
    }
    Register(*button);
    if (m_default != nullptr)
        m_default->SetDefault(false);
    button->SetDefault(true);
    m_default = button;
}

void CDefaultButtonManager::Register(IButton& button)
{
    const auto known = [&button](const SRegistration& r) { return r.button == &button; };
    if (std::any_of(m_registrations.begin(), m_registrations.end(), known))
        return;
    SRegistration registration{&button, &button.GetFocusChangedEventProvider(), nullptr,
                               std::make_unique<CButtonFocusCommand>(*this, button), nullptr};
    registration.focusChanged->AddListener(*registration.focusCommand);
    // Native buttons announce their deletion; a button that goes away must not stay behind as the
    // default or as a listener of an event that no longer exists.
    if (auto* widget = dynamic_cast<CWidgetRoot*>(&button))
    {
        registration.deleted = &widget->GetDeletedEventProvider();
        registration.deletedCommand = std::make_unique<CButtonDeletedCommand>(*this, button);
        registration.deleted->AddListener(*registration.deletedCommand);
    }
    m_registrations.push_back(std::move(registration));
}

void CDefaultButtonManager::Unregister(IButton& button)
{
    if (m_default == &button)
        m_default = nullptr;
    const auto found = std::find_if(m_registrations.begin(), m_registrations.end(),
                                    [&button](const SRegistration& r) { return r.button == &button; });
    if (found == m_registrations.end())
        return;
    StopListening(*found);
    // This may delete the running deleted command: it touches nothing after this call returns.
    m_registrations.erase(found);
}

void CDefaultButtonManager::StopListening(SRegistration& registration)
{
    registration.focusChanged->RemoveListener(*registration.focusCommand);
    if (registration.deleted != nullptr)
        registration.deleted->RemoveListener(*registration.deletedCommand);
}
} // namespace Orvak::GUI
