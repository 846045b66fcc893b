#pragma once

#include "Orvak/GUI/IMouseEvent.h"

namespace Orvak::GUI::Private
{
// A mouse event moved into another widget's coordinates: the wrapped event with an offset added
// to its position. Built on the stack around an event that outlives it.
class CTranslatedMouseEvent : public IMouseEvent
{
public:
    explicit CTranslatedMouseEvent(const IMouseEvent& wrapped) : m_wrapped(&wrapped) {}
    // A copy would be taken for a translation of the other translation; wrap it instead.
    CTranslatedMouseEvent(const CTranslatedMouseEvent&) = delete;
    CTranslatedMouseEvent& operator=(const CTranslatedMouseEvent&) = delete;

    void SetOffset(const Core::C2DPoint& offset) { m_offset = offset; }
    [[nodiscard]] const Core::C2DPoint& GetOffset() const { return m_offset; }

    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return m_wrapped->GetNativeEvent(); }
    [[nodiscard]] Core::C2DPoint GetPosition() const override;
    [[nodiscard]] bool IsModifierDown(int modifier) const override { return m_wrapped->IsModifierDown(modifier); }
    [[nodiscard]] bool IsButtonDown(int button) const override { return m_wrapped->IsButtonDown(button); }
    [[nodiscard]] bool IsAnyButtonDown() const override { return m_wrapped->IsAnyButtonDown(); }

private:
    Core::C2DPoint m_offset;
    const IMouseEvent* m_wrapped;
};
} // namespace Orvak::GUI::Private
