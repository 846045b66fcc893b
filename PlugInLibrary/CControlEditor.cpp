/*
 * Lets an on-screen editor show and change a value held by a control view elsewhere in the view
 * tree. Configure reads the id of that view, Connect finds or makes it and attaches the editor,
 * and value, step and highlight calls are passed on to m_controlView while it is set. Without one,
 * the editor keeps its value in m_ownValue and gives neutral answers for the rest. Disconnect and
 * the destructor both detach the editor. Click brackets its mouse tracking with a touch and a
 * release of the bound process's control.
 */
#include "PlugInLibrary/CControlEditor.h"

#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/ViewDescription.h"
#include "Platform/Carbon/Mouse.h"

namespace
{
// Any of these ids means that the editor has no control view to look for.
constexpr OSType kNoIDWords[] = {0x4E6F4944 /* 'NoID' */, 0x4E6F4964 /* 'NoId' */, CPlugInView::kNoID};
constexpr EventKind kMouseDownEvent = 1;
} // namespace

CControlEditor::CControlEditor() = default;

CControlEditor::~CControlEditor()
{
    if (m_controlView != nullptr)
        m_controlView->DetachEditor(this);
}

int32_t CControlEditor::GetDefaultValue()
{
    return m_controlView != nullptr ? m_controlView->GetDefaultValue() : 0;
}

void CControlEditor::SetValue(int32_t value)
{
    if (m_controlView != nullptr)
        m_controlView->SetValue(value);
    else
        m_ownValue = value;
}

void CControlEditor::ValueChanged() {}

void CControlEditor::InvalidateValue() {}

Point CControlEditor::GetHotSpot()
{
    // A Point takes the vertical first: a frame from top 10 to bottom 30 and left 0 to right 50
    // gives 20, then 25.
    return Point{static_cast<int16_t>((m_frame.top + m_frame.bottom) / 2),
                 static_cast<int16_t>((m_frame.left + m_frame.right) / 2)};
}

void CControlEditor::Configure(SViewDescription& description)
{
    CCustomView::Configure(description);
    const SViewToken* token = description.TakeAttributeList();
    RequireNonNull(token);
    // Exactly one code token is accepted; a further token in the list fails the check.
    RequireCondition(token->kind == kViewTokenCode && token->next == nullptr);
    m_controlViewID = static_cast<OSType>(token->value.number);
}

void CControlEditor::Connect()
{
    bool named = true;
    for (OSType none : kNoIDWords)
        named = named && m_controlViewID != none;
    if (named)
    {
        CPlugInView* found = nullptr;
        // Searches outward from the nearest owner, so of two views with the same id the one in the
        // closest enclosing view wins.
        for (CPlugInView* owner = GetOwner(); owner != nullptr && found == nullptr; owner = owner->GetOwner())
            found = owner->FindSubview(m_controlViewID);
        if (found == nullptr)
        {
            // The process binds it by this id when the host gives the editor a port.
            auto* made = new CProcessControlView;
            made->SetID(m_controlViewID);
            GetRoot()->AddSubview(made, false);
            made->Build();
            found = made;
        }
        // A found view of another class is not attached to, and no replacement is made for it.
        if (auto* control = dynamic_cast<CControlView*>(found))
            control->AttachEditor(this);
    }
    CPlugInView::Connect();
}

void CControlEditor::Disconnect()
{
    if (m_controlView != nullptr)
        m_controlView->DetachEditor(this);
    // Cleared so that the destructor does not detach a second time.
    m_controlView = nullptr;
    CPlugInView::Disconnect();
}

bool CControlEditor::GetBoundProcess(CProcess** process, int32_t* index)
{
    auto* bound = dynamic_cast<CProcessControlView*>(m_controlView);
    // On false both outputs are left as they were, so a caller must preset them or not use them.
    if (bound == nullptr || bound->GetProcess() == nullptr)
        return false;
    *process = bound->GetProcess();
    *index = bound->GetBoundIndex();
    return true;
}

bool CControlEditor::IsHiddenPart(Point mouse)
{
    Rect visible;
    GetVisibleRect(&visible);
    return PtInRect(mouse, &m_frame) && !PtInRect(mouse, &visible);
}

void CControlEditor::IdleControlView()
{
    if (m_controlView != nullptr)
        m_controlView->Idle(0);
}

void CControlEditor::Click(EventRecord* event)
{
    CProcess* process = nullptr;
    int32_t index = 0;
    const bool bound = GetBoundProcess(&process, &index);
    const bool touched = bound && event->what == kMouseDownEvent;
    if (touched)
        process->TouchControl(index);
    try
    {
        if ((event->modifiers & optionKey) != 0)
        {
            // An option-click sets the default and then ignores the drag: only the control view is
            // idled until the button is up.
            SetValue(GetDefaultValue());
            while (StillDown())
                IdleControlView();
        }
        else
        {
            CPlugInView::Click(event);
            while (StillDown())
            {
                Idle(static_cast<int32_t>(event->when));
                if (bound)
                    process->Idle(event);
            }
        }
    }
    catch (...)
    {
        // The touch is paired off on this path too, before the exception goes on to the caller.
        if (touched)
            process->ReleaseControl(index);
        throw;
    }
    // Only a touch is released: the host counts them in pairs.
    if (touched)
        process->ReleaseControl(index);
}

void CControlEditor::GetControlIndex(int32_t* index)
{
    *index = 0;
    if (m_controlView != nullptr && m_controlView->IsProcessControl())
        m_controlView->GetControlIndex(index);
}

bool CControlEditor::IsHighlighted()
{
    return m_controlView != nullptr && m_controlView->IsHighlighted();
}

void CControlEditor::GetHighlight(int16_t* colour, int16_t* code, char* text)
{
    if (m_controlView != nullptr)
    {
        m_controlView->GetHighlight(colour, code, text);
        return;
    }
    *code = 0;
    *text = '\0';
}

int32_t CControlEditor::GetValue()
{
    return m_controlView != nullptr ? m_controlView->GetValue() : m_ownValue;
}

int32_t CControlEditor::GetNumSteps()
{
    return m_controlView != nullptr ? m_controlView->GetNumSteps() : 1;
}

int32_t CControlEditor::StepToValue(int32_t step)
{
    return m_controlView != nullptr ? m_controlView->StepToValue(step) : 0;
}

int32_t CControlEditor::GetStep()
{
    return m_controlView != nullptr ? m_controlView->GetStep() : 0;
}

void CControlEditor::SetStep(int32_t step)
{
    if (m_controlView != nullptr)
        m_controlView->SetStep(step);
}

int16_t CControlEditor::GetHighlightScheme()
{
    if (!IsHighlighted())
        return m_colourScheme;
    // Preset, because GetHighlight leaves the colour untouched on its path without a control view.
    int16_t colour = -1;
    int16_t code = 0;
    char text[256];
    GetHighlight(&colour, &code, text);
    return GetHighlightColourScheme(colour, m_colourScheme);
}
