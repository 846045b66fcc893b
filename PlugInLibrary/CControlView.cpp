/*
 * Keeps one signed 32-bit value and a linked chain of editors that show it, and converts between
 * evenly spaced steps and that value range. The base class answers from its own fields, while the
 * process view forwards reads, writes and text conversion to its process once Bind has given it
 * one, and uses the base answers until then. The step functions reach the value through virtual
 * calls, so they work for both classes. Storing a value does not tell the editors; NotifyEditors
 * must be called for that.
 */
#include "PlugInLibrary/CControlView.h"

#include "PlugInLibrary/CControlEditor.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/ViewDescription.h"
#include "Platform/Carbon/TextUtilities.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr size_t kMaxName = 63;
constexpr size_t kMaxHighlightText = 255;
constexpr int16_t kHostIdleRequest = 16;

// Takes token->next unchecked from callers: a missing token throws -7053 and one of the wrong kind
// -7400, so Configure can walk the list without tests of its own.
const SViewToken* Require(const SViewToken* token, int16_t kind)
{
    RequireNonNull(token);
    RequireCondition(token->kind == kind);
    return token;
}
} // namespace

CControlView::CControlView() = default;

CControlView::~CControlView()
{
    // DetachEditor moves m_editors to the next editor, which is what ends this loop. The editors
    // are not deleted; they only lose their pointer to this view.
    while (m_editors != nullptr)
        DetachEditor(m_editors);
}

int32_t CControlView::GetNumSteps()
{
    return m_numSteps;
}

int32_t CControlView::GetDefaultValue()
{
    return m_defaultValue;
}

int32_t CControlView::GetValue()
{
    return m_value;
}

void CControlView::SetValue(int32_t value)
{
    m_value = value;
}

void CControlView::GetName(Str63 name)
{
    // A Pascal string: the length byte plus that many characters, with no terminator.
    std::memcpy(name, m_name, 1u + m_name[0]);
}

void CControlView::ValueToText(int32_t value, Str255 text, int16_t)
{
    // 0x00030000 shows as 3 and the lowest value as -32768.
    NumToString(value >> 16, text);
}

int32_t CControlView::TextToValue(int32_t* value, const char*)
{
    *value = 0;
    return 0;
}

void CControlView::IsKeyValid(int16_t, bool* valid)
{
    *valid = false;
}

void CControlView::SetHighlighted(bool on)
{
    if (m_highlighted == on)
        return;
    m_highlighted = on;
    RedrawEditors();
}

void CControlView::SetHighlightInfo(int16_t colour, int16_t code, const char* text)
{
    // Compared before the fields are overwritten. The text is stored but not compared, so a new
    // text alone causes no redraw.
    const bool changed = colour != m_highlightColour || code != m_highlightCode;
    m_highlightColour = colour;
    m_highlightCode = code;
    // Stopping at 255 leaves room for the terminator in the 256-byte field.
    const size_t length = text != nullptr ? strnlen(text, kMaxHighlightText) : 0;
    std::memcpy(m_highlightText, text != nullptr ? text : "", length);
    m_highlightText[length] = '\0';
    if (changed)
        RedrawEditors();
}

bool CControlView::IsProcessControl()
{
    return false;
}

bool CControlView::IsHighlighted()
{
    return m_highlighted;
}

void CControlView::GetHighlight(int16_t* colour, int16_t* code, char* text)
{
    *colour = m_highlightColour;
    *code = m_highlightCode;
    // Copies up to 256 bytes with the terminator, so the caller's buffer must hold that many.
    std::memcpy(text, m_highlightText, std::strlen(m_highlightText) + 1);
}

void CControlView::Configure(SViewDescription& description)
{
    // The base takes the first attribute list, so it must run before the next one is taken here.
    CCustomView::Configure(description);
    const SViewToken* token = Require(description.TakeAttributeList(), kViewTokenString);
    const unsigned char* name = token->value.string;
    m_name[0] = static_cast<unsigned char>(name[0] < kMaxName ? name[0] : kMaxName);
    std::memcpy(m_name + 1, name + 1, m_name[0]);
    token = Require(token->next, kViewTokenInteger);
    m_numSteps = token->value.number;
    token = Require(token->next, kViewTokenInteger);
    SetValue(token->value.number);
    token = token->next;
    if (token == nullptr)
        return;
    RequireCondition(token->kind == kViewTokenInteger && token->next == nullptr);
    m_defaultValue = token->value.number;
}

int32_t CControlView::StepToValue(int32_t step)
{
    const int32_t steps = GetNumSteps();
    // One step or none would make the division by steps - 1 below meaningless.
    if (steps < 2)
        return kLowestValue;
    if (steps % 2 == 1 && step == steps / 2)
        return 0;
    const int32_t clamped = step < 0 ? 0 : step > steps - 1 ? steps - 1 : step;
    // Worked in double because the range exceeds int32_t. With 5 steps, step 1 gives 0.25 *
    // 4294967295 - 2147483648 = -1073741824.25, cut to -1073741824.
    const double value = (static_cast<double>(clamped) / (steps - 1)) * 4294967295.0 - 2147483648.0;
    return static_cast<int32_t>(value);
}

int32_t CControlView::GetStep()
{
    const int32_t steps = GetNumSteps();
    if (steps < 2)
        return 0;
    const int32_t value = GetValue();
    if (steps % 2 == 1 && value == 0)
        return steps / 2;
    // Adding 0.5 before floor rounds to the nearest step: with 4 steps, value 0 lies just above
    // 1.5 and gives step 2.
    return static_cast<int32_t>(std::floor((steps - 1) * ((value + 2147483648.0) / 4294967295.0) + 0.5));
}

void CControlView::SetStep(int32_t step)
{
    SetValue(StepToValue(step));
}

void CControlView::AttachEditor(CControlEditor* editor)
{
    CControlView* attached = editor->GetControlView();
    RequireCondition(attached == nullptr || attached == this);
    if (attached == this)
        return; // already in the chain: appending it again would make the chain a loop
    // Walking the links rather than the editors lets an empty chain and the end of a longer one be
    // handled alike.
    CControlEditor** link = &m_editors;
    while (*link != nullptr)
        link = &(*link)->m_nextEditor;
    *link = editor;
    // Set before ValueChanged, because the editor reads the value through its control view.
    editor->SetControlView(this);
    editor->ValueChanged();
    editor->SetNextEditor(nullptr);
}

void CControlView::DetachEditor(CControlEditor* editor)
{
    for (CControlEditor** link = &m_editors; *link != nullptr; link = &(*link)->m_nextEditor)
    {
        if (*link == editor)
        {
            *link = editor->GetNextEditor();
            break;
        }
    }
    if (editor->GetControlView() == this)
        editor->SetControlView(nullptr);
    editor->SetNextEditor(nullptr);
}

void CControlView::NotifyEditors()
{
    // The next link is read after the call, so ValueChanged must not detach its editor: that
    // clears the link and ends the walk early.
    for (CControlEditor* editor = m_editors; editor != nullptr; editor = editor->GetNextEditor())
        editor->ValueChanged();
}

void CControlView::RedrawEditors()
{
    for (CControlEditor* editor = m_editors; editor != nullptr; editor = editor->GetNextEditor())
        editor->Draw(nullptr);
}

void CProcessControlView::Bind(CProcess* process, int32_t index, bool notify)
{
    m_process = process;
    m_index = index;
    if (process != nullptr)
    {
        // Written straight to m_value, not through SetValue, so binding does not send the value
        // back to the process. If the read fails, the old value stays.
        int32_t value = m_value;
        if (process->GetControlValue(index, &value) == 0)
            m_value = value;
    }
    if (notify)
        NotifyEditors();
}

int32_t CProcessControlView::GetNumSteps()
{
    if (m_process == nullptr)
        return CControlView::GetNumSteps();
    int32_t steps = 0;
    m_process->GetControlNumSteps(m_index, &steps);
    return steps;
}

int32_t CProcessControlView::GetDefaultValue()
{
    if (m_process == nullptr)
        return CControlView::GetDefaultValue();
    int32_t value = 0;
    m_process->GetControlDefaultValue(m_index, &value);
    return value;
}

int32_t CProcessControlView::GetValue()
{
    if (m_process == nullptr)
        return CControlView::GetValue();
    // The stored value is the answer if the process writes none.
    int32_t value = m_value;
    m_process->GetControlValue(m_index, &value);
    return value;
}

void CProcessControlView::SetValue(int32_t value)
{
    CControlView::SetValue(value);
    if (m_process != nullptr)
        m_process->SetControlValue(m_index, value);
}

void CProcessControlView::ValueToText(int32_t value, Str255 text, int16_t maxLength)
{
    if (m_process == nullptr)
    {
        CControlView::ValueToText(value, text, maxLength);
        return;
    }
    // Emptied first, so the text is valid even if the process writes nothing. The length is held
    // to 0..255, the most a Str255 can carry.
    text[0] = 0;
    m_process->GetControlValueString(m_index, value, text, maxLength < 0 ? 0 : maxLength > 255 ? 255 : maxLength);
}

int32_t CProcessControlView::TextToValue(int32_t* value, const char* text)
{
    if (m_process == nullptr)
        return CControlView::TextToValue(value, text);
    return m_process->GetControlValueFromString(m_index, value, text);
}

void CProcessControlView::IsKeyValid(int16_t key, bool* valid)
{
    if (m_process == nullptr)
    {
        CControlView::IsKeyValid(key, valid);
        return;
    }
    uint8_t answer = 0;
    m_process->IsControlKeyValid(m_index, key, &answer);
    *valid = answer != 0;
}

bool CProcessControlView::IsProcessControl()
{
    return true;
}

void CProcessControlView::GetControlIndex(int32_t* index)
{
    *index = m_index;
}

void CProcessControlView::Idle(int32_t ticks)
{
    if (m_process != nullptr)
    {
        m_process->Idle(nullptr);
        if (HostCallbackProc callback = CProcessGroupInterface::GetHostCallback())
            callback(kHostIdleRequest, nullptr, nullptr);
    }
    // Sub-views idle whether or not a process is bound.
    CPlugInView::Idle(ticks);
}
