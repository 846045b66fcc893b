#include "Orvak/DataModel/GUIWidgets/CGUISysFineEditDialogBase.h"

#include "Orvak/GUI/CWidgetLayoutCell.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/Widgets/CTextEditBoxBase.h"
#include "Orvak/Layout/CLayoutOptions.h"
#include "Orvak/System/IThreadInvoker.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISysFineEditDialogBase::CEvents::CEvents(CGUISysFineEditDialogBase& dialog)
    : CWidgetEventsTarget(&dialog.CWindow::GetEventsTarget()), m_dialog(dialog)
{
}

bool CGUISysFineEditDialogBase::CEvents::OnCreate(const GUI::IWindowCreateEvent& event)
{
    return m_dialog.OnPanelCreate(event);
}

void CGUISysFineEditDialogBase::CEvents::OnDestroy(const GUI::IEvent&)
{
    m_dialog.OnPanelDestroy();
}

CGUISysFineEditDialogBase::CGUISysFineEditDialogBase()
    : m_events(*this),
      m_close(this, &CGUISysFineEditDialogBase::Close),
      m_closeIfInactive(this, &CGUISysFineEditDialogBase::CloseIfInactive),
      m_closeIfBoxUnfocused(this, &CGUISysFineEditDialogBase::CloseIfBoxUnfocused)
{
}

CGUISysFineEditDialogBase::~CGUISysFineEditDialogBase() = default;

void CGUISysFineEditDialogBase::CloseBeforeDestruction()
{
    // The panel goes while the box, the label and the edited object's holder still exist, so that
    // its destruction releases the object and no notification reaches a destroyed part.
    DestroySystemObject();
    RemoveCloseListeners();
    m_row.reset();
}

bool CGUISysFineEditDialogBase::OnPanelCreate(const GUI::IWindowCreateEvent& event)
{
    CaptureObject();
    m_holding = true;
    SetCloseOnEscape(true);
    if (!m_events.CWidgetEventsTarget::OnCreate(event))
        return false;
    RemoveCloseListeners();
    SetTitle(ObjectName());
    GUI::IWidget* content = GetContent();
    if (content == nullptr)
        return false;
    m_row.reset();
    m_row = std::make_unique<GUI::CWidgetLayoutCell>(content, 0, 0, 2, Layout::kRowLayout);
    m_row->SetAutoWidth(true);
    m_row->SetAutoHeight(true);
    GUI::Widgets::CTextEditBoxBase& box = Box();
    if (!box.Create(*content))
        return false;
    PrepareBox();
    box.SelectText();
    if (!CreateAfterBox(*content))
        return false;
    m_row->Relayout();
    box.SetFocus(true);
    AddCloseListeners();
    return true;
}

void CGUISysFineEditDialogBase::AppendToRow(GUI::IWidget& widget)
{
    auto* cell = new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kColumnLayout);
    cell->ComputeSize();
    Layout::CLayoutOptions options;
    options.SetVAlign(1);
    options.SetHAlign(1);
    options.SetWidth(-1.0f);
    options.SetHeight(-1.0f);
    options.SetFlex(0.0f);
    m_row->AddCell(cell, options, true);
}

void CGUISysFineEditDialogBase::OnPanelDestroy()
{
    // Every road that closes the panel comes here once per panel: the object is released once.
    if (!m_holding)
        return;
    m_holding = false;
    ReleaseObject();
}

void CGUISysFineEditDialogBase::Close()
{
    // Closing takes the focus from the box, whose focus notification asks for the close again.
    if (m_closing || !IsCreated())
        return;
    m_closing = true;
    DestroySystemObject();
    m_closing = false;
}

void CGUISysFineEditDialogBase::CloseIfBoxUnfocused()
{
    // The box's focus also changes when the panel becomes key and the box takes the focus it was
    // given at creation: only a loss ends the edit.
    if (!Box().HasFocus())
        Close();
}

void CGUISysFineEditDialogBase::CloseIfInactive()
{
    if (HasFocus() || !IsCreated())
        return;
    // Destroying the panel inside its own focus notification would pull the window from under the
    // platform; the invoker drops the call when the panel (or the object) goes first.
    GetThreadInvoker().Post(
        new Core::TCommand<CGUISysFineEditDialogBase>(this, &CGUISysFineEditDialogBase::CloseUnlessKey), true);
}

void CGUISysFineEditDialogBase::CloseUnlessKey()
{
    // The panel's opener hides it while it creates it and then brings it to the front: a focus
    // change on the way is no loss of key status, and the panel key again by now stays.
    if (!HasFocus())
        Close();
}

void CGUISysFineEditDialogBase::AddCloseListeners()
{
    Box().GetFocusChangedEventProvider().AddListener(m_closeIfBoxUnfocused);
    GetFocusChangedEventProvider().AddListener(m_closeIfInactive);
    Box().GetReturnPressedEventProvider().AddListener(m_close);
}

void CGUISysFineEditDialogBase::RemoveCloseListeners()
{
    Box().GetFocusChangedEventProvider().RemoveListener(m_closeIfBoxUnfocused);
    GetFocusChangedEventProvider().RemoveListener(m_closeIfInactive);
    Box().GetReturnPressedEventProvider().RemoveListener(m_close);
}
} // namespace Orvak::DataModel::GUIWidgets
