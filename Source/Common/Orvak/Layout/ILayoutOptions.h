#pragma once

#include "Orvak/Core/IEventProvider.h"

namespace Orvak::Layout
{
// The placement options of one child in one group: alignment (Core::Align), an explicit position
// that replaces the alignment once set, width and height as fractions of the group's inner area
// (negative: not set) and a flex weight for the free space along a row or column. Each setter that
// changes something fires the changed event once.
class ILayoutOptions
{
public:
    virtual void SetVAlign(int align) = 0;
    virtual void SetHAlign(int align) = 0;
    // Stores the value and marks the position as set; a position is never unmarked.
    virtual void SetHPosition(int position) = 0;
    virtual void SetVPosition(int position) = 0;
    // A NaN never changes anything.
    virtual void SetWidth(float fraction) = 0;
    virtual void SetHeight(float fraction) = 0;
    virtual void SetFlex(float flex) = 0;
    [[nodiscard]] virtual int GetVAlign() const = 0;
    [[nodiscard]] virtual int GetHAlign() const = 0;
    [[nodiscard]] virtual int GetHPosition() const = 0;
    [[nodiscard]] virtual int GetVPosition() const = 0;
    [[nodiscard]] virtual float GetWidth() const = 0;
    [[nodiscard]] virtual float GetHeight() const = 0;
    [[nodiscard]] virtual float GetFlex() const = 0;
    virtual Core::IEventProvider& GetChangedEventProvider() = 0;
    virtual ~ILayoutOptions() = default;
};
} // namespace Orvak::Layout
