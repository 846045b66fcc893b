#pragma once

#include "Orvak/GUI/IEvent.h"
#include "Orvak/GUI/INativeEvent.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/Foundation/Types.h"

// The native messages that reach framework objects, one class per message shape. Each names the
// message it was built for (its method's own receiver and selector) and keeps its argument, so
// that CallSuperclass can run the platform's implementation with it; results of that run are kept
// where a handler reads them back. Events live on the stack of the method that received the
// message and own nothing they point to.
namespace Orvak::GUI::Private
{
// What every native event shares: receiver, selector, and no argument unless a subclass has one.
class COSXNativeEventBase : public virtual IEvent, public virtual INativeEvent
{
public:
    [[nodiscard]] INativeEvent& GetNativeEvent() const override;
    [[nodiscard]] NativeObject* GetReceiver() const override { return m_receiver; }
    [[nodiscard]] NativeSelector GetSelector() const override { return m_selector; }
    [[nodiscard]] NativeObject* GetNSEvent() const override { return nullptr; }
    [[nodiscard]] const void* GetGeometry() const override { return nullptr; }

protected:
    COSXNativeEventBase(NativeObject* receiver, NativeSelector selector) : m_receiver(receiver), m_selector(selector) {}

    // Whether CallSuperclass may send: a selector, a class, and the class answers to it.
    [[nodiscard]] bool CanCallSuperclass(const NativeClass* cls) const;

private:
    NativeObject* m_receiver;
    NativeSelector m_selector;
};

// A message without argument.
class COSXNativeEvent : public COSXNativeEventBase
{
public:
    COSXNativeEvent(NativeObject* receiver, NativeSelector selector) : COSXNativeEventBase(receiver, selector) {}
    void CallSuperclass(const NativeClass* cls) override;
};

// A message with an event object (input messages). An argument that is not an event is not kept.
class COSXNativeNSEvent : public COSXNativeEventBase
{
public:
    COSXNativeNSEvent(NativeObject* receiver, NativeSelector selector, NativeObject* argument);
    void CallSuperclass(const NativeClass* cls) override;
    [[nodiscard]] NativeObject* GetNSEvent() const override { return m_event; }

private:
    NativeObject* m_event;
};

// A message with a flag ("setEnabled:").
class COSXNativeBoolEvent : public COSXNativeEventBase
{
public:
    COSXNativeBoolEvent(NativeObject* receiver, NativeSelector selector, bool flag)
        : COSXNativeEventBase(receiver, selector), m_flag(flag)
    {
    }
    void CallSuperclass(const NativeClass* cls) override;
    [[nodiscard]] bool GetFlag() const { return m_flag; }

private:
    bool m_flag;
};

// A question without argument that answers a flag (first-responder queries, "isOpaque").
class COSXNativeBoolReturnEvent : public COSXNativeEventBase
{
public:
    COSXNativeBoolReturnEvent(NativeObject* receiver, NativeSelector selector) : COSXNativeEventBase(receiver, selector)
    {
    }
    void CallSuperclass(const NativeClass* cls) override;
    [[nodiscard]] BOOL GetResult() const { return m_result; }
    void SetResult(BOOL result) { m_result = result; }

private:
    BOOL m_result = NO;
};

// "drawRect:" with the rectangle to draw.
class COSXNativeDrawEvent : public COSXNativeEventBase
{
public:
    COSXNativeDrawEvent(NativeObject* receiver, NativeSelector selector, const NSRect& rect)
        : COSXNativeEventBase(receiver, selector), m_rect(rect)
    {
    }
    void CallSuperclass(const NativeClass* cls) override;
    [[nodiscard]] const void* GetGeometry() const override { return &m_rect; }
    [[nodiscard]] const NSRect& GetRect() const { return m_rect; }

private:
    NSRect m_rect;
};

// "hitTest:" with the point, answering the view hit.
class COSXNativeHitTestEvent : public COSXNativeEventBase
{
public:
    COSXNativeHitTestEvent(NativeObject* receiver, NativeSelector selector, const NSPoint& point)
        : COSXNativeEventBase(receiver, selector), m_point(point)
    {
    }
    void CallSuperclass(const NativeClass* cls) override;
    [[nodiscard]] const void* GetGeometry() const override { return &m_point; }
    [[nodiscard]] const NSPoint& GetPoint() const { return m_point; }
    [[nodiscard]] NativeObject* GetResult() const { return m_result; }
    void SetResult(NativeObject* view) { m_result = view; }

private:
    NSPoint m_point;
    NativeObject* m_result = nullptr;
};

// A notification handler with its notification.
class COSXNativeNotificationEvent : public COSXNativeEventBase
{
public:
    COSXNativeNotificationEvent(NativeObject* receiver, NativeSelector selector, NativeObject* notification)
        : COSXNativeEventBase(receiver, selector), m_notification(notification)
    {
    }
    void CallSuperclass(const NativeClass* cls) override;
    [[nodiscard]] NativeObject* GetNotification() const { return m_notification; }

private:
    NativeObject* m_notification;
};
} // namespace Orvak::GUI::Private
