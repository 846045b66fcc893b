#pragma once

namespace Orvak::GUI
{
// What a check box's owner does with each click, before the box's clicked listeners hear of it.
class IButtonEventsHandler
{
public:
    virtual void OnClicked() = 0;
    virtual ~IButtonEventsHandler() = default;
};
} // namespace Orvak::GUI
