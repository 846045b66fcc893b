#pragma once

#include "Orvak/Core/THolder.h"
#include "Orvak/DataModel/Controls/CStringViewer.h"
#include "Orvak/GUI/Widgets/CTextEditBoxBase.h"

namespace Orvak::DataModel::GUIWidgets
{
// A native text box over a string object (a skin's "TEXT_EDIT_BOX", the string fine-edit panel):
// every change of the field sets the string at once.
class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl, 0>,
                             public GUI::Widgets::CTextEditBoxBase
{
public:
    // The string must outlive the box, or be replaced through the control's Connect first.
    explicit CGUISysStringEditBox(Controls::ICaptureString& string);
    ~CGUISysStringEditBox() override;

    [[nodiscard]] Controls::CStringControl& GetControl() { return GetHeld(); }
};
} // namespace Orvak::DataModel::GUIWidgets
