#pragma once

namespace Orvak::DataModel::GUIWidgets
{
// Stores the value and answers whether it differed from the stored one: the drawers' setters ask
// for a redraw only then.
template <class T>
bool StoreChange(T& stored, const T& value)
{
    if (stored == value)
        return false;
    stored = value;
    return true;
}
} // namespace Orvak::DataModel::GUIWidgets
