#pragma once

#include "Orvak/GUI/CDummyEvent.h"
#include "Orvak/GUI/IEvent.h"
#include "Orvak/GUI/Mac/COSXNativeEvent.h"

// Framework events raised without a native message of their own (frame changes, creation), and
// the enable event around its native flag message.
namespace Orvak::GUI::Private
{
class COSXSizeEvent : public ISizeEvent
{
public:
    explicit COSXSizeEvent(const Core::C2DSize& size) : m_size(size) {}

    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return m_dummy.GetNativeEvent(); }
    [[nodiscard]] Core::C2DSize GetSize() const override { return m_size; }

private:
    CDummyEvent m_dummy;
    Core::C2DSize m_size;
};

// A widget's new position. The builder hands it the position in framework coordinates (top-left
// of the widget in its parent), which is what it reports.
class COSXPositionEvent : public IPositionEvent
{
public:
    explicit COSXPositionEvent(const Core::C2DPoint& position) : m_position(position) {}

    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return m_dummy.GetNativeEvent(); }
    [[nodiscard]] Core::C2DPoint GetPosition() const override { return m_position; }

private:
    CDummyEvent m_dummy;
    Core::C2DPoint m_position;
};

class COSXOpenEvent : public IWindowCreateEvent
{
public:
    explicit COSXOpenEvent(const Core::C2DRectangle& rect) : m_rect(rect) {}

    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return m_dummy.GetNativeEvent(); }
    [[nodiscard]] Core::C2DRectangle GetRect() const override { return m_rect; }

private:
    CDummyEvent m_dummy;
    Core::C2DRectangle m_rect;
};

class COSXEnableEvent : public IEnableEvent
{
public:
    explicit COSXEnableEvent(COSXNativeBoolEvent& nativeEvent) : m_nativeEvent(nativeEvent) {}

    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return m_nativeEvent; }
    [[nodiscard]] bool IsEnabled() const override { return m_nativeEvent.GetFlag(); }

private:
    COSXNativeBoolEvent& m_nativeEvent;
};
} // namespace Orvak::GUI::Private
