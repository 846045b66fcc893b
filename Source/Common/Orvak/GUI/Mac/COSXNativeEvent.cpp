/*
 * Carries an intercepted native message so that a handler can pass it on to the superclass's
 * implementation. The event types differ in the argument they hold, and each CallSuperclass sends
 * it with the matching type once CanCallSuperclass agrees. Messages that return a value leave the
 * superclass's answer in m_result.
 */
#include "Orvak/GUI/Mac/COSXNativeEvent.h"

#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Platform/Runtime/MessageSend.h"

#include <string>

namespace Orvak::GUI::Private
{
namespace Runtime = Platform::Runtime;

INativeEvent& COSXNativeEventBase::GetNativeEvent() const
{
    // The event is its own native message; handlers may store results in it.
    return const_cast<COSXNativeEventBase&>(*this);
}

bool COSXNativeEventBase::CanCallSuperclass(const NativeClass* cls) const
{
    // Sending a selector that the class does not implement would raise an unrecognized-selector
    // error, so the method's presence is checked first.
    return m_selector && cls != nullptr && Runtime::ClassRespondsToSelector(cls, m_selector);
}

void COSXNativeEvent::CallSuperclass(const NativeClass* cls)
{
    if (CanCallSuperclass(cls))
        Runtime::SendSuper<void>(GetReceiver(), cls, GetSelector());
}

COSXNativeNSEvent::COSXNativeNSEvent(NativeObject* receiver, NativeSelector selector, NativeObject* argument)
    : COSXNativeEventBase(receiver, selector), m_event(AsNSEvent(argument))
{
}

void COSXNativeNSEvent::CallSuperclass(const NativeClass* cls)
{
    // Without an event object the message is not passed on, even if the class implements it.
    if (m_event != nullptr && CanCallSuperclass(cls))
        Runtime::SendSuper<void>(GetReceiver(), cls, GetSelector(), m_event);
}

void COSXNativeBoolEvent::CallSuperclass(const NativeClass* cls)
{
    if (!CanCallSuperclass(cls))
        return;
    // A flag travels as a C boolean to "setEnabled:" and as a one-byte character elsewhere; the
    // superclass's method says which.
    const std::string types = Runtime::GetMethodTypes(cls, GetSelector());
    // A type string ending in B, such as v@:B, sends a C bool; v@:c, or an empty string, sends a
    // BOOL. The empty test must come first, as back() needs at least one character.
    if (!types.empty() && types.back() == 'B')
        Runtime::SendSuper<void>(GetReceiver(), cls, GetSelector(), m_flag);
    else
        Runtime::SendSuper<void>(GetReceiver(), cls, GetSelector(), static_cast<BOOL>(m_flag ? YES : NO));
}

void COSXNativeBoolReturnEvent::CallSuperclass(const NativeClass* cls)
{
    if (CanCallSuperclass(cls))
        m_result = Runtime::SendSuper<BOOL>(GetReceiver(), cls, GetSelector());
}

void COSXNativeDrawEvent::CallSuperclass(const NativeClass* cls)
{
    if (CanCallSuperclass(cls))
        Runtime::SendSuper<void>(GetReceiver(), cls, GetSelector(), m_rect);
}

void COSXNativeHitTestEvent::CallSuperclass(const NativeClass* cls)
{
    // The answer replaces any earlier m_result, so a handler that wants its own view returned must
    // store it after this call.
    if (CanCallSuperclass(cls))
        m_result = Runtime::SendSuper<NativeObject*>(GetReceiver(), cls, GetSelector(), m_point);
}

void COSXNativeNotificationEvent::CallSuperclass(const NativeClass* cls)
{
    if (CanCallSuperclass(cls))
        Runtime::SendSuper<void>(GetReceiver(), cls, GetSelector(), m_notification);
}
} // namespace Orvak::GUI::Private
