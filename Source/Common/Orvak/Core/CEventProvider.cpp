/*
 * Passes registration on to a list of untyped pointers and runs the commands through a callback
 * that restores their type.
 */
#include "Orvak/Core/CEventProvider.h"

namespace Orvak::Core
{
CEventProvider::CEventProvider() = default;

CEventProvider::~CEventProvider() = default;

void CEventProvider::AddListener(ICommand& listener)
{
    m_listeners.Add(&listener);
}

void CEventProvider::AddListener(ICommand* listener)
{
    AddListener(*listener);
}

void CEventProvider::RemoveListener(ICommand*& listener, bool deleteListener)
{
    if (listener == nullptr)
        return;
    // Unlinked before the delete, so that no later notification calls a freed command.
    RemoveListener(*listener);
    if (deleteListener)
    {
        delete listener;
        listener = nullptr;
    }
}

void CEventProvider::RemoveListener(const ICommand& listener)
{
    m_listeners.Remove(&listener);
}

void CEventProvider::Notify() const
{
    // The cast is valid because AddListener stored exactly an ICommand pointer.
    m_listeners.Notify([](void* listener, void*) { static_cast<ICommand*>(listener)->Execute(); }, nullptr);
}
} // namespace Orvak::Core
