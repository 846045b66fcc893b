#pragma once

// What a drop-down list's owner does with a user's choice: told that a choice begins, which item
// was chosen, and that the choice is complete.
class IDropDownListEventsHandler
{
public:
    virtual void OnSelectionBegin() = 0;
    virtual void OnItemSelected(int index) = 0;
    virtual void OnSelectionEnd() = 0;
    virtual ~IDropDownListEventsHandler() = default;
};
