#pragma once

#include "Orvak/GUI/CDummyEvent.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/Mac/COSXNativeEvent.h"

namespace Orvak::GUI::Private
{
// A key-down, key-up or flags-changed message as the framework sees it.
class COSXKeyEvent : public IKeyEvent
{
public:
    explicit COSXKeyEvent(COSXNativeNSEvent& nativeEvent) : m_nativeEvent(nativeEvent) {}

    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return m_nativeEvent; }
    [[nodiscard]] int GetKey() const override;
    [[nodiscard]] int GetCharacter() const override;
    [[nodiscard]] bool IsModifierDown(int modifier) const override;
    [[nodiscard]] int GetRepeatCount() const override { return 1; }

private:
    COSXNativeNSEvent& m_nativeEvent;
};

// One modifier of a flags-changed message, as a key of its own (Alt or Shift). It has no native
// message of its own to pass on: one change message may stand for several keys.
class COSXModifierKeyEvent : public IKeyEvent
{
public:
    COSXModifierKeyEvent(COSXNativeNSEvent& nativeEvent, int key) : m_nativeEvent(nativeEvent), m_key(key) {}

    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return m_dummy.GetNativeEvent(); }
    [[nodiscard]] int GetKey() const override { return m_key; }
    [[nodiscard]] int GetCharacter() const override { return -1; }
    [[nodiscard]] bool IsModifierDown(int modifier) const override;
    [[nodiscard]] int GetRepeatCount() const override { return 1; }

private:
    COSXNativeNSEvent& m_nativeEvent;
    CDummyEvent m_dummy;
    int m_key;
};
} // namespace Orvak::GUI::Private
