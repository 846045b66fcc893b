#pragma once

#include "Orvak/GUI/IEvent.h"
#include "Orvak/GUI/INativeEvent.h"

namespace Orvak::GUI::Private
{
// An event with no native message behind it, where a handler is called without one (focus
// changes, frame changes, creation): the platform side of it does nothing and answers nothing.
class CDummyEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    // The dummy has no state, so handing it out for change is harmless.
    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return const_cast<CDummyEvent&>(*this); }

    void CallSuperclass(const Platform::Runtime::Class*) override {}
    [[nodiscard]] Platform::Runtime::Object* GetReceiver() const override { return nullptr; }
    [[nodiscard]] Platform::Runtime::Selector GetSelector() const override { return {}; }
    [[nodiscard]] Platform::Runtime::Object* GetNSEvent() const override { return nullptr; }
    [[nodiscard]] const void* GetGeometry() const override { return nullptr; }
};
} // namespace Orvak::GUI::Private
